/*
 * Converts numbers to text and back, and tests typed numbers against bounds. Writing picks fixed
 * or exponent notation over ToChars; reading goes through ScanReal, which collects digits, decimal
 * places and exponent and leaves the arithmetic to Compose. The two halves meet in RealToText,
 * which reads its own fixed text back to see whether anything but zero survived. No state is kept
 * between calls.
 */
#include "core/NumberText.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

#include "platform/Exceptions.h"

namespace {

constexpr std::size_t kMaxText = 255;
constexpr int kFixedDecimals = 15;
constexpr int kSignificantDigits = 18;
// Beyond this an exponent only decides between overflow and zero.
constexpr int kExponentCap = 100000;
constexpr uint64_t kExponentBits = 0x7FF0000000000000u;
constexpr uint64_t kMantissaBits = 0x000FFFFFFFFFFFFFu;

std::string_view Cut(const std::string& text) { return {text.data(), std::min(text.size(), kMaxText)}; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::size_t SkipBlanks(std::string_view s, std::size_t i) {
    while (i < s.size() && s[i] == ' ') ++i;
    return i;
}

// --- writing -------------------------------------------------------------

std::string ToChars(double x, std::chars_format format, int precision) {
    // The longest fixed text is a sign, 309 integer digits, the point and 15 decimals, 326
    // characters in all, so no double overruns the buffer.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, x, format, precision);
    return {buffer, result.ptr};
}

bool BeyondTheDoubleRange(const std::string& number) {
    double value = 0.0;
    return std::from_chars(number.data(), number.data() + number.size(), value).ec == std::errc::result_out_of_range;
}

// A blank or "-", one digit, ".", 14 digits, "E", the exponent's sign and 4 digits.
std::string ExponentForm(double x) {
    std::string s = ToChars(std::fabs(x), std::chars_format::scientific, 14);  // d.ddddddddddddddde±NN
    // Next to the largest double, rounding up would give a text that cannot be
    // read back: cut the 15 digits instead.
    if (BeyondTheDoubleRange(s)) {
        // The largest double rounds to 1.79769313486232e+308, which is out of range; the first 16
        // characters of the longer form give 1.79769313486231 instead.
        const std::string longer = ToChars(std::fabs(x), std::chars_format::scientific, 20);
        s = longer.substr(0, 16) + longer.substr(longer.find('e'));
    }
    const std::size_t e = s.find('e');
    const int exponent = std::stoi(s.substr(e + 1));
    std::string digits = std::to_string(std::abs(exponent));
    digits.insert(0, 4 - digits.size(), '0');
    return (x < 0 ? "-" : " ") + s.substr(0, e) + "E" + (exponent < 0 ? "-" : "+") + digits;
}

// 15 decimals, the digits rounded once at whichever comes first: the 15th
// decimal or the 18th significant digit (from 1000 upward).
std::string FixedForm(double x) {
    // Under 1000 there are at most 3 integer digits, so 15 decimals stay within 18 significant
    // digits.
    if (std::fabs(x) < 1000) return ToChars(x, std::chars_format::fixed, kFixedDecimals);
    const std::string s = ToChars(std::fabs(x), std::chars_format::scientific, kSignificantDigits - 1);
    const std::size_t e = s.find('e');
    const int integerDigits = std::stoi(s.substr(e + 1)) + 1;
    std::string digits = s.substr(0, 1) + s.substr(2, e - 2);
    // 1234.5 gives 18 digits and integerDigits 4; padding to 19 leaves a full 15 decimals after
    // the cut, 1234.500000000000000.
    digits.resize(std::max<std::size_t>(digits.size(), integerDigits + kFixedDecimals), '0');
    return (x < 0 ? "-" : "") + digits.substr(0, integerDigits) + "." + digits.substr(integerDigits, kFixedDecimals);
}

// --- reading -------------------------------------------------------------

struct TRealScan {
    bool IsReal;
    double Value;
};

// The digits as one whole number, times 10^scale; beyond the double range is
// EOverflow, below it 0.
double Compose(std::string_view digits, int scale) {
    // Leading zeros must go because the digit count below decides between overflow and zero; no
    // digits or only zeros give 0 whatever the scale.
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string_view::npos) return 0.0;
    digits.remove_prefix(first);
    const std::string number = std::string(digits) + "e" + std::to_string(scale);
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars reports both ends of the range alike. As the first digit is nonzero, digit
        // count plus scale tells them apart: 1e400 gives 401 and throws, 1e-400 gives -399 and
        // becomes 0.
        if (static_cast<long>(digits.size()) + scale > 0) throw EOverflow(OverflowText());
        return 0.0;
    }
    return value;
}

TRealScan ScanReal(const std::string& text) {
    const std::string_view s = Cut(text);
    std::size_t i = SkipBlanks(s, 0);
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (i == s.size()) return {false, 0.0};  // empty, blanks only or a lone sign

    std::string digits;
    int fractionDigits = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        if (IsDigit(s[i])) {
            digits += s[i];
            if (point) ++fractionDigits;
        } else if (s[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // Sign, point and exponent are dropped here: "-1.5x" yields 15 and does not count as a real.
    const auto broken = [&digits] { return TRealScan{false, Compose(digits, 0)}; };

    int exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) negativeExponent = s[i++] == '-';
        if (i == s.size() || !IsDigit(s[i])) return broken();
        // Capping at every digit keeps a long exponent from overflowing int; at most 255
        // characters of digits cannot bring 100000 back into range.
        for (; i < s.size() && IsDigit(s[i]); ++i) exponent = std::min(exponent * 10 + (s[i] - '0'), kExponentCap);
        if (negativeExponent) exponent = -exponent;
    }
    if (i != s.size()) return broken();

    // "12.50e3" has digits 1250 and scale 3 - 2 = 1, hence 12500.
    const double value = Compose(digits, exponent - fractionDigits);
    return {true, negative ? -value : value};
}

// A closed flag has an effect only together with the given flag of its side; without that, the
// bound's value is not looked at.
template <class T>
bool InSet(T value, T L, T H, SetBounds bounds) {
    if (bounds & bfLowerGiven) {
        if (value < L || (value == L && !(bounds & bfLowerClosed))) return false;
    }
    if (bounds & bfUpperGiven) {
        if (value > H || (value == H && !(bounds & bfUpperClosed))) return false;
    }
    return true;
}

}  // namespace

std::string RealToText(double x) {
    // Told apart by their bits: even comparing a signalling NaN faults under the traps.
    const auto bits = std::bit_cast<uint64_t>(x);
    // All exponent bits set means infinity or NaN, and a nonzero mantissa tells NaN apart; its
    // sign is not shown.
    if ((bits & kExponentBits) == kExponentBits) return (bits & kMantissaBits) ? "NAN" : (bits >> 63) ? "-INF" : "INF";
    if (x == 0) return FixedForm(0.0);  // no sign for -0
    if (std::fabs(x) >= 1e18) return ExponentForm(x);
    std::string text = FixedForm(x);
    // 4e-16 prints as zeros only and reads back as 0, so it takes the exponent form; 6e-16 rounds
    // up to a last digit 1 and stays fixed.
    if (TextToReal(text) == 0) return ExponentForm(x);
    return text;
}

double TextToReal(const std::string& text) { return ScanReal(text).Value; }

bool TextToInteger(const std::string& text, int32_t& value) {
    const std::string_view s = Cut(text);
    std::size_t i = SkipBlanks(s, 0);
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (i == s.size()) return false;

    uint32_t magnitude = 0;
    const bool hex = s[i] == '$' || s[i] == 'x' || s[i] == 'X';
    const bool hex0 = s[i] == '0' && i + 1 < s.size() && (s[i + 1] == 'x' || s[i + 1] == 'X');
    if (hex || hex0) {
        i += hex ? 1 : 2;
        if (i == s.size()) return false;
        int significant = 0;
        for (; i < s.size(); ++i) {
            const int digit = HexDigit(s[i]);
            if (digit < 0) return false;
            // Leading zeros are free: $00000000FF is accepted, while a ninth significant digit
            // would not fit 32 bits.
            if (magnitude != 0 || digit != 0) ++significant;
            if (significant > 8) return false;
            magnitude = magnitude << 4 | static_cast<uint32_t>(digit);
        }
    } else {
        // The negative side reaches one further, to -2147483648. Testing after every digit also
        // keeps the 64-bit accumulator from overflowing.
        const uint64_t limit = negative ? 2147483648u : 2147483647u;
        uint64_t decimal = 0;
        for (; i < s.size(); ++i) {
            if (!IsDigit(s[i])) return false;
            decimal = decimal * 10 + static_cast<uint64_t>(s[i] - '0');
            if (decimal > limit) return false;
        }
        magnitude = static_cast<uint32_t>(decimal);
    }
    // Unsigned negation wraps, so 2147483648 with a minus becomes the lowest int32_t; hexadecimal
    // is taken as a bit pattern, $FFFFFFFF giving -1.
    value = static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
    return true;
}

bool IsIntegerInSet(const std::string& text, int32_t L, int32_t H, SetBounds bounds) {
    int32_t value = 0;
    return TextToInteger(text, value) && InSet(value, L, H, bounds);
}

// The flags come before L and H here, unlike in IsIntegerInSet.
bool IsRealInSet(const std::string& text, SetBounds bounds, double L, double H) {
    const TRealScan scan = ScanReal(text);
    return scan.IsReal && InSet(scan.Value, L, H, bounds);
}

std::string BoundText(double v) {
    // The magnitude test keeps the cast to int64_t in range; 100.0 shows as 100 and 2.5 as 2.50.
    if (std::isfinite(v) && std::trunc(v) == v && std::fabs(v) < 4294967296.0)
        return std::to_string(static_cast<int64_t>(v));
    return ToChars(v, std::chars_format::fixed, 2);
}

std::string SetText(double L, double H, SetBounds bounds) {
    std::string text = (bounds & bfLowerClosed) ? "[" : "(";
    text += (bounds & bfLowerGiven) ? BoundText(L) : "..";
    text += ",";
    text += (bounds & bfUpperGiven) ? BoundText(H) : "..";
    text += (bounds & bfUpperClosed) ? "]" : ")";
    return text;
}
