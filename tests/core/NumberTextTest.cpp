/*
 * Checks the conversions between numbers and text and the tests for whether the number in a text
 * lies in a set. The write and read tables are each run three times, plainly, under a comma locale
 * and inside a trap scope, so neither the locale nor the floating-point settings may change a
 * result. TextToReal gives a number even for a broken text; IsRealInSet with bounds 0 tells
 * whether the syntax was right. The last tests cover how the bounds themselves are written out.
 */
#include "core/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/Exceptions.h"
#include "platform/FloatingPoint.h"
#include "tests/support/CommaLocale.h"

namespace {

struct TWriteCase {
    double X;
    const char* Text;
};

// The plain form has 15 decimals, and negative zero loses its sign. 1234567.89123456692 uses up 18
// significant digits, so its last four decimals are zeros. 4e-16 would round to zero at 15
// decimals and takes the exponent form, where a blank stands in the place of the minus sign.
const TWriteCase kWriteCases[] = {
    {0.1, "0.100000000000000"},
    {-2, "-2.000000000000000"},
    {0, "0.000000000000000"},
    {-0.0, "0.000000000000000"},
    {1.0 / 3, "0.333333333333333"},
    {2.0 / 3, "0.666666666666667"},
    {999.5, "999.500000000000000"},
    // From 1000 on only 18 significant digits, the rest zeros.
    {1234567.891234567, "1234567.891234566920000"},
    {-1234567.891234567, "-1234567.891234566920000"},
    {123456789012345678.0, "123456789012345680.000000000000000"},
    {1e-15, "0.000000000000001"},
    // Too small for 15 decimals: the exponent form.
    {1e-20, " 1.00000000000000E-0020"},
    {-1e-17, "-1.00000000000000E-0017"},
    {1.234567890123456e-300, " 1.23456789012346E-0300"},
    {4e-16, " 4.00000000000000E-0016"},
    // Too large for 18 significant digits in fixed notation.
    {1e18, " 1.00000000000000E+0018"},
    {-2.5e300, "-2.50000000000000E+0300"},
    // Rounded up, the largest doubles would read back beyond the range: cut
    // instead (found by fuzzing: reading the text back overflowed).
    {1.7976931348623157e308, " 1.79769313486231E+0308"},
    {-1.797693134862315e308, "-1.79769313486231E+0308"},
    {1.79769313486231e308, " 1.79769313486231E+0308"},
};

TEST(RealToText, WritesTheSystemsForm) {
    for (const TWriteCase& c : kWriteCases) EXPECT_EQ(RealToText(c.X), c.Text) << c.X;
}

TEST(RealToText, IgnoresACommaLocale) {
    TCommaLocale comma;
    // Stops the test if the comma locale is not in force, since the loop would then pass without
    // having shown anything.
    ASSERT_TRUE(comma.Active());
    for (const TWriteCase& c : kWriteCases) EXPECT_EQ(RealToText(c.X), c.Text) << c.X;
}

TEST(RealToText, SameInsideTheTrapScope) {
    // The scope covers the whole table, so a fault raised on the way to a text would end the test
    // even if the text came out right.
    TFloatingPointTraps traps;
    for (const TWriteCase& c : kWriteCases) EXPECT_EQ(RealToText(c.X), c.Text) << c.X;
}

// Found by fuzzing: classifying a signalling NaN by comparison faulted under the traps.
TEST(RealToText, NonFiniteValuesWithoutAFault) {
    // The scope is entered before the values are converted. Infinities keep their sign, and both
    // kinds of NaN give the same text.
    TFloatingPointTraps traps;
    EXPECT_EQ(RealToText(std::numeric_limits<double>::infinity()), "INF");
    EXPECT_EQ(RealToText(-std::numeric_limits<double>::infinity()), "-INF");
    EXPECT_EQ(RealToText(std::numeric_limits<double>::quiet_NaN()), "NAN");
    EXPECT_EQ(RealToText(std::numeric_limits<double>::signaling_NaN()), "NAN");
}

TEST(RealToText, RoundTripsOnlyWhatFifteenDecimalsHold) {
    EXPECT_EQ(TextToReal(RealToText(0.1)), 0.1);
    EXPECT_EQ(TextToReal(RealToText(1.0 / 3)), 0.333333333333333);
    // With 15 decimals this is written as 0.000000000123457, so only six significant digits come
    // back.
    const double small = 1.23456789e-10;
    EXPECT_EQ(TextToReal(RealToText(small)), 1.23457e-10);
    // The exponent form reads back to 15 significant digits.
    EXPECT_EQ(TextToReal(RealToText(1e-20)), 1e-20);
    EXPECT_EQ(TextToReal(RealToText(-2.5e300)), -2.5e300);
    // Rounding to 15 digits would give 1.79769313486232e308, which is above the largest double;
    // the cut text can be read back without overflowing.
    EXPECT_EQ(TextToReal(RealToText(1.7976931348623157e308)), 1.79769313486231e308);
}

// Value is what TextToReal returns, for a broken text as well; IsReal says whether the whole text
// follows the real syntax.
struct TReadCase {
    const char* Text;
    double Value;
    bool IsReal;
};

// Leading blanks are allowed, trailing ones are not. A text without digits, such as a lone point
// or e5, still counts as the real 0. In a broken text the point is dropped, and so are the sign
// and the exponent: 1.2.3 gives 12, -1,5 gives 1 and 1.5e3x gives 15. Leading zeros in an exponent
// do not matter, and a zero with a huge exponent stays zero.
const TReadCase kReadCases[] = {
    {"1.5", 1.5, true},
    {"-1.5", -1.5, true},
    {"+2", 2, true},
    {"   3.25", 3.25, true},
    {".", 0, true},
    {"-.5", -0.5, true},
    {"5.", 5, true},
    {"1e3", 1000, true},
    {"1.5E-3", 0.0015, true},
    {"2e+2", 200, true},
    {"0.1", 0.1, true},
    {"1e-999", 0, true},
    {"e5", 0, true},
    {"1e0000000000000000000002", 100, true},
    {"0e99999999999", 0, true},
    {"0.001e3", 1, true},
    // Where the syntax breaks: the digits so far as one whole number.
    {"1.2.3", 12, false},
    {"-1,5", 1, false},
    {"0,25", 0, false},
    {"1.5 ", 15, false},
    {"1e", 1, false},
    {"1e+", 1, false},
    {"1.5e3x", 15, false},
    {"- 5", 0, false},
    {"12\t", 12, false},
    {"", 0, false},
    {"   ", 0, false},
    {"-", 0, false},
    {"+", 0, false},
    {"abc", 0, false},
    {"\xC0", 0, false},
};

TEST(TextToReal, ReadsTheRealSyntax) {
    for (const TReadCase& c : kReadCases) {
        EXPECT_EQ(TextToReal(c.Text), c.Value) << c.Text;
        // Bounds 0 set no limit on either side, so the answer depends on the syntax alone.
        EXPECT_EQ(IsRealInSet(c.Text, 0, 0, 0), c.IsReal) << c.Text;
    }
}

TEST(TextToReal, IgnoresACommaLocale) {
    TCommaLocale comma;
    ASSERT_TRUE(comma.Active());
    for (const TReadCase& c : kReadCases) EXPECT_EQ(TextToReal(c.Text), c.Value) << c.Text;
}

TEST(TextToReal, SameInsideTheTrapScope) {
    TFloatingPointTraps traps;
    for (const TReadCase& c : kReadCases) EXPECT_EQ(TextToReal(c.Text), c.Value) << c.Text;
}

TEST(TextToReal, NulBreaksTheSyntax) {
    // The literal is split because the 5 would otherwise become part of the octal escape. The
    // length 4 is given so that the string does not end at the NUL.
    const std::string text(
        "12\0"
        "5",
        4);
    EXPECT_EQ(TextToReal(text), 12);
    EXPECT_FALSE(IsRealInSet(text, 0, 0, 0));
}

TEST(TextToReal, ReadsOnlyTheFirst255Characters) {
    // One digit and 254 zeros fill the 255 characters exactly. Whatever follows is ignored, so the
    // appended digits do not raise the value and the appended x does not break the syntax.
    std::string text = "1" + std::string(254, '0');
    EXPECT_EQ(TextToReal(text), 1e254);
    EXPECT_EQ(TextToReal(text + "999"), 1e254);
    EXPECT_TRUE(IsRealInSet(text + "x", 0, 0, 0));
}

// What counts is the value and not the exponent as written: 0.001e312 is 1e309 and overflows.
TEST(TextToReal, BeyondTheDoubleRangeOverflows) {
    for (const char* text : {"1e999", "-1e999", "1.8e308", "1e100000000000", "0.001e312"}) {
        EXPECT_THROW(TextToReal(text), EOverflow) << text;
        EXPECT_THROW(IsRealInSet(text, 0, 0, 0), EOverflow) << text;
        // Declared after the first two checks, so those run with the default settings and only the
        // last one of each pass runs inside the trap scope.
        TFloatingPointTraps traps;
        EXPECT_THROW(TextToReal(text), EOverflow) << text;
    }
    EXPECT_EQ(TextToReal("1.7976931348623157e308"), 1.7976931348623157e308);
    // A broken text never overflows: it is read as its digits.
    EXPECT_EQ(TextToReal("1e999x"), 1);
}

// Underflow is no fault, not even inside the trap scope. The comparison with 0 accepts a negative
// zero as well.
TEST(TextToReal, TinyValuesBecomeSubnormalOrZero) {
    EXPECT_EQ(TextToReal("1e-310"), 1e-310);
    EXPECT_EQ(TextToReal("-1e-400"), 0);
    TFloatingPointTraps traps;
    EXPECT_EQ(TextToReal("1e-400"), 0);
}

struct TIntegerCase {
    const char* Text;
    bool Valid;
    int32_t Value;
};

// Hexadecimal digits may follow $, x or 0x and fill 32 bits, so $FFFFFFFF is -1, while $100000000
// needs a 33rd bit and is refused. Leading zeros do not count towards that limit. Decimal numbers
// must fit the signed range, and a trailing blank makes either form invalid.
const TIntegerCase kIntegerCases[] = {
    {"10", true, 10},
    {"  -7", true, -7},
    {"+7", true, 7},
    {"0010", true, 10},
    {"2147483647", true, 2147483647},
    {"-2147483648", true, INT32_MIN},
    {"$10", true, 16},
    {"x1f", true, 31},
    {"X1F", true, 31},
    {"0x10", true, 16},
    {"0XfF", true, 255},
    {"$FFFFFFFF", true, -1},
    {"-$10", true, -16},
    {"$000000001", true, 1},
    {"$7fffffff", true, 2147483647},
    {"2147483648", false, 0},
    {"-2147483649", false, 0},
    {"99999999999999999999", false, 0},
    {"$100000000", false, 0},
    {"$", false, 0},
    {"0x", false, 0},
    {"$G", false, 0},
    {"1e3", false, 0},
    {"1.0", false, 0},
    {"10 ", false, 0},
    {"- 1", false, 0},
    {"", false, 0},
    {"  ", false, 0},
    {"-", false, 0},
    {"00x10", false, 0},
};

TEST(TextToInteger, ReadsTheIntegerSyntax) {
    for (const TIntegerCase& c : kIntegerCases) {
        // The start value shows that a refused text leaves the destination untouched.
        int32_t value = 12345;
        EXPECT_EQ(TextToInteger(c.Text, value), c.Valid) << c.Text;
        EXPECT_EQ(value, c.Valid ? c.Value : 12345) << c.Text;
    }
}

TEST(TextToInteger, NulAndLongTextsAreNoIntegers) {
    int32_t value = 0;
    EXPECT_FALSE(TextToInteger(std::string("1\0", 2), value));
    // Read as its first 255 characters: blanks only.
    EXPECT_FALSE(TextToInteger(std::string(255, ' ') + "5", value));
    // 254 blanks and the digit make 255 characters, so the digit is just within the part that is
    // read.
    EXPECT_TRUE(TextToInteger(std::string(254, ' ') + "5", value));
    EXPECT_EQ(value, 5);
}

struct TIntegerSetCase {
    const char* Text;
    int32_t L, H;
    SetBounds Bounds;
    bool InSet;
};

// The bounds are a bit mask: 8 means there is a lower limit, 4 that it belongs to the set, 2 that
// there is an upper limit and 1 that it belongs to the set. So 15 is [2,100], 10 is (2,100), and
// with 3 the lower number is ignored, which lets -5 pass. With bounds 0 the text must still be an
// integer, so 1e3 fails.
const TIntegerSetCase kIntegerSetCases[] = {
    {"10", 2, 100, 15, true},   {"2", 2, 100, 15, true},        {"100", 2, 100, 15, true},  {"1", 2, 100, 15, false},
    {"101", 2, 100, 15, false}, {"2", 2, 100, 10, false},       {"100", 2, 100, 10, false}, {"3", 2, 100, 10, true},
    {"$10", 2, 100, 15, true},  {"1e3", 0, 0, 0, false},        {"-5", 2, 100, 3, true},    {"500", 2, 100, 12, true},
    {"1", 2, 100, 12, false},   {"-2147483648", 0, 0, 0, true},
};

TEST(IsIntegerInSet, TestsValueAndBounds) {
    for (const TIntegerSetCase& c : kIntegerSetCases)
        EXPECT_EQ(IsIntegerInSet(c.Text, c.L, c.H, c.Bounds), c.InSet) << c.Text << " " << int(c.Bounds);
}

// The bounds stand before the limits, in the argument order of IsRealInSet; IsIntegerInSet takes
// them last.
struct TRealSetCase {
    const char* Text;
    SetBounds Bounds;
    double L, H;
    bool InSet;
};

// The mask works as it does for integers: 11 leaves out the lower limit, 14 the upper one. With 12
// the upper number is not used, so 1e300 passes although H is 0. The comparison has no tolerance,
// and 2.0000001 is outside a set that ends at 2.
const TRealSetCase kRealSetCases[] = {
    {"1.5", 0, 0, 0, true},    {"1,5", 0, 0, 0, false},     {" 1.5", 0, 0, 0, true},
    {"1.5 ", 0, 0, 0, false},  {".", 0, 0, 0, true},        {"", 0, 0, 0, false},
    {"1e-999", 0, 0, 0, true}, {"0.5", 15, 0.5, 2, true},   {"0.5", 11, 0.5, 2, false},
    {"2", 15, 0.5, 2, true},   {"2", 14, 0.5, 2, false},    {"2.0000001", 15, 0.5, 2, false},
    {"-1e300", 2, 0, 2, true}, {"0.49", 12, 0.5, 0, false}, {"1e300", 12, 0.5, 0, true},
};

TEST(IsRealInSet, TestsValueAndBounds) {
    for (const TRealSetCase& c : kRealSetCases)
        EXPECT_EQ(IsRealInSet(c.Text, c.Bounds, c.L, c.H), c.InSet) << c.Text << " " << int(c.Bounds);
}

TEST(IsRealInSet, OverflowIsAFailureNotAnAnswer) { EXPECT_THROW(IsRealInSet("1e999", 0, 0, 0), EOverflow); }

struct TBoundCase {
    double V;
    const char* Text;
};

// Whole numbers are written plainly up to a magnitude of 4294967295, which is 2 to the 32nd less
// 1; the next one, 4294967296, already gets two decimals. Negative zero is written without its
// sign.
TEST(BoundText, IntegersPlainOthersWithTwoDecimals) {
    const TBoundCase cases[] = {
        {2, "2"},
        {-7, "-7"},
        {0, "0"},
        {-0.0, "0"},
        {0.5, "0.50"},
        {-1.25, "-1.25"},
        {4294967295.0, "4294967295"},
        {-4294967295.0, "-4294967295"},
        {4294967296.0, "4294967296.00"},
        {1e20, "100000000000000000000.00"},
    };
    TCommaLocale comma;
    for (const TBoundCase& c : cases) EXPECT_EQ(BoundText(c.V), c.Text) << c.V;
}

struct TSetCase {
    double L, H;
    SetBounds Bounds;
    const char* Text;
};

// The pieces are the opening bracket, the lower limit, the comma, the upper limit and the closing
// bracket. A missing limit becomes two dots beside a round bracket, whatever number was passed: 7
// and 9 with bounds 0 give (..,..).
TEST(SetText, JoinsTheFivePieces) {
    const TSetCase cases[] = {
        {2, 100, 15, "[2,100]"},  {0, 0, 12, "[0,..)"},          {7, 9, 0, "(..,..)"},
        {0.5, 2, 15, "[0.50,2]"}, {10, 30000, 10, "(10,30000)"}, {0, 5, 3, "(..,5]"},
    };
    TCommaLocale comma;
    for (const TSetCase& c : cases) EXPECT_EQ(SetText(c.L, c.H, c.Bounds), c.Text);
}

}  // namespace
