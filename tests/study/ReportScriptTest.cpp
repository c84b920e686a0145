// The single lines of data.js: string literals, counts and number arrays.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/study/ReportScript.h"
#include "core/Matrix.h"
#include "tests/support/CommaLocale.h"

namespace {

// Text goes in as the value; Line is the whole expected line, with its closing CR LF.
struct TTextCase {
    const char* Text;
    const char* Line;
};

// A backslash followed by a quote becomes two backslashes, then a backslash and a quote. Escaping
// the quotes first and the backslashes in a second pass would double the backslash just added.
TEST(ReportScriptText, EscapesBackslashAndQuoteOnly) {
    const TTextCase cases[] = {
        {"0.2 * X * X + 0.8 * V", "object = \"0.2 * X * X + 0.8 * V\";\r\n"},
        {"", "object = \"\";\r\n"},
        {"a\"b", "object = \"a\\\"b\";\r\n"},
        {"a\\b", "object = \"a\\\\b\";\r\n"},
        {"\\\"", "object = \"\\\\\\\"\";\r\n"},
        {"<b>X</b> & 'Y'", "object = \"<b>X</b> & 'Y'\";\r\n"},
        {"\xC0\xE1\xE2", "object = \"\xC0\xE1\xE2\";\r\n"},  // code page 1251 bytes stay as they are
    };
    for (const auto& c : cases) EXPECT_EQ(ScriptTextLine("object", c.Text), c.Line) << c.Text;
}

// A line break inside a literal would end the script with an error.
TEST(ReportScriptText, ControlCharactersBecomeEscapes) {
    // The escapes have exactly two hexadecimal digits, so the 2 that follows the line feed is not
    // drawn into \x0A.
    EXPECT_EQ(ScriptTextLine("G", "1\r\n2\t"), "G = \"1\\x0D\\x0A2\\x09\";\r\n");
}

TEST(ReportScriptNumber, IntegerLine) {
    EXPECT_EQ(ScriptNumberLine("steps", 8), "steps = 8;\r\n");
    EXPECT_EQ(ScriptNumberLine("iterations", 30000), "iterations = 30000;\r\n");
}

TEST(ReportScriptNumber, FixedSixDecimals) {
    // Large values are written out in full, without an exponent, and negative zero keeps its sign.
    // 0.1234565 looks like a tie, but no double holds it exactly, so the stored value decides the
    // last digit.
    const struct {
        double Value;
        const char* Text;
    } cases[] = {
        {0, "0.000000"},
        {1, "1.000000"},
        {-2.5, "-2.500000"},
        {0.1234565, "0.123456"},
        {0.1234567, "0.123457"},
        {1e-7, "0.000000"},
        {123456789.125, "123456789.125000"},
        {-0.0, "-0.000000"},
        {1e20, "100000000000000000000.000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(ScriptNumber(c.Value), c.Text) << c.Value;
}

TEST(ReportScriptArray, ElementsSeparatedByCommaBlank) {
    TVector v(3, "");
    v.SetElement(0, 0.5);
    v.SetElement(1, -1.25);
    v.SetElement(2, 3);
    EXPECT_EQ(ScriptArrayLine("xmean", &v), "xmean = new Array(0.500000, -1.250000, 3.000000);\r\n");
}

// A null vector gives an empty string, not an empty array, so the name stays undefined in the
// script.
TEST(ReportScriptArray, MissingVectorGivesNoLine) { EXPECT_EQ(ScriptArrayLine("xmean", nullptr), ""); }

TEST(ReportScriptArray, PointUnderCommaLocale) {
    // If the decimal sign followed the locale, 0.25 would come out as 0,250000, which a script
    // reads as two elements. The assertion stops the test where no such locale is in force, since
    // it would then prove nothing.
    TCommaLocale comma;
    ASSERT_TRUE(comma.Active()) << "no comma locale on this machine";
    TVector v(2, "");
    v.SetElement(0, 0.25);
    v.SetElement(1, 1234.5);
    EXPECT_EQ(ScriptArrayLine("deaof", &v), "deaof = new Array(0.250000, 1234.500000);\r\n");
}

}  // namespace
