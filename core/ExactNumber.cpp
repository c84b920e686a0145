/*
 * Formats through locale-free to_chars into 64 bytes, ample for 17 digits, sign and exponent.
 */
#include "core/ExactNumber.h"

#include <charconv>

std::string ExactNumberText(double x) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 17);
    return std::string(buffer, result.ptr);
}
