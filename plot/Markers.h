#pragma once
// The point markers of the curve slots, drawn with the painter's pen and brush.

#include <QPoint>

class QPainter;

// Slot 0 square, 1 diamond, 2 triangle up, 3 triangle down, 4 circle,
// 5 triangle right, 6 triangle left, 7 upright bar, 8 cross, 9 plus,
// 10 flat bar, 11 hourglass; centred on the point.
void DrawMarker(QPainter& canvas, int slot, const QPoint& point);
