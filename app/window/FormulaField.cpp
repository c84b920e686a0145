/*
 * Makes one combo box serve as a plain edit or as a numbered pick list. It starts editable,
 * painted and laid out without the arrow button; MakePickList drops the line edit and installs the
 * delegate that numbers the open list. Whether the box is editable is the only record of the mode,
 * and SetText, painting and resizing branch on it.
 */
#include "app/window/FormulaField.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QStyledItemDelegate>

#include "app/window/WidgetText.h"
#include "platform/Cp1251.h"

namespace {

// Draws an item of the open list: the selection colours the toolkit chose, the
// numbered text 2 pixels right of the left edge, at the top.
class TFormulaItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& palette = option.palette;
        painter->save();
        painter->fillRect(option.rect, palette.color(selected ? QPalette::Highlight : QPalette::Base));
        painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(option.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                          FormulaListItemText(index.row(), index.data().toString()));
        painter->restore();
    }
};

}  // namespace

QString FormulaListItemText(int index, const QString& item) {
    // Index 0 with item "x" gives "1: x".
    return QString::number(index + 1) + QStringLiteral(": ") + item;
}

TFormulaField::TFormulaField(QWidget* parent, QRect place, const char* hint) : QComboBox(parent) {
    setEditable(true);
    // Pressing Enter would otherwise add the typed text to the list.
    setInsertPolicy(QComboBox::NoInsert);
    lineEdit()->setMaxLength(32767);
    setGeometry(place);
    setToolTip(QString::fromUtf8(hint));
    setStatusTip(QString::fromUtf8(hint));
}

std::string TFormulaField::Text() const { return Utf8ToCp1251(currentText().toStdString()); }

void TFormulaField::SetText(const std::string& text) {
    const QString shown = Cp1251Text(text);
    if (IsPickList()) {
        const int index = findText(shown);
        // findText gives -1 for a text not in the list, which leaves nothing selected.
        setCurrentIndex(index);
    } else {
        setEditText(shown);
    }
}

void TFormulaField::TypeOver(const std::string& text) {
    lineEdit()->selectAll();
    // Inserting over the selection goes through the line edit's undo history, which setting the
    // text outright would clear.
    lineEdit()->insert(Cp1251Text(text));
    lineEdit()->setCursorPosition(0);  // a long formula shows its beginning
}

void TFormulaField::MakePickList() {
    // This deletes the line edit, so lineEdit() is null from here on and IsPickList() turns true.
    setEditable(false);
    setItemDelegate(new TFormulaItemDelegate(this));
}

void TFormulaField::paintEvent(QPaintEvent* event) {
    if (IsPickList()) {
        QComboBox::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.rect = rect();
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
    frame.state |= QStyle::State_Sunken;
    // Only the frame is drawn here; the line edit is a child widget and paints the text itself.
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, this);
}

void TFormulaField::resizeEvent(QResizeEvent* event) {
    QComboBox::resizeEvent(event);
    if (!IsPickList()) {
        const int margin = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
        // The base class has just left room for the arrow button; this widens the edit over it.
        // With a margin of 2, a field 100 wide gets an edit 94 wide.
        lineEdit()->setGeometry(rect().adjusted(margin + 1, margin, -margin - 1, -margin));
    }
}
