#include "adornments/MenuPictures.h"

#include <QPainter>
#include <QPolygon>
#include <cmath>

namespace {

// No antialiasing: blended edges would not match the key colour and would show
// as pink fringes. The bottom-left pixel stays free: it names the key colour.
QImage Blank() {
    QImage picture(16, 16, QImage::Format_RGB888);
    picture.fill(QColor::fromRgb(kMenuPictureKeyColour));
    return picture;
}

const QColor kOutline(0, 0, 0);
const QColor kPaper(255, 255, 255);

// A sheet of paper with a folded top-right corner, within (x, y, 10 x 13).
void DrawPage(QPainter& p, int x, int y) {
    const QPolygon sheet(
        {QPoint(x, y), QPoint(x + 7, y), QPoint(x + 10, y + 3), QPoint(x + 10, y + 13), QPoint(x, y + 13)});
    p.setPen(kOutline);
    p.setBrush(kPaper);
    p.drawPolygon(sheet);
    p.drawLine(x + 7, y, x + 7, y + 3);
    p.drawLine(x + 7, y + 3, x + 10, y + 3);
}

}  // namespace

QImage ClearPicture() {
    QImage picture = Blank();
    QPainter p(&picture);
    DrawPage(p, 2, 1);
    p.setPen(QPen(QColor(0, 0, 160), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRect(4, 6, 6, 6));
    p.drawLine(7, 5, 7, 8);
    return picture;
}

QImage LoadPicture() {
    QImage picture = Blank();
    QPainter p(&picture);
    DrawPage(p, 5, 0);
    p.setPen(QColor(0, 0, 160));
    for (int row = 5; row <= 9; row += 2) p.drawLine(7, row, 13, row);
    // The folder: back panel, then the open front flap leaning forward.
    p.setPen(kOutline);
    p.setBrush(QColor(192, 160, 64));
    p.drawPolygon(QPolygon({QPoint(1, 6), QPoint(4, 6), QPoint(5, 7), QPoint(5, 14), QPoint(1, 14)}));
    p.setBrush(QColor(255, 216, 96));
    p.drawPolygon(QPolygon({QPoint(4, 9), QPoint(15, 9), QPoint(12, 14), QPoint(1, 14)}));
    return picture;
}

QImage SavePicture() {
    QImage picture = Blank();
    QPainter p(&picture);
    p.setPen(kOutline);
    p.setBrush(QColor(0, 64, 160));
    p.drawPolygon(QPolygon({QPoint(1, 1), QPoint(13, 1), QPoint(14, 2), QPoint(14, 14), QPoint(1, 14)}));
    p.setBrush(kPaper);
    p.drawRect(3, 1, 9, 5);  // the label
    p.setBrush(QColor(192, 192, 192));
    p.drawRect(4, 9, 7, 5);  // the shutter
    p.fillRect(8, 10, 2, 3, QColor(0, 64, 160));
    return picture;
}

QImage AboutPicture() {
    QImage picture = Blank();
    QPainter p(&picture);
    QPolygon star;
    for (int i = 0; i < 10; ++i) {
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const double radius = i % 2 == 0 ? 7.5 : 3.2;
        star << QPoint(static_cast<int>(std::lround(7.5 + radius * std::cos(angle))),
                       static_cast<int>(std::lround(8 + radius * std::sin(angle))));
    }
    p.setPen(QColor(160, 112, 0));
    p.setBrush(QColor(255, 200, 0));
    p.drawPolygon(star);
    return picture;
}
