/*
 * Runs the text helpers over tables of inputs and expected results. Cyrillic text passes through
 * Cp1251 first, so each letter is one byte and lengths count letters. Cp1251ToUtf8 turns text back
 * only to make a failure message readable.
 */
#include "core/TextHelpers.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Cp1251.h"
#include "platform/Exceptions.h"

namespace {

// Names the Latin rule accepts pass the Cyrillic rule too, which adds bytes C0 to FF. In code page
// 1251 ё is B8 and Ё is A8, outside that range, so both are refused.
struct TIdentifierCase {
    std::string Text;
    bool Latin;
    bool Cyrillic;
};

TEST(Identifiers, LatinAndCyrillicRules) {
    const TIdentifierCase cases[] = {
        {"_", true, true},
        {"a1", true, true},
        {"Alpha_2", true, true},
        {"", false, false},
        {"1a", false, false},
        {"a-b", false, false},
        {"a b", false, false},
        {Cp1251("Шаг"), false, true},
        {Cp1251("Шаг_1"), false, true},
        {Cp1251("1шаг"), false, false},
        {Cp1251("ёж"), false, false},
        {Cp1251("жё"), false, false},
        {Cp1251("Ё"), false, false},
        {Cp1251("aЯ"), false, true},
        {std::string("\xC0", 1), false, true},  // 'А', the first Cyrillic letter
        {std::string("\xFF", 1), false, true},  // 'я', the last
        {std::string("\xBF", 1), false, false},
        {std::string("a\0b", 3), false, false},
    };
    for (const TIdentifierCase& c : cases) {
        EXPECT_EQ(IsIdentifier(c.Text), c.Latin) << Cp1251ToUtf8(c.Text);
        EXPECT_EQ(IsCyrillicIdentifier(c.Text), c.Cyrillic) << Cp1251ToUtf8(c.Text);
    }
}

TEST(ReplaceChar, ReplacesEveryOccurrenceAndKeepsTheArgument) {
    const std::string text = "0,25,5";
    EXPECT_EQ(ReplaceChar(text, ',', '.'), "0.25.5");
    EXPECT_EQ(text, "0,25,5");
    EXPECT_EQ(ReplaceChar("125", ',', '.'), "125");
    EXPECT_EQ(ReplaceChar(std::string("a\0a", 3), '\0', 'b'), "aba");
    EXPECT_EQ(ReplaceChar("", ',', '.'), "");
}

TEST(SyntaxErrorPosition, ReadsTheNumberInTheFirstBrackets) {
    // The dollar sign marks a hexadecimal number, so $10 reads as 16, and the later (5) is
    // ignored. A space may precede the digits but not follow them.
    const struct {
        std::string Message;
        int32_t Position;
    } cases[] = {
        {Cp1251("Синтаксическая ошибка (12)."), 12},
        {Cp1251("Синтаксическая ошибка (7)."), 7},
        {"(0)", 0},
        {"( 3)", 3},
        {"($10) (5)", 16},
    };
    for (const auto& c : cases) EXPECT_EQ(SyntaxErrorPosition(c.Message), c.Position) << Cp1251ToUtf8(c.Message);
}

TEST(SyntaxErrorPosition, NoWholeNumberIsAConversionError) {
    // In ") (3)" the first closing bracket comes before the opening one, which fails although a
    // complete pair follows.
    for (const char* message : {"no brackets", "()", "(x)", ") (3)", "(3", "3)", "(1.5)", "(3 )"})
        EXPECT_THROW(SyntaxErrorPosition(message), EConvertError) << message;
    try {
        SyntaxErrorPosition("(abc)");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_NE(e.Message().find("'abc'"), std::string::npos);
    }
}

TEST(ShortenText, CutsOnlyLongerTexts) {
    // MaxLength leaves out the suffix: nine letters cut to 7 plus two dots are nine characters
    // again. A negative limit cuts like 0.
    const struct {
        std::string Text;
        int MaxLength;
        std::string Result;
    } cases[] = {
        {Cp1251("Дисперсия"), 7, Cp1251("Дисперс..")},
        {"abcdefg", 7, "abcdefg"},
        {"abc", 7, "abc"},
        {"abc", 0, ".."},
        {"", 0, ""},
        {"abc", -1, ".."},
    };
    for (const auto& c : cases) EXPECT_EQ(ShortenText(c.Text, "..", c.MaxLength), c.Result) << c.Text;
}

}  // namespace
