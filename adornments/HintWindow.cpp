#include "adornments/HintWindow.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>

namespace {

constexpr int CornerSize = 5;

// A rounded rectangle from (0, 0) to (right, bottom), both exclusive.
QPainterPath RoundedOutline(int right, int bottom) {
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, right, bottom), CornerSize / 2.0, CornerSize / 2.0);
    return path;
}

QPoint KeptOnScreen(QPoint topLeft, const QSize& size) {
    const QScreen* screen = QGuiApplication::screenAt(topLeft);
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return topLeft;
    const QRect area = screen->availableGeometry();
    topLeft.setX(qMax(area.left(), qMin(topLeft.x(), area.right() + 1 - size.width())));
    topLeft.setY(qMax(area.top(), qMin(topLeft.y(), area.bottom() + 1 - size.height())));
    return topLeft;
}

}  // namespace

TCustomHintWindow::TCustomHintWindow(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::ToolTipText));
    setPalette(colours);
}

// Lines break at blanks only. The width of every line is measured, also that
// of a line just begun by a wrap, so that no line is wider than the window; a
// single word wider than HintWrapWidth stays on its own line and widens it.
QRect TCustomHintWindow::CalcHintRect(const QString& text) {
    const QFontMetrics metrics(font());
    const auto width = [&](int from, int to) { return metrics.horizontalAdvance(text.mid(from, to - from + 1)); };
    const int n = static_cast<int>(text.size());
    int lineStart = 0, lastBreak = -1, lines = 1, widest = 0;
    for (int i = 0; i < n; ++i) {
        const bool blank = text[i] == QLatin1Char(' ');
        if (!blank && i != n - 1) continue;
        const int previousBreak = lastBreak;
        lastBreak = blank && i < n - 1 ? i - 1 : i;
        int w = width(lineStart, lastBreak);
        if (w > HintWrapWidth && previousBreak >= lineStart) {
            ++lines;
            lineStart = previousBreak + 2;
            w = width(lineStart, lastBreak);
        }
        widest = qMax(widest, w);
        if (lines == 1) widest = w;  // one line: the width of the whole text
    }
    const QRect rect(0, 0, widest + 10, lines * metrics.height() + 8);
    resize(rect.size());
    setMask(QRegion(RoundedOutline(rect.width(), rect.height()).toFillPolygon().toPolygon()));
    update();
    return rect;
}

void TCustomHintWindow::ActivateHint(const QPoint& topLeft, const QString& text) {
    FText = text;
    move(KeptOnScreen(topLeft, CalcHintRect(text).size()));
    show();
    raise();
    update();
}

void TCustomHintWindow::paintEvent(QPaintEvent*) {
    QPainter canvas(this);
    canvas.setPen(palette().color(QPalette::WindowText));
    canvas.setBrush(palette().color(QPalette::Window));
    // The pen runs along the inside of the outline's exclusive right and bottom edges.
    canvas.drawPath(RoundedOutline(width() - 2 - 1, height() - 6 - 1));
    const QRect textRect = rect().adjusted(4, 2, 0, 0);
    canvas.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, FText);
}
