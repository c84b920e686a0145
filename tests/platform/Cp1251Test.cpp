#include "platform/Cp1251.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Cp1251, EveryByteRoundTripsThroughUtf8) {
    for (int byte = 0; byte < 256; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        // 0x98 is unassigned in the code page: it shows as the replacement character.
        EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(one)), byte == 0x98 ? "?" : one) << byte;
    }
}

TEST(Cp1251, KnownCharacters) {
    const struct {
        const char* Utf8;
        std::string Cp1251;
    } cases[] = {
        {"Тирлан", "\xD2\xE8\xF0\xEB\xE0\xED"},
        {"А", "\xC0"},
        {"я", "\xFF"},
        {"Ё", "\xA8"},
        {"ё", "\xB8"},
        {"€", "\x88"},
        {"№", "\xB9"},
        {"«»", "\xAB\xBB"},
        {"\xC2\xA0", "\xA0"},  // no-break space
        {"abc 1.5", "abc 1.5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToCp1251(c.Utf8), c.Cp1251) << c.Utf8;
        EXPECT_EQ(Cp1251ToUtf8(c.Cp1251), c.Utf8) << c.Utf8;
        EXPECT_EQ(Cp1251(c.Utf8), c.Cp1251) << c.Utf8;
    }
}

TEST(Cp1251, WhatTheCodePageCannotHoldBecomesAQuestionMark) {
    const struct {
        std::string Utf8;
        std::string Cp1251;
    } cases[] = {
        {"中文", "??"},
        {"x\xF0\x9F\x98\x80y", "x?y"},  // a character beyond the basic plane
        {"\xC3\xA9", "?"},              // é is not in the code page
        {"\xFF", "?"},                  // no lead byte
        {"\x80", "?"},                  // a lone continuation byte
        {"\xC3", "?"},                  // truncated at the end
        {"\xE2\x82", "??"},             // truncated three-byte sequence: byte by byte
        {"\xC3(", "?("},                // broken sequence keeps the next character
        {"\xC0\xAF", "?"},              // overlong '/'
        {"\xE0\x80\x80", "?"},          // overlong NUL
        {"\xED\xA0\x80", "?"},          // a surrogate
        {"\xF4\x90\x80\x80", "?"},      // beyond Unicode
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToCp1251(c.Utf8), c.Cp1251);
}

TEST(Cp1251, NulIsAnOrdinaryCharacter) {
    const std::string text("a\0b", 3);
    EXPECT_EQ(Utf8ToCp1251(text), text);
    EXPECT_EQ(Cp1251ToUtf8(text), text);
}

}  // namespace
