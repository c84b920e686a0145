// The legend of the plot control: right of the plotting area, which gives it
// room, one line per curve key (a stroke in the curve's pen with its marker,
// then the name), in as many columns as the control's height needs.
#include <QPainter>

#include "core/MathFunctions.h"
#include "plot/CustomGraphic.h"
#include "plot/Markers.h"

namespace {

constexpr int kStrokeLength = 16;
constexpr int kStrokeGap = 4;
constexpr int kColumnGap = 8;

}  // namespace

TCustomGraphic::TLegendLayout TCustomGraphic::LegendLayout() const {
    TLegendLayout layout;
    if (FCurveKeys.empty()) return layout;
    const QFontMetrics metrics(font());
    layout.LineHeight = metrics.height();
    int nameWidth = 0;
    for (const TCurveKey& key : FCurveKeys) nameWidth = IntMax(nameWidth, metrics.horizontalAdvance(key.Name));
    layout.ColumnWidth = kColumnGap + kStrokeLength + kStrokeGap + nameWidth;
    const int room = height() - 2 * EdgeWidth() - kLegendTop;
    layout.Rows = IntMax(1, room / layout.LineHeight);
    const int keys = static_cast<int>(FCurveKeys.size());
    layout.Columns = (keys + layout.Rows - 1) / layout.Rows;
    layout.Rows = (keys + layout.Columns - 1) / layout.Columns;
    return layout;
}

void TCustomGraphic::PaintLegend(QPainter& canvas, const QColor& textColor) {
    const TLegendLayout layout = LegendLayout();
    const int left = PlotRect().right() + kColumnGap;
    const QFontMetrics metrics = canvas.fontMetrics();
    for (int i = 0; i < static_cast<int>(FCurveKeys.size()); ++i) {
        const TCurveKey& key = FCurveKeys[i];
        const int x = left + (i / layout.Rows) * layout.ColumnWidth;
        const int y = kLegendTop + (i % layout.Rows) * layout.LineHeight;
        const int middle = y + layout.LineHeight / 2;
        canvas.setPen(QPen(FColors[key.Slot], FPenWidths[key.Slot], Qt::SolidLine));
        canvas.drawLine(x, middle, x + kStrokeLength, middle);
        if (FDrawMode == 1) {
            canvas.setBrush(FColors[key.Slot]);
            DrawMarker(canvas, key.Slot, QPoint(x + kStrokeLength / 2, middle));
            canvas.setBrush(Qt::NoBrush);
        }
        canvas.setPen(textColor);
        canvas.drawText(x + kStrokeLength + kStrokeGap, y + metrics.ascent(), key.Name);
    }
}
