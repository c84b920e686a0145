// Painting of the plot control, in drawing order: title, grid with labels,
// curves; the coordinate read-out goes over the finished picture.
#include <QPaintEvent>
#include <QPainter>
#include <QPolygon>

#include "core/TextHelpers.h"
#include "core/Matrix.h"
#include "core/MathFunctions.h"
#include "platform/Cp1251.h"
#include "plot/CustomGraphic.h"

#include <cmath>
#include "plot/Markers.h"
#include "plot/NearestPixel.h"
#include "plot/NumberLabels.h"
#include "plot/Texts.h"

namespace {

const QColor kGridColor(192, 192, 192);
// Narrower plots have no room for a title.
constexpr int kTitleMinWidth = 60;
constexpr int kTitleTop = 4;
constexpr int kTitleRightMargin = 20;
// Least room between a y label and the plotting area.
constexpr int kLabelGap = 3;

// Writes text with its top-left corner at the point, on an opaque background.
void WriteText(QPainter& canvas, const QPoint& topLeft, const QString& text, const QColor& textColor,
               const QColor& background) {
    const QFontMetrics metrics = canvas.fontMetrics();
    canvas.fillRect(QRect(topLeft, QSize(metrics.horizontalAdvance(text), metrics.height())), background);
    canvas.setPen(textColor);
    canvas.drawText(topLeft.x(), topLeft.y() + metrics.ascent(), text);
}

QColor Complement(const QColor& color) { return QColor(255 - color.red(), 255 - color.green(), 255 - color.blue()); }

Qt::PenStyle QtPenStyle(TPenStyle style) {
    switch (style) {
        case psDash: return Qt::DashLine;
        case psDot: return Qt::DotLine;
        case psDashDot: return Qt::DashDotLine;
        case psDashDotDot: return Qt::DashDotDotLine;
        case psClear: return Qt::NoPen;
        default: return Qt::SolidLine;
    }
}

}  // namespace

void TCustomGraphic::Paint(QPainter& canvas) {
    if (UpdateCount() != 0) return;
    // Everything below maps on the range as the axes show it.
    const TRealRect range{AxisX(FRealRect.XMin), AxisY(FRealRect.YMin), AxisX(FRealRect.XMax), AxisY(FRealRect.YMax)};
    const QColor textColor = Complement(Color());
    canvas.setFont(font());
    PaintTitle(canvas, textColor);
    PaintGrid(canvas, range, textColor);
    if (FDataMatrix) PaintCurves(canvas, range);
    if (!FCurveKeys.empty()) PaintLegend(canvas, textColor);
}

int WholeGridCount(double width, int wanted) {
    const double whole = std::round(width);
    if (whole < 1 || whole != width || whole > 1e6) return wanted;
    const int span = static_cast<int>(whole);
    int best = span;
    for (int count = 1; count <= span; ++count)
        if (span % count == 0 && std::abs(count - wanted) <= std::abs(best - wanted)) best = count;
    return best;
}

void TCustomGraphic::PaintTitle(QPainter& canvas, const QColor& textColor) {
    if (width() < kTitleMinWidth) return;
    const QFontMetrics metrics = canvas.fontMetrics();
    const int maxLength = (width() - kTitleRightMargin) / IntMax(metrics.horizontalAdvance(QLatin1Char('0')), 8);
    const QString title = QString::fromStdString(Cp1251ToUtf8(ShortenText(GetTitle(), kShortSuffix, maxLength)));
    const int right = width() - kTitleRightMargin;
    WriteText(canvas, QPoint(right - metrics.horizontalAdvance(title), kTitleTop), title, textColor, Color());
}

void TCustomGraphic::PaintGrid(QPainter& canvas, const TRealRect& range, const QColor& textColor) {
    const QRect area = PlotRect();
    const int left = area.left(), right = area.right(), top = area.top(), bottom = area.bottom();
    const QPen gridPen(kGridColor, 1, Qt::SolidLine);
    // The labels are wider in this font than the margins and the grid counts
    // were laid out for: an x label is kept inside the control, a y label out
    // of the plotting area, and a label that would cover the one before it is
    // left out.
    const QFontMetrics metrics = canvas.fontMetrics();
    const int clientWidth = width() - 2 * EdgeWidth();
    QRect previous;
    const auto writeLabel = [&](const QPoint& topLeft, const QString& label) {
        const QRect place(topLeft, QSize(metrics.horizontalAdvance(label), metrics.height()));
        if (place.intersects(previous)) return;
        WriteText(canvas, topLeft, label, textColor, Color());
        previous = place;
    };
    // Counts below 1 would divide by zero: the edges alone are drawn then.
    const int gridX = WholeX ? WholeGridCount(range.XMax - range.XMin, IntMax(FGridX, 1)) : IntMax(FGridX, 1);
    const int gridY = IntMax(FGridY, 1);

    // The lines of one axis: count + 1 values spread evenly over [low, high]
    // at pixels spread evenly from `from` to `to`, each line with its label.
    const auto drawGrid = [&](int count, double low, double high, int from, int to, const auto& drawLine) {
        previous = QRect();
        for (int i = 0; i <= count; ++i) {
            canvas.setPen(gridPen);
            drawLine(low + (high - low) * i / count, from + NearestPixel(static_cast<double>((to - from) * i) / count));
        }
    };
    drawGrid(gridX, range.XMin, range.XMax, left, right, [&](double value, int px) {
        canvas.drawLine(px, top, px, bottom);
        const double labelValue = LabelScaleX * value + LabelOffsetX;
        const QString label = WholeX ? WholeLabelX(labelValue) : GridLabelX(labelValue);
        // A step's short number stands centred under its line.
        const int width = metrics.horizontalAdvance(label);
        const int start = WholeX ? px - width / 2 : px - 10;
        writeLabel(QPoint(IntMin(start, clientWidth - width), bottom + 4), label);
    });
    drawGrid(gridY, range.YMin, range.YMax, bottom, top, [&](double value, int py) {
        canvas.drawLine(left, py, right, py);
        const QString label = GridLabelY(LabelScaleY * value + LabelOffsetY);
        writeLabel(QPoint(IntMin(left - 50, left - kLabelGap - metrics.horizontalAdvance(label)), py - 8), label);
    });
}

void TCustomGraphic::PaintCurves(QPainter& canvas, const TRealRect& range) {
    if (FDrawMode > 1) return;
    const TMatrix& data = *FDataMatrix;
    const int columns = data.Cols();
    // Only the columns inside the x range are drawn.
    int first = 0;
    while (first < columns && AxisX(data.GetElement(0, first)) < range.XMin) ++first;
    if (first == columns) return;
    int last = columns - 1;
    while (last >= 0 && AxisX(data.GetElement(0, last)) > range.XMax) --last;
    if (last < 0) last = columns - 1;

    const QRect area = PlotRect();
    QPolygon line;
    QPolygon points;
    for (int r = 1; r < data.Rows(); ++r) {
        const int slot = CurveSlotOf(r);
        line.clear();
        points.clear();
        for (int j = first; j <= last; ++j) {
            const QPoint point = MapToScreen(area, range, AxisX(data.GetElement(0, j)), AxisY(data.GetElement(r, j)));
            points << point;
            // Values beyond the range run along the edge.
            line << QPoint(point.x(), qBound(area.top(), point.y(), area.bottom()));
        }
        canvas.setPen(QPen(FColors[slot], FPenWidths[slot], QtPenStyle(FPenStyles[slot])));
        canvas.setBrush(Qt::NoBrush);
        canvas.drawPolyline(line);
        if (FDrawMode != 1) continue;
        // Markers have the line's colour, so drawing them after the whole
        // polyline gives the same picture as alternating segment and marker.
        canvas.setBrush(FColors[slot]);
        for (const QPoint& point : points)
            if (Within(area, point)) DrawMarker(canvas, slot, point);
    }
}

void TCustomGraphic::paintEvent(QPaintEvent* event) {
    TCompleteControl::paintEvent(event);
    if (!FReadoutShown) return;
    QPainter canvas(this);
    const int edge = EdgeWidth();
    canvas.translate(edge, edge);
    canvas.setClipRect(0, 0, width() - 2 * edge, height() - 2 * edge);
    canvas.setFont(font());
    WriteText(canvas, ReadoutRect().topLeft(), FReadoutText, Complement(Color()), Color());
}
