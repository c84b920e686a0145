#pragma once
// A text taken as a number only when the whole of it is one: no blanks, no
// "+", nothing after the digits (std::from_chars), and in the type's range.

#include <charconv>
#include <string>

template <typename Number>
bool ReadWhole(const std::string& text, Number& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}
