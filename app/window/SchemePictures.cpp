/*
 * Paints the window's two drawn widgets with QPainter at fixed pixel positions. The block diagram
 * draws its boxes first, then runs the arrows from box edge to box edge at the height kLineY. The
 * labels are placed by offsets from those same edges, so moving a box in the table moves its
 * arrows and labels along. The letter widget draws one character in a tiny box of its own. Both
 * ask for a translucent background, so what lies behind them shows between the strokes.
 */
#include "app/window/SchemePictures.h"

#include <QPainter>
#include <QPainterPath>

#include "app/window/Texts.h"

namespace {

constexpr int kBoxTop = 48;
constexpr int kBoxHeight = 46;
// 48 + 23 = 71: the signal line meets the boxes at half their height.
constexpr int kLineY = kBoxTop + kBoxHeight / 2;

// A horizontal or vertical line ending in a filled arrow head at `to`.
void DrawArrow(QPainter& painter, QPointF from, QPointF to) {
    painter.drawLine(from, to);
    // A unit vector, so `from` and `to` must differ or the division is by zero. From (8, 71) to
    // (60, 71) it is (1, 0), the normal is (0, 1), and the head's back corners fall at (51, 75)
    // and (51, 67).
    const QPointF direction = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    const QPointF normal(-direction.y(), direction.x());
    QPainterPath head;
    head.moveTo(to);
    head.lineTo(to - direction * 9 + normal * 4);
    head.lineTo(to - direction * 9 - normal * 4);
    head.closeSubpath();
    painter.fillPath(head, Qt::black);
}

// A letter with a subscript, its baseline at `at`; `hat` puts the estimate's caret over it.
void DrawIndexed(QPainter& painter, QPointF at, const QString& letter, const QString& index, bool hat = false) {
    // Only size and slant are set here; the family comes from the painter. The painter is left
    // with the index font, which the next call overrides in the same way.
    QFont letterFont = painter.font();
    letterFont.setPointSize(11);
    letterFont.setItalic(true);
    QFont indexFont = letterFont;
    indexFont.setPointSize(8);
    painter.setFont(letterFont);
    painter.drawText(at, letter);
    const QFontMetricsF metrics(letterFont);
    const qreal width = metrics.horizontalAdvance(letter);
    if (hat) {
        // The caret's tip lies 5 above the height of a capital, and its two strokes span 8 across
        // and 3 down.
        const qreal top = at.y() - metrics.capHeight() - 5;
        const qreal middle = at.x() + width / 2 + 1;
        painter.drawLine(QPointF(middle - 4, top + 3), QPointF(middle, top));
        painter.drawLine(QPointF(middle, top), QPointF(middle + 4, top + 3));
    }
    painter.setFont(indexFont);
    painter.drawText(at + QPointF(width, 4), index);
}

struct TBox {
    int Left;
    int Width;
    const char* Caption;
};

}  // namespace

TBlockDiagram::TBlockDiagram(QWidget* parent) : QWidget(parent) {
    // paintEvent uses absolute coordinates, so the size must not follow a layout.
    setFixedSize(kPictureWidth, kPictureHeight);
    setAttribute(Qt::WA_TranslucentBackground);
}

void TBlockDiagram::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.5));
    const QFont baseFont = font();

    // Left edge and width of each box. The gaps from 160 to 215 and from 330 to 380 must keep room
    // for an arrow and its label.
    const TBox boxes[3] = {{60, 100, WindowText::kSchemeObject},
                           {215, 115, WindowText::kSchemeMeasure},
                           {380, 80, WindowText::kSchemeFilter}};
    QFont boxFont = baseFont;
    boxFont.setPointSize(9);
    for (const TBox& box : boxes) {
        const QRect place(box.Left, kBoxTop, box.Width, kBoxHeight);
        painter.setFont(boxFont);
        painter.drawRect(place);
        painter.drawText(place, Qt::AlignCenter, QString::fromUtf8(box.Caption));
    }

    // The signal path from left to right, with its labels above the lines.
    const int rightOf[3] = {boxes[0].Left + boxes[0].Width, boxes[1].Left + boxes[1].Width,
                            boxes[2].Left + boxes[2].Width};
    DrawArrow(painter, QPointF(8, kLineY), QPointF(boxes[0].Left, kLineY));
    DrawIndexed(painter, QPointF(22, kLineY - 7), "X", "0");
    DrawArrow(painter, QPointF(rightOf[0], kLineY), QPointF(boxes[1].Left, kLineY));
    DrawIndexed(painter, QPointF(rightOf[0] + 17, kLineY - 7), "X", "k");
    DrawArrow(painter, QPointF(rightOf[1], kLineY), QPointF(boxes[2].Left, kLineY));
    DrawIndexed(painter, QPointF(rightOf[1] + 17, kLineY - 7), "Y", "k");
    DrawArrow(painter, QPointF(rightOf[2], kLineY), QPointF(kPictureWidth - 4, kLineY));
    DrawIndexed(painter, QPointF(rightOf[2] + 12, kLineY - 7), "X", "k", true);

    // The noises enter the object and the measurement from above.
    const int objectMiddle = boxes[0].Left + boxes[0].Width / 2;
    // Whole pixels: 215 + 115 / 2 gives 272.
    const int measureMiddle = boxes[1].Left + boxes[1].Width / 2;
    DrawArrow(painter, QPointF(objectMiddle, 6), QPointF(objectMiddle, kBoxTop));
    DrawIndexed(painter, QPointF(objectMiddle + 7, 26), "V", "k");
    DrawArrow(painter, QPointF(measureMiddle, 6), QPointF(measureMiddle, kBoxTop));
    DrawIndexed(painter, QPointF(measureMiddle + 7, 26), "W", "k");
    painter.setFont(baseFont);
}

TLetterPicture::TLetterPicture(QWidget* parent, QChar letter, QPoint place) : QWidget(parent), FLetter(letter) {
    // `place` is in the parent's coordinates. Whatever part of the letter reaches beyond 7 by 13
    // pixels is clipped.
    setGeometry(place.x(), place.y(), 7, 13);
    setAttribute(Qt::WA_TranslucentBackground);
}

void TLetterPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Taken from the palette, so the letter follows the colour of ordinary window text, unlike the
    // diagram, which is black throughout.
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop, QString(FLetter));
}
