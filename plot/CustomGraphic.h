#pragma once
// All plotting behaviour of the plot control: styled curves of a data matrix
// over one abscissa in twelve slots, a silver grid with value labels, a title,
// an optional legend, and the coordinate read-out while the left button is held.
//
// Data matrix layout: row 0 holds the abscissae in ascending order, every
// further row r one curve drawn in slot (r - 1) mod 12, unless the curve keys
// give it another. The matrix's name is the title. The control never owns the matrix and reads it without checks:
// it must have at least one column and outlive its use here.
//
// Pixels are client coordinates (see TCompleteControl).

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include <QColor>
#include <QImage>
#include <QRect>

#include "plot/CompleteControl.h"

class QMenu;
class TMatrix;

struct TRealRect {
    double XMin = 0.0;
    double YMin = 0.0;
    double XMax = 1.0;
    double YMax = 1.0;
};

// The range a plot fits to its curves, over several matrices of the layout
// below at once: x from the first matrix's abscissae, y from the smallest to
// the largest value of all their curves, widened by 0.5 each way when those
// are equal. Every matrix has at least one curve.
TRealRect FittedRange(std::initializer_list<const TMatrix*> matrices);

struct TRealPoint {
    double X = 0.0;
    double Y = 0.0;
};

enum TPenStyle : uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

inline constexpr int kCurveSlots = 12;
using TColorTable = std::array<QColor, kCurveSlots>;
using TWidthTable = std::array<uint8_t, kCurveSlots>;
using TStyleTable = std::array<TPenStyle, kCurveSlots>;

// Blue, red, lime, olive, orange, navy, teal, black, purple, brown, fuchsia, maroon.
const TColorTable& DefaultCurveColors();

// A curve's entry in the legend and the slot it is drawn in.
struct TCurveKey {
    QString Name;
    int Slot = 0;  // 0 ... kCurveSlots - 1
};

// The count of grid intervals nearest `wanted` (the larger on a tie) that
// divides a whole `width`, so that every line falls on a whole value; `wanted`
// when the width is not whole.
int WholeGridCount(double width, int wanted);

class TCustomGraphic : public TCompleteControl {
    Q_OBJECT

public:
    explicit TCustomGraphic(QWidget* parent = nullptr);

    // Plain settings: changing them repaints or recomputes nothing by itself.
    bool AutoReal = true;    // UpdateReal takes the range from the data
    bool AutoGrid = true;    // UpdateGrid takes the grid counts from the size
    bool WholeX = false;     // the abscissae are whole (steps): vertical lines only at whole values, labelled «3»
    bool ShowValues = true;  // the coordinate read-out is allowed
    double LabelOffsetX = 0.0;
    double LabelOffsetY = 0.0;
    double LabelScaleX = 1.0;
    double LabelScaleY = 1.0;
    bool LogX = false;
    bool LogY = false;
    // Shown where the user asks for a context menu (right button, menu key);
    // none by default. The control does not own it.
    QMenu* PopupMenu = nullptr;

    TMatrix* DataMatrix() const { return FDataMatrix; }
    // A different matrix (or none) is stored and the range refitted
    // (UpdateReal); the matrix already set changes nothing.
    void SetDataMatrix(TMatrix* matrix);
    // Refits the range to the data when AutoReal is on, recomputes the grid,
    // repaints once; with AutoReal off only repaints.
    void UpdateReal();

    const TRealRect& RealRect() const { return FRealRect; }
    // Stores the range, raises onRealChange, repaints.
    void SetReal(const TRealRect& range);

    int GridX() const { return FGridX; }
    int GridY() const { return FGridY; }
    // Stores the numbers of grid intervals, raises onGridChange, repaints.
    void SetGrid(int gridX, int gridY);
    // With AutoGrid on, sets the grid counts that suit the size.
    void UpdateGrid();

    uint8_t DrawMode() const { return FDrawMode; }
    // 0 lines, 1 lines with markers, anything else no curves; repaints on a change.
    void SetDrawMode(uint8_t mode);

    // Slot 0 ... kCurveSlots - 1; another index fails with EAccessViolation and changes nothing.
    void SetColors(int index, const QColor& color);
    QColor GetColors(int index) const;
    const TColorTable& Colors() const { return FColors; }
    const TWidthTable& PenWidths() const { return FPenWidths; }
    const TStyleTable& PenStyles() const { return FPenStyles; }
    // Copy a whole table over the current one and repaint.
    void AssignColors(const TColorTable& colors);
    void AssignWidths(const TWidthTable& widths);
    void AssignStyles(const TStyleTable& styles);

    // Key i belongs to curve row i + 1: its slot, and its line in the legend at
    // the plotting area's top right. Rows past the keys keep their own slot;
    // without keys there is no legend. A slot outside the table fails with
    // EAccessViolation and changes nothing; repaints.
    const std::vector<TCurveKey>& CurveKeys() const { return FCurveKeys; }
    void SetCurveKeys(std::vector<TCurveKey> keys);

    // The control's current picture without its client edge (24-bit RGB).
    QImage CreateBitmap();

    // Left 60, top 24, right Width - 20, bottom Height - 30; edges included.
    // A legend takes its width off the right.
    QRect PlotRect() const;
    QPoint RealToScreen(double x, double y) const;
    TRealPoint ScreenToReal(const QPoint& pixel) const;
    bool InPlotRect(const QPoint& pixel) const;
    // The data matrix's name (code page 1251), empty without data.
    std::string GetTitle() const;

    bool Tracking() const { return FTracking; }
    bool DoubleClicked() const { return FDoubleClicked; }
    // Whether the coordinate read-out is on the screen.
    bool ReadoutShown() const { return FReadoutShown; }

    void Repaint() override;

signals:
    void onRealChange();
    void onGridChange();
    void onClick();
    void onDblClick();

protected:
    void Paint(QPainter& canvas) override;

    virtual void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, const QPoint& pixel);
    virtual void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, const QPoint& pixel);
    virtual void MouseMove(Qt::KeyboardModifiers shift, const QPoint& pixel);
    virtual void DblClick();

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Pixel of (x, y) for a given range in a given plotting area; painting maps
    // on the transformed range and measures the area (its legend) once.
    static QPoint MapToScreen(const QRect& area, const TRealRect& range, double x, double y);
    static bool Within(const QRect& area, const QPoint& pixel);
    void PaintTitle(QPainter& canvas, const QColor& textColor);
    void PaintGrid(QPainter& canvas, const TRealRect& range, const QColor& textColor);
    void PaintCurves(QPainter& canvas, const TRealRect& range);
    void PaintLegend(QPainter& canvas, const QColor& textColor);
    int CurveSlotOf(int row) const;
    // CurveLegend.cpp: where the legend's lines go; no columns without keys.
    struct TLegendLayout {
        int Columns = 0;
        int Rows = 0;
        int ColumnWidth = 0;
        int LineHeight = 0;
    };
    TLegendLayout LegendLayout() const;
    static constexpr int kLegendTop = 24;  // level with the plotting area's top
    void ShowReadout(const QString& text);
    void HideReadout();
    // Client rectangle that the read-out text covers.
    QRect ReadoutRect() const;
    double AxisX(double value) const;
    double AxisY(double value) const;

    TMatrix* FDataMatrix = nullptr;
    TRealRect FRealRect;
    int FGridX = 10;
    int FGridY = 10;
    uint8_t FDrawMode = 0;
    TColorTable FColors;
    TWidthTable FPenWidths;
    TStyleTable FPenStyles;
    std::vector<TCurveKey> FCurveKeys;
    bool FTracking = false;
    bool FDoubleClicked = false;
    bool FPressed = false;
    bool FReadoutShown = false;
    QString FReadoutText;
};
