#pragma once
// Small constructors for controls placed at fixed pixel positions on a page.

#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QRect;
class QSplitter;
class QTabWidget;
class QWidget;
class TVelaGraphic;

// The splitter between the two plots of a page, and the design height of one of them.
inline constexpr int kSplitterWidth = 3;
inline constexpr int kPlotHeight = 170;

// A new last page of the page control.
QWidget* NewPage(QTabWidget* pages, const char* caption);
QGroupBox* NewGroupBox(QWidget* parent, const char* caption, int left, int top, int width, int height);
// A label that sizes itself to its caption.
QLabel* NewLabel(QWidget* parent, const char* caption, int left, int top);
QRadioButton* NewRadioButton(QWidget* parent, const QString& caption, QRect place);
// A strip over a group box's top frame line, opaque so the line stops at its
// edges: the place of controls beyond the design, right of the caption.
QWidget* NewTitleStrip(QGroupBox* group, int left, int width);
QLineEdit* NewEdit(QWidget* parent, const char* text, const char* hint, int left, int top, int width, int height);
// Sets both the tooltip and the status bar hint. The status bar shows a hint
// when the mouse enters its control; a hint that changes while the mouse is
// on the control (a key moved the track bar) is shown at once.
void SetHint(QWidget* control, const QString& hint);
void SetHint(QWidget* control, const char* hint);
// A panel without bevel holding two plots one above the other with a splitter between them.
QSplitter* NewPlotPanel(QWidget* panel, TVelaGraphic*& upper, TVelaGraphic*& lower);
