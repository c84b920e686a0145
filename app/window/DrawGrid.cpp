#include "app/window/DrawGrid.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>

#include "platform/Cp1251.h"

class TDrawGrid::TModel : public QAbstractTableModel {
public:
    TModel(TDrawGrid* grid, int colCount, int rowCount)
        : QAbstractTableModel(grid), FGrid(grid), FColCount(colCount), FRowCount(rowCount) {}

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : FRowCount; }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : FColCount; }
    QVariant data(const QModelIndex&, int) const override { return {}; }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid() || FGrid->IsFixed(index.column(), index.row())) return Qt::ItemIsEnabled;
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (FGrid->editTriggers() != QAbstractItemView::NoEditTriggers) flags |= Qt::ItemIsEditable;
        return flags;
    }

    void SetRowCount(int rowCount) {
        if (rowCount > FRowCount) {
            beginInsertRows({}, FRowCount, rowCount - 1);
            FRowCount = rowCount;
            endInsertRows();
        } else if (rowCount < FRowCount) {
            beginRemoveRows({}, rowCount, FRowCount - 1);
            FRowCount = rowCount;
            endRemoveRows();
        }
    }

private:
    TDrawGrid* FGrid;
    int FColCount;
    int FRowCount;
};

class TDrawGrid::TDelegate : public QStyledItemDelegate {
public:
    explicit TDelegate(TDrawGrid* grid) : QStyledItemDelegate(grid), FGrid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int col = index.column();
        const int row = index.row();
        const QPalette& palette = FGrid->palette();
        const bool selected = !FGrid->IsFixed(col, row) && (option.state & QStyle::State_Selected);
        const QColor background = FGrid->IsFixed(col, row) ? palette.color(QPalette::Button)
                                  : selected              ? palette.color(QPalette::Highlight)
                                                          : palette.color(QPalette::Base);
        painter->save();
        painter->fillRect(option.rect, background);
        painter->setPen(selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text));
        painter->setFont(FGrid->font());
        if (FGrid->OnDrawCell) FGrid->OnDrawCell(col, row, option.rect, *painter);
        painter->restore();
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        const int col = index.column();
        const int row = index.row();
        connect(editor, &QLineEdit::textEdited, FGrid, [grid = FGrid, col, row](const QString& text) {
            if (grid->OnSetEditText) grid->OnSetEditText(col, row, Utf8ToCp1251(text.toStdString()));
        });
        return editor;
    }

    // The grid keeps no texts: the editor starts empty and its text goes nowhere at the end.
    void setEditorData(QWidget*, const QModelIndex&) const override {}
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}

private:
    TDrawGrid* FGrid;
};

TDrawGrid::TDrawGrid(QWidget* parent, int colCount, int rowCount, int fixedCols, int defaultColWidth,
                     int defaultRowHeight, bool editable)
    : QTableView(parent),
      FModel(new TModel(this, colCount, rowCount)),
      FFixedCols(fixedCols),
      FDefaultColWidth(defaultColWidth),
      FDefaultRowHeight(defaultRowHeight) {
    setModel(FModel);
    setItemDelegate(new TDelegate(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(defaultRowHeight);
    horizontalHeader()->setDefaultSectionSize(defaultColWidth);
    setShowGrid(true);
    setWordWrap(false);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(editable ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                                   QAbstractItemView::EditKeyPressed
                             : QAbstractItemView::NoEditTriggers);
}

int TDrawGrid::RowCount() const { return FModel->rowCount({}); }
int TDrawGrid::ColCount() const { return FModel->columnCount({}); }
void TDrawGrid::SetRowCount(int rowCount) { FModel->SetRowCount(rowCount); }
void TDrawGrid::Invalidate() { viewport()->update(); }
