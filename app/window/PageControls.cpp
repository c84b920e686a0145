/*
 * Builds the controls that pages place by pixel coordinates, turning UTF-8 captions into Qt text
 * on the way. Each function returns a plain pointer, but the widget belongs to its Qt parent,
 * which deletes it, so callers must not. Hints go through SetHint, which NewEdit also uses.
 * NewPlotPanel is the exception to fixed places: a layout and a splitter size its plots.
 */
#include "app/window/PageControls.h"

#include <QApplication>
#include <QGroupBox>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "app/window/WidgetText.h"
#include "plot/VelaGraphic.h"

namespace {

constexpr int kLeastPlotHeight = 100;

}  // namespace

QWidget* NewPage(QTabWidget* pages, const char* caption) {
    // The page has no parent until addTab hands it to the page control.
    auto* page = new QWidget;
    pages->addTab(page, Utf8Text(caption));
    return page;
}

QGroupBox* NewGroupBox(QWidget* parent, const char* caption, int left, int top, int width, int height) {
    auto* box = new QGroupBox(Utf8Text(caption), parent);
    box->setGeometry(left, top, width, height);
    return box;
}

QLabel* NewLabel(QWidget* parent, const char* caption, int left, int top) {
    auto* label = new QLabel(Utf8Text(caption), parent);
    label->move(left, top);
    // No layout sizes this label, so without this call a longer caption could be cut off.
    label->adjustSize();
    return label;
}

QWidget* NewTitleStrip(QGroupBox* group, int left, int width) {
    auto* strip = new QWidget(group);
    strip->setAutoFillBackground(true);
    strip->setGeometry(left, 0, width, 16);
    return strip;
}

QLineEdit* NewEdit(QWidget* parent, const char* text, const char* hint, int left, int top, int width, int height) {
    auto* edit = new QLineEdit(Utf8Text(text), parent);
    edit->setGeometry(left, top, width, height);
    SetHint(edit, hint);
    return edit;
}

void SetHint(QWidget* control, const QString& hint) {
    // Compared before the setters below overwrite the old hint; afterwards the texts would always
    // be equal.
    const bool changed = control->statusTip() != hint;
    control->setToolTip(hint);
    control->setStatusTip(hint);
    if (changed && control->underMouse()) {
        // sendEvent returns only after delivery, so the event can live on the stack.
        QStatusTipEvent shown(hint);
        QApplication::sendEvent(control, &shown);
    }
}

void SetHint(QWidget* control, const char* hint) { SetHint(control, Utf8Text(hint)); }

QSplitter* NewPlotPanel(QWidget* panel, TVelaGraphic*& upper, TVelaGraphic*& lower) {
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Vertical, panel);
    splitter->setHandleWidth(kSplitterWidth);
    // With this and the least height of 100, dragging cannot hide a plot: the splitter needs 100 +
    // 3 + 100 = 203 pixels.
    splitter->setChildrenCollapsible(false);
    layout->addWidget(splitter);
    upper = new TVelaGraphic(splitter);
    lower = new TVelaGraphic(splitter);
    for (TVelaGraphic* plot : {upper, lower}) {
        plot->setMinimumHeight(kLeastPlotHeight);
        splitter->addWidget(plot);
    }
    return splitter;
}

// Qt makes radio buttons of one parent exclude each other unless they are put in a button group.
QRadioButton* NewRadioButton(QWidget* parent, const QString& caption, QRect place) {
    auto* button = new QRadioButton(caption, parent);
    button->setGeometry(place);
    return button;
}
