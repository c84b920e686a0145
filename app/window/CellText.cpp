/*
 * Cuts and centres a cell's text, measuring it in the painter's current font, which must therefore
 * be set before the call.
 */
#include "app/window/CellText.h"

#include <QFontMetrics>
#include <QPainter>

#include "app/window/WidgetText.h"

void DrawCentredCellText(QPainter& painter, const std::string& text, const QRect& rect, int maxChars, int boxWidth,
                         int boxHeight) {
    const QString shown = Cp1251Text(text.substr(0, maxChars));
    const QFontMetrics metrics(painter.font());
    const int textWidth = metrics.horizontalAdvance(shown);
    const int textHeight = metrics.height();
    // A box of 64 and a text of 41 give 23 / 2 = 11; a text of 69 gives -5 / 2 = -2 and starts
    // left of the cell.
    const int x = rect.left() + (boxWidth - textWidth) / 2;
    const int y = rect.top() + (boxHeight - textHeight) / 2;
    painter.drawText(QRect(x, y, textWidth, textHeight), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
}
