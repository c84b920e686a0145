/*
 * Keeps the plot control's range, grid counts, pen tables and curve keys, converts between pixels
 * and plot values, and turns mouse events into clicks and a coordinate read-out. New data flows
 * from SetDataMatrix through UpdateReal, which fits the range and then the grid; the setters store
 * first and then call Repaint. PlotRect is the shared base of both coordinate conversions and of
 * the hit test, so painting and read-out agree on the area. The read-out is an overlay with its
 * own flag and small update rectangle, so following the mouse does not ask for a full repaint.
 */
#include "plot/CustomGraphic.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

#include "core/Matrix.h"
#include "core/MathFunctions.h"
#include "platform/Exceptions.h"
#include "plot/NearestPixel.h"
#include "plot/NumberLabels.h"
#include "plot/Texts.h"

namespace {

// Insets of the plotting area from the control's size. At 200 by 100 without a legend, PlotRect
// spans x 60 to 180 and y 24 to 70.
constexpr int kPlotLeft = 60;
constexpr int kPlotTop = 24;
constexpr int kPlotRightMargin = 20;
constexpr int kPlotBottomMargin = 30;
// Where the read-out starts: the left end of the title line.
constexpr QPoint kReadoutOrigin(60, 4);

void CheckSlot(int index) {
    if (index < 0 || index >= kCurveSlots) throw EAccessViolation(kColorAccessError);
}

}  // namespace

const TColorTable& DefaultCurveColors() {
    static const TColorTable colors = {QColor(0, 0, 255),    QColor(255, 0, 0),   QColor(0, 255, 0),
                                       QColor(128, 128, 0),  QColor(255, 128, 0), QColor(0, 0, 128),
                                       QColor(0, 128, 128),  QColor(0, 0, 0),     QColor(128, 0, 128),
                                       QColor(153, 102, 51), QColor(255, 0, 255), QColor(128, 0, 0)};
    return colors;
}

TCustomGraphic::TCustomGraphic(QWidget* parent) : TCompleteControl(parent), FColors(DefaultCurveColors()) {
    FPenWidths.fill(1);
    FPenStyles.fill(psSolid);
    // Moves without a held button restore the cursor and hide the read-out.
    setMouseTracking(true);
    resize(200, 100);
    SetColor(QApplication::palette().color(QPalette::Base));
}

// The bounds start inverted, so the first ordinary value replaces both. Without a curve row they
// would stay inverted, which is why UpdateReal handles a matrix of one row itself. NaN fails both
// comparisons and is skipped. The list must not be empty, because its first matrix supplies the x
// range.
TRealRect FittedRange(std::initializer_list<const TMatrix*> matrices) {
    double smallest = 1.7e308;
    double largest = -1.7e308;
    for (const TMatrix* data : matrices)
        for (int r = 1; r < data->Rows(); ++r)
            for (int c = 0; c < data->Cols(); ++c) {
                const double value = data->GetElement(r, c);
                if (value < smallest) smallest = value;
                if (value > largest) largest = value;
            }
    if (smallest == largest) {
        smallest -= 0.5;
        largest += 0.5;
    }
    const TMatrix& first = **matrices.begin();
    return {first.GetElement(0, 0), smallest, first.GetElement(0, first.Cols() - 1), largest};
}

void TCustomGraphic::SetDataMatrix(TMatrix* matrix) {
    // The comparison is by pointer: after changing values inside the matrix already set, the
    // caller has to call UpdateReal itself.
    if (matrix == FDataMatrix) return;
    FDataMatrix = matrix;
    UpdateReal();
}

void TCustomGraphic::UpdateReal() {
    if (!AutoReal) {
        Repaint();
        return;
    }
    // SetReal and UpdateGrid each ask for a repaint; the lock folds these into the one made by
    // EndUpdate.
    BeginUpdate();
    if (FDataMatrix && FDataMatrix->Rows() > 1) {
        SetReal(FittedRange({FDataMatrix}));
    } else if (FDataMatrix) {
        // Abscissae without curves: nothing to fit along y.
        SetReal({FDataMatrix->GetElement(0, 0), 0.0, FDataMatrix->GetElement(0, FDataMatrix->Cols() - 1), 1.0});
    } else {
        // Back to the default range of 0 to 1 on both axes, assigned directly, so onRealChange is
        // not raised here.
        FRealRect = TRealRect{};
    }
    UpdateGrid();
    EndUpdate();
}

void TCustomGraphic::SetReal(const TRealRect& range) {
    FRealRect = range;
    // Handlers already read the new range. When called from UpdateReal, they run with painting
    // locked and before the grid is recomputed.
    emit onRealChange();
    Repaint();
}

void TCustomGraphic::SetGrid(int gridX, int gridY) {
    FGridX = gridX;
    FGridY = gridY;
    emit onGridChange();
    Repaint();
}

void TCustomGraphic::UpdateGrid() {
    if (!AutoGrid) return;
    const int qx = width() / 60;
    const int ax = IntMin(5, qx + 1);
    const int qy = height() / 40;
    const int ay = IntMin(5, qy + 1);
    // With qx below 4 this gives qx + 1, otherwise the next multiple of 5 above qx. Width 200
    // gives qx 3, ax 4 and 4 intervals; width 640 gives qx 10, ax 5 and 15 intervals. ax and ay
    // are at least 1, so the divisions hold for the smallest control.
    SetGrid(ax * ((qx + ax) / ax), ay * ((qy + ay) / ay));
}

void TCustomGraphic::SetDrawMode(uint8_t mode) {
    if (mode == FDrawMode) return;
    FDrawMode = mode;
    Repaint();
}

void TCustomGraphic::SetColors(int index, const QColor& color) {
    CheckSlot(index);
    FColors[index] = color;
    Repaint();
}

QColor TCustomGraphic::GetColors(int index) const {
    CheckSlot(index);
    return FColors[index];
}

void TCustomGraphic::SetCurveKeys(std::vector<TCurveKey> keys) {
    // All slots are checked before the move, so a bad one leaves the old keys in place.
    for (const TCurveKey& key : keys) CheckSlot(key.Slot);
    FCurveKeys = std::move(keys);
    Repaint();
}

// Rows count from 1, since row 0 holds the abscissae. Without keys, row 13 wraps round to slot 0.
int TCustomGraphic::CurveSlotOf(int row) const {
    return row - 1 < static_cast<int>(FCurveKeys.size()) ? FCurveKeys[row - 1].Slot : (row - 1) % kCurveSlots;
}

void TCustomGraphic::AssignColors(const TColorTable& colors) {
    FColors = colors;
    Repaint();
}

void TCustomGraphic::AssignWidths(const TWidthTable& widths) {
    FPenWidths = widths;
    Repaint();
}

void TCustomGraphic::AssignStyles(const TStyleTable& styles) {
    FPenStyles = styles;
    Repaint();
}

QImage TCustomGraphic::CreateBitmap() {
    const int edge = EdgeWidth();
    // Painted in the painter's native format, handed out as 24-bit RGB.
    QImage bitmap(width() - 2 * edge, height() - 2 * edge, QImage::Format_RGB32);
    // Text must come out as on the screen.
    bitmap.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    bitmap.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    {
        // The inner scope ends the painter before the image is converted. The read-out is not in
        // the picture, because paintEvent draws it, not Paint.
        QPainter canvas(&bitmap);
        canvas.setFont(font());
        PaintClient(canvas);
    }
    return bitmap.convertToFormat(QImage::Format_RGB888);
}

QRect TCustomGraphic::PlotRect() const {
    const TLegendLayout legend = LegendLayout();
    const int right = width() - kPlotRightMargin - legend.Columns * legend.ColumnWidth;
    return QRect(QPoint(kPlotLeft, kPlotTop), QPoint(right, height() - kPlotBottomMargin));
}

// Pixel y grows downwards, so the vertical factor, top minus bottom, is negative. In an area of x
// 60 to 180 and y 24 to 70 with both ranges 0 to 1, the point (0.5, 0.5) lands on (120, 47). An
// empty range gets a tiny extent to avoid dividing by zero.
QPoint TCustomGraphic::MapToScreen(const QRect& area, const TRealRect& range, double x, double y) {
    double dx = range.XMax - range.XMin;
    if (dx == 0) dx = 0.001;
    double dy = range.YMax - range.YMin;
    if (dy == 0) dy = 0.001;
    return QPoint(area.left() + NearestPixel((area.right() - area.left()) * (x - range.XMin) / dx),
                  area.bottom() + NearestPixel((area.top() - area.bottom()) * (y - range.YMin) / dy));
}

QPoint TCustomGraphic::RealToScreen(double x, double y) const { return MapToScreen(PlotRect(), FRealRect, x, y); }

TRealPoint TCustomGraphic::ScreenToReal(const QPoint& pixel) const {
    const QRect area = PlotRect();
    const int width = area.right() - area.left();
    const int height = area.top() - area.bottom();
    const TRealRect& r = FRealRect;
    // A plotting area without extent maps every pixel to the range's start.
    return {width == 0 ? r.XMin : r.XMin + (pixel.x() - area.left()) * (r.XMax - r.XMin) / width,
            height == 0 ? r.YMin : r.YMin + (pixel.y() - area.bottom()) * (r.YMax - r.YMin) / height};
}

bool TCustomGraphic::InPlotRect(const QPoint& pixel) const { return Within(PlotRect(), pixel); }

bool TCustomGraphic::Within(const QRect& area, const QPoint& pixel) {
    return area.left() <= pixel.x() && pixel.x() <= area.right() && area.top() <= pixel.y() &&
           pixel.y() <= area.bottom();
}

std::string TCustomGraphic::GetTitle() const { return FDataMatrix ? FDataMatrix->Name() : std::string(); }

// Values without a logarithm map to 0 on a logarithmic axis, so the pixel arithmetic stays finite
// for them.
double TCustomGraphic::AxisX(double value) const { return !LogX ? value : value > 0 ? Logarithm(value, 10) : 0.0; }

double TCustomGraphic::AxisY(double value) const { return !LogY ? value : value > 0 ? Logarithm(value, 10) : 0.0; }

void TCustomGraphic::Repaint() {
    // A full repaint removes the read-out.
    FReadoutShown = false;
    TCompleteControl::Repaint();
}

// Mouse --------------------------------------------------------------------

void TCustomGraphic::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint&) {
    // The press that completes a double click arrives after DblClick has set the flag; it starts
    // no tracking and uses the flag up, so the next left press tracks again.
    FTracking = button == Qt::LeftButton && !FDoubleClicked;
    FDoubleClicked = false;
}

void TCustomGraphic::MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, const QPoint&) { FTracking = false; }

void TCustomGraphic::DblClick() { FDoubleClicked = true; }

void TCustomGraphic::MouseMove(Qt::KeyboardModifiers, const QPoint& pixel) {
    const TRealPoint value = ScreenToReal(pixel);
    const QString text = ReadoutText(value.X, value.Y);
    if (FTracking && ShowValues && FDataMatrix && InPlotRect(pixel)) {
        setCursor(Qt::CrossCursor);
        ShowReadout(text);
    } else {
        unsetCursor();
        HideReadout();
    }
}

void TCustomGraphic::mousePressEvent(QMouseEvent* event) {
    FPressed = event->button() == Qt::LeftButton;
    MouseDown(event->button(), event->modifiers(), ClientPoint(event->position().toPoint()));
}

void TCustomGraphic::mouseReleaseEvent(QMouseEvent* event) {
    // A click needs both press and release of the left button, with the release inside the widget.
    // The second press of a double click does not set FPressed, so its release raises no further
    // onClick.
    const bool clicked = FPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    FPressed = false;
    if (clicked) emit onClick();
    MouseUp(event->button(), event->modifiers(), ClientPoint(event->position().toPoint()));
}

// The second press of a double click: the double click first, then the press.
// Only the left button double-clicks; another button's second press is a press.
void TCustomGraphic::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    emit onDblClick();
    DblClick();
    MouseDown(event->button(), event->modifiers(), ClientPoint(event->position().toPoint()));
}

void TCustomGraphic::mouseMoveEvent(QMouseEvent* event) {
    MouseMove(event->modifiers(), ClientPoint(event->position().toPoint()));
}

void TCustomGraphic::resizeEvent(QResizeEvent* event) {
    TCompleteControl::resizeEvent(event);
    // Only the grid depends on the size; the value range stays.
    UpdateGrid();
}

void TCustomGraphic::contextMenuEvent(QContextMenuEvent* event) {
    if (!PopupMenu) {
        TCompleteControl::contextMenuEvent(event);
        return;
    }
    PopupMenu->popup(event->globalPos());
}

// Read-out -------------------------------------------------------------------

QRect TCustomGraphic::ReadoutRect() const {
    const QFontMetrics metrics(font());
    return QRect(kReadoutOrigin, QSize(metrics.horizontalAdvance(FReadoutText), metrics.height()));
}

void TCustomGraphic::ShowReadout(const QString& text) {
    // Measured before FReadoutText changes, because ReadoutRect uses the stored text. Updating the
    // union of both rectangles also erases the tail of a longer old text.
    const QRect before = FReadoutShown ? ReadoutRect() : QRect();
    FReadoutText = text;
    FReadoutShown = true;
    update((before | ReadoutRect()).translated(EdgeWidth(), EdgeWidth()));
}

// The picture under the read-out comes back, earlier texts included.
void TCustomGraphic::HideReadout() {
    // Moves without a held button come through here constantly; this keeps them from scheduling
    // updates.
    if (!FReadoutShown) return;
    FReadoutShown = false;
    update(ReadoutRect().translated(EdgeWidth(), EdgeWidth()));
}
