#pragma once
// Grid cell text: cut to a number of characters and centred in a box of the
// grid's default cell size placed at the cell's top-left corner (not in the
// cell's own rectangle).

#include <string>

class QPainter;
class QRect;

// `text` is code page 1251; halvings truncate toward zero.
void DrawCentredCellText(QPainter& painter, const std::string& text, const QRect& rect, int maxChars, int boxWidth,
                         int boxHeight);
