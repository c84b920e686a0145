#pragma once
// Reads a number the program wrote in its exact form ("." and up to 17
// digits) back to its double; a text that is no whole number fails the test.

#include <gtest/gtest.h>

#include <charconv>
#include <string>

inline double ReadExactNumber(const std::string& text) {
    double x = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), x);
    EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << "not a number: «" << text << "»";
    return x;
}
