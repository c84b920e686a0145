/*
 * Chooses the text for a number in a narrow cell and paints cell text centred. CellNumberText
 * prefers the plain form and otherwise offers the caller's fits ever shorter exponent forms, so
 * the measuring stays with the caller.
 */
#include "app/window/CellText.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <charconv>

#include "app/window/WidgetText.h"
#include "core/NumberText.h"

namespace {

// The most mantissa digits after the point an exponent form is tried with.
constexpr int kMostMantissaDecimals = 6;

// "1.90e-16" with `decimals` digits after the point, the exponent without "+" or leading zeros.
std::string ExponentText(double value, int decimals) {
    char text[64];
    char* end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, decimals).ptr;
    std::string mantissa(text, end);
    const std::size_t e = mantissa.find('e');
    std::string exponent = mantissa.substr(e + 1);
    mantissa.resize(e);
    const bool negative = exponent[0] == '-';
    exponent.erase(0, exponent.find_first_not_of("+-"));
    // to_chars writes at least two exponent digits, so "05" becomes "5"; the min keeps the last
    // digit, so "00" becomes "0" and not an empty text.
    exponent.erase(0, std::min(exponent.find_first_not_of('0'), exponent.size() - 1));
    return mantissa + (negative ? "e-" : "e") + exponent;
}

}  // namespace

std::string CellNumberText(double value, int maxChars, const std::function<bool(const std::string&)>& fits) {
    const std::string text = RealToText(value);
    const bool exponentForm = text.find('E') != std::string::npos;
    // Cutting a plain form after its point drops only decimals.
    const std::size_t point = text.find('.');
    // point equals the number of characters before the point, sign included. With maxChars 6,
    // "1234.5678" is cut to "1234.5", while "1234567.8" has point 7 and takes the exponent form.
    if (!exponentForm && (point == std::string::npos || point <= static_cast<std::size_t>(maxChars)))
        return text.substr(0, maxChars);
    for (int decimals = kMostMantissaDecimals; decimals > 0; --decimals) {
        const std::string shown = ExponentText(value, decimals);
        if (fits(shown)) return shown;
    }
    // The shortest form is returned without asking fits, so the caller gets a text in every case.
    return ExponentText(value, 0);
}

void DrawCentredCellText(QPainter& painter, const std::string& text, const QRect& rect, int maxChars, int boxWidth,
                         int boxHeight) {
    const QString shown = Cp1251Text(text.substr(0, maxChars));
    const QFontMetrics metrics(painter.font());
    const int textWidth = metrics.horizontalAdvance(shown);
    const int textHeight = metrics.height();
    // A text wider than the box gets a negative offset and overhangs on both sides: box 40 and
    // text 50 give -5.
    const int x = rect.left() + (boxWidth - textWidth) / 2;
    const int y = rect.top() + (boxHeight - textHeight) / 2;
    painter.drawText(QRect(x, y, textWidth, textHeight), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
}
