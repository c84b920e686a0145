#include "plot/NumberLabels.h"

#include <charconv>
#include <cmath>
#include <string>

#include <QLocale>

#include "core/TextHelpers.h"
#include "plot/Texts.h"

namespace {

// Stands for the decimal separator until the text meets the locale, so that
// shortening counts characters without confusing it with the suffix dots.
constexpr char kSeparatorMark = '\x01';

std::string FixedText(double value, int decimals) {
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string text(buffer, result.ptr);
    if (const auto point = text.find('.'); point != std::string::npos) text[point] = kSeparatorMark;
    return text;
}

QString WithLocaleSeparator(const std::string& text) {
    return QString::fromLatin1(text).replace(QChar(kSeparatorMark), QLocale().decimalPoint());
}

}  // namespace

QString GridLabelX(double value) { return WithLocaleSeparator(FixedText(value, 2) + kShortSuffix); }

QString WholeLabelX(double value) {
    if (std::abs(value) >= 1e15 || std::round(value) != value) return GridLabelX(value);
    // Adding zero turns -0 into 0.
    return QString::fromLatin1(FixedText(value + 0.0, 0));
}

QString GridLabelY(double value) {
    return WithLocaleSeparator(ShortenText(FixedText(value, 4) + kShortSuffix, kShortSuffix, kYLabelLength));
}

QString ReadoutText(double x, double y) {
    return WithLocaleSeparator("(" + FixedText(x, 6) + "; " + FixedText(y, 6) + ")  ").left(kReadoutLength);
}
