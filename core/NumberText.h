#pragma once
// The system's own text form of numbers: always "." as decimal separator,
// whatever the locale, and the set tests of the input checks.
// Texts longer than 255 characters are read as their first 255.

#include <cstdint>
#include <string>

// A set of numbers between a lower bound L and an upper bound H. Without a
// "given" flag the set is unbounded on that side; a "closed" flag says the
// bound belongs to the set.
enum : uint8_t { bfUpperClosed = 1, bfUpperGiven = 2, bfLowerClosed = 4, bfLowerGiven = 8 };
using SetBounds = uint8_t;

// Fixed notation with 15 decimals (at most 18 significant digits); values too
// small for that, and from 10^18 upward, in the 23-character exponent form.
std::string RealToText(double x);

// Never reports a syntax error: where the text breaks the real syntax the
// digits read so far count as one whole number. EOverflow beyond the double range.
double TextToReal(const std::string& text);

// The integer syntax: leading blanks, a sign, decimal digits within 32 bits or
// a hexadecimal pattern after "$", "x", "X", "0x", "0X"; nothing after it.
bool TextToInteger(const std::string& text, int32_t& value);

bool IsIntegerInSet(const std::string& text, int32_t L, int32_t H, SetBounds bounds);
// EOverflow when the text is a real beyond the double range.
bool IsRealInSet(const std::string& text, SetBounds bounds, double L, double H);

std::string BoundText(double v);
// For instance "[2,100]", "[0,..)" or "(..,..)".
std::string SetText(double L, double H, SetBounds bounds);
