#include "adornments/HintWindow.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRegion>
#include <QScreen>

namespace {

// A rounded rectangle from (0, 0) to (right, bottom), both exclusive, with
// corner ellipses 5 pixels wide and high: two pixels cut from the first and
// last rows, one from the second and last but one, alike at all four corners.
// The window's shape and its outline use the same pixels, so the outline shows
// whole at the corners.
QRegion RoundedRegion(int right, int bottom) {
    QRegion region(0, 2, right, qMax(0, bottom - 4));
    region += QRect(1, 1, qMax(0, right - 2), 1);
    region += QRect(1, bottom - 2, qMax(0, right - 2), 1);
    region += QRect(2, 0, qMax(0, right - 4), 1);
    region += QRect(2, bottom - 1, qMax(0, right - 4), 1);
    return region;
}

// The outline: the border pixels of RoundedRegion(right, bottom).
void DrawRoundedOutline(QPainter& canvas, int right, int bottom) {
    const int r = right - 1, b = bottom - 1;
    canvas.drawLine(2, 0, r - 2, 0);
    canvas.drawLine(2, b, r - 2, b);
    canvas.drawLine(0, 2, 0, b - 2);
    canvas.drawLine(r, 2, r, b - 2);
    for (const QPoint corner : {QPoint(1, 1), QPoint(r - 1, 1), QPoint(1, b - 1), QPoint(r - 1, b - 1)})
        canvas.drawPoint(corner);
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
    setMask(RoundedRegion(rect.width(), rect.height()));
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
    // The outline follows the window's shape, so no window colour shows
    // outside it; inside, the fill is the window colour the background already has.
    DrawRoundedOutline(canvas, width(), height());
    // The text sits in the middle of the window, which is 10 pixels wider and
    // 8 higher than the text: 4 pixels clear of the outline at either side, 3
    // above and below. The rectangle reaches the outline on the right, so
    // that rounding in the measured widths cannot wrap a line once more.
    const QRect textRect = rect().adjusted(5, 4, -1, -1);
    canvas.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, FText);
}
