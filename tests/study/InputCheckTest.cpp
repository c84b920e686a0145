/*
 * Runs the input field checks on single texts and compares the outcome with the exact warning, or
 * with none. Texts, the field's name and warnings are in code page 1251 inside the program, so the
 * UTF-8 literals are converted on the way in and the warnings on the way back.
 */
#include "app/study/InputCheck.h"

#include <gtest/gtest.h>

#include "platform/Cp1251.h"

namespace {

// The field checks of the window, by kind: passing texts give nothing, failing
// ones the window's warning.
TEST(InputCheckTest, FieldChecksAndTheirWarnings) {
    const std::string steps = Cp1251("число шагов");
    struct TCase {
        const char* Text;
        int Kind;
        // For integers the warning shows the bounds after rounding: 2.6 becomes 3 and refuses "2",
        // while 2.5 becomes 2 and lets it pass. An upper bound of 1e12 becomes 2147483647.
        double Low, High;
        // With 0 the numbers in Low and High do not count: "-3e9" passes although both are 0, and
        // the warning shows (..,..).
        SetBounds Bounds;
        const char* Warning;  // nullptr: passes
    } cases[] = {
        {"2", ckInteger, 2, 100, 15, nullptr},
        {"100", ckInteger, 2, 100, 15, nullptr},
        {"$10", ckInteger, 2, 100, 15, nullptr},
        {"1", ckInteger, 2, 100, 15, "Целочисленное поле [число шагов]\nдолжно принадлежать множеству [2,100]."},
        {"101", ckInteger, 2, 100, 15, "Целочисленное поле [число шагов]\nдолжно принадлежать множеству [2,100]."},
        {"", ckInteger, 2, 8, 15, "Целочисленное поле [число шагов]\nдолжно принадлежать множеству [2,8]."},
        {"2.0", ckInteger, 2, 100, 15, "Целочисленное поле [число шагов]\nдолжно принадлежать множеству [2,100]."},
        // Integer bounds are rounded to the nearest, ties to even, and kept within 32 bits.
        {"2", ckInteger, 2.6, 1e12, 15,
         "Целочисленное поле [число шагов]\nдолжно принадлежать множеству [3,2147483647]."},
        {"2", ckInteger, 2.5, 1e12, 15, nullptr},
        {"-5", ckInteger, -1e12, 8, 15, nullptr},
        {"-3e9", ckReal, 0, 0, 0, nullptr},
        {"1,5", ckReal, 0, 0, 0, "Вещественное поле [число шагов]\n должно принадлежать множеству (..,..)."},
        {"1e999", ckReal, 0, 0, 0, "Вещественное поле [число шагов]\n должно принадлежать множеству (..,..)."},
        {"0.7", ckReal, 0.5, 2, 15, nullptr},
        {"3", ckReal, 0.5, 2, 15, "Вещественное поле [число шагов]\n должно принадлежать множеству [0.50,2]."},
        {"Альфа_1", ckIdentifier, 0, 0, 0, nullptr},
        {"1abc", ckIdentifier, 0, 0, 0, "Ошибочное имя идентификатора [число шагов]."},
        {"x", ckText, 0, 0, 0, nullptr},
        {"", ckText, 0, 0, 0, "Строковое поле [число шагов] пусто."},
        {"", 7, 0, 0, 0, nullptr},
    };
    for (const TCase& c : cases) {
        const auto warning = CheckFieldText(Cp1251(c.Text), steps, c.Kind, c.Low, c.High, c.Bounds);
        // value_or keeps a check that wrongly passed from reading an empty optional; the
        // comparison then fails and shows "<passed>".
        if (c.Warning)
            EXPECT_EQ(Cp1251ToUtf8(warning.value_or("<passed>")), c.Warning) << c.Text;
        else
            EXPECT_FALSE(warning.has_value()) << c.Text << ": " << Cp1251ToUtf8(*warning);
    }
}

// The bounds 2..10 tell the two readings apart: the cut text gives 5 and passes, the whole one
// would give 50 and a warning.
TEST(InputCheckTest, NumberTextsAreCutTo255Characters) {
    // 254 blanks, then "50": the "0" is the 256th character and is not read.
    EXPECT_FALSE(CheckIntegerField(std::string(254, ' ') + "50", "n", 2, 10, 15).has_value());
}

}  // namespace
