/*
 * Paints the mark from the stored colour and the widget's current size; SetColor stores a colour
 * and schedules the repaint.
 */
#include "app/window/ColorShape.h"

#include <QPainter>

TColorShape::TColorShape(QWidget* parent, QRect place) : QWidget(parent) { setGeometry(place); }

void TColorShape::SetColor(QColor color) {
    FColor = color;
    update();
}

void TColorShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(FColor);
    // A 20 x 12 mark gets a radius of 12 / 4 = 3.
    const int radius = std::min(width(), height()) / 4;
    // The half-pixel inset keeps the one-pixel outline wholly inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}
