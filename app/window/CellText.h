#pragma once
// Grid cell text: cut to a number of characters and centred in a box of the
// grid's default cell size placed at the cell's top-left corner (not in the
// cell's own rectangle).

#include <functional>
#include <string>

class QPainter;
class QRect;

// `text` is code page 1251; halvings truncate toward zero.
void DrawCentredCellText(QPainter& painter, const std::string& text, const QRect& rect, int maxChars, int boxWidth,
                         int boxHeight);

// What a cell of `maxChars` characters shows of a number: its RealToText form
// cut to `maxChars` while the cut keeps every whole digit (so the value differs
// from the text by less than its last shown digit); otherwise (a value small
// enough for the exponent form, or with more whole digits than the cell holds)
// the exponent form with the most mantissa digits, rounded, for which `fits`
// holds, at least none: "1.9e-16", "-4e-17", "1.2e6". Code page 1251.
std::string CellNumberText(double value, int maxChars, const std::function<bool(const std::string&)>& fits);
