#include "plot/Markers.h"

#include <QPainter>
#include <QPolygon>

namespace {

// The outline leaves out some corner pixels (the right corner of a triangle
// pointing up, say): drawn once more they keep the shape symmetric.
void Polygon(QPainter& canvas, std::initializer_list<QPoint> corners) {
    const QPolygon polygon(QList<QPoint>{corners});
    canvas.drawPolygon(polygon);
    canvas.drawPoints(polygon);
}

// Two strokes two pixels wide, in the marker's colour (a pen of one pixel would hardly show them).
void Cross(QPainter& canvas, const QLine& one, const QLine& other) {
    const QPen pen = canvas.pen();
    canvas.setPen(QPen(canvas.brush().color(), 2));
    canvas.drawLine(one);
    canvas.drawLine(other);
    canvas.setPen(pen);
}

}  // namespace

// Shapes span their two corners inclusively, so each is centred on the point.
void DrawMarker(QPainter& canvas, int slot, const QPoint& p) {
    const int x = p.x();
    const int y = p.y();
    switch (slot) {
        case 0: canvas.drawRect(x - 3, y - 3, 6, 6); break;
        case 1: Polygon(canvas, {{x - 5, y}, {x, y + 5}, {x + 5, y}, {x, y - 5}}); break;
        case 2: Polygon(canvas, {{x - 4, y + 2}, {x, y - 5}, {x + 4, y + 2}}); break;
        case 3: Polygon(canvas, {{x - 4, y - 2}, {x, y + 5}, {x + 4, y - 2}}); break;
        case 4: canvas.drawEllipse(x - 4, y - 4, 8, 8); break;
        case 5: Polygon(canvas, {{x - 2, y - 4}, {x - 2, y + 4}, {x + 5, y}}); break;
        case 6: Polygon(canvas, {{x + 2, y - 4}, {x + 2, y + 4}, {x - 5, y}}); break;
        case 7: canvas.drawRect(x - 1, y - 3, 2, 6); break;
        case 8: Cross(canvas, {{x - 4, y - 4}, {x + 4, y + 4}}, {{x - 4, y + 4}, {x + 4, y - 4}}); break;
        case 9: Cross(canvas, {{x - 4, y}, {x + 4, y}}, {{x, y - 4}, {x, y + 4}}); break;
        case 10: canvas.drawRect(x - 3, y - 1, 6, 2); break;
        case 11: Polygon(canvas, {{x - 4, y - 4}, {x + 4, y - 4}, {x - 4, y + 4}, {x + 4, y + 4}}); break;
        default: break;
    }
}
