/*
 * Checks powers, logarithms, the integer minimum and maximum and matrix subtraction against known
 * results. A floating-point row names either a value or a fault, and ExpectInBothModes runs its
 * computation twice, first without and then with a TFloatingPointTraps object alive, so both runs
 * must give the same value or the same exception class. The matrix tests fill their operands with
 * rising sequences, which makes each expected element easy to work out, and they own the matrix
 * that MatrixSubtract returns.
 */
#include "core/MathFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/Cp1251.h"
#include "platform/Exceptions.h"
#include "platform/FloatingPoint.h"

namespace {

// The outcome a table row expects. For ftNone the row's Expected value is compared; for the other
// three only the exception class counts and Expected is ignored.
enum class TFault { ftNone, ftInvalidOp, ftZeroDivide, ftOverflow };

// Runs the computation with the default masked settings and inside a trap
// scope: the outcome must be the same.
template <class Compute>
void ExpectInBothModes(Compute compute, TFault fault, double expected, const char* what) {
    for (bool trapping : {false, true}) {
        // A null pointer leaves the settings as they are. Otherwise the object lives to the end of
        // this pass, so the computation below runs inside its scope.
        std::unique_ptr<TFloatingPointTraps> traps(trapping ? new TFloatingPointTraps : nullptr);
        SCOPED_TRACE(std::string(what) + (trapping ? " trapping" : " masked"));
        switch (fault) {
            case TFault::ftNone: EXPECT_EQ(compute(), expected); break;
            case TFault::ftInvalidOp: EXPECT_THROW(compute(), EInvalidOp); break;
            case TFault::ftZeroDivide: EXPECT_THROW(compute(), EZeroDivide); break;
            case TFault::ftOverflow: EXPECT_THROW(compute(), EOverflow); break;
        }
    }
}

// The operands in call order: base and exponent for Power, argument and base for Logarithm,
// minuend and subtrahend for the matrix elements.
struct TBinaryCase {
    double X, Y;
    TFault Fault;
    double Expected;
};

// Zero to a negative power gives the large finite value 8.5e307 and no fault. A result too small
// for a double becomes 0 silently, while 2 to the -1074 is still held as a subnormal. A negative
// base is invalid even for the whole exponent 2; only the exponent 0 gives 1 for it.
TEST(Power, CasesAndFaults) {
    // clang-format off
    const TBinaryCase cases[] = {
        {0, 0, TFault::ftNone, 1},         {5, 0, TFault::ftNone, 1},          {-3, 0, TFault::ftNone, 1},
        {0, 2, TFault::ftNone, 0},         {0, -1, TFault::ftNone, 8.5e307},   {2, 10, TFault::ftNone, 1024},
        {4, 0.5, TFault::ftNone, 2},       {1, 1e308, TFault::ftNone, 1},      {10, -400, TFault::ftNone, 0},
        {2, -1074, TFault::ftNone, 4.9406564584124654e-324},
        {-2, 2, TFault::ftInvalidOp, 0},   {-8, 1.0 / 3, TFault::ftInvalidOp, 0},
        {10, 400, TFault::ftOverflow, 0},  {1e300, 1.03, TFault::ftOverflow, 0}, {2, 1e308, TFault::ftOverflow, 0},
    };
    // clang-format on
    for (const TBinaryCase& c : cases)
        ExpectInBothModes([&] { return Power(c.X, c.Y); }, c.Fault, c.Expected,
                          ("Power(" + std::to_string(c.X) + ", " + std::to_string(c.Y) + ")").c_str());
}

// The faults follow from dividing two logarithms: base 1 has the logarithm 0, so 10 to base 1
// divides by zero and 1 to base 1 is 0 / 0, which is invalid. With argument 0 and base -1 the zero
// argument decides.
TEST(Logarithm, CasesAndFaults) {
    const TBinaryCase cases[] = {
        {1000, 10, TFault::ftNone, 3},    {8, 2, TFault::ftNone, 3},        {1, 10, TFault::ftNone, 0},
        {0.5, 2, TFault::ftNone, -1},     {0, 10, TFault::ftZeroDivide, 0}, {-1, 10, TFault::ftInvalidOp, 0},
        {10, 0, TFault::ftZeroDivide, 0}, {10, -2, TFault::ftInvalidOp, 0}, {10, 1, TFault::ftZeroDivide, 0},
        {1, 1, TFault::ftInvalidOp, 0},   {0, -1, TFault::ftZeroDivide, 0},
    };
    for (const TBinaryCase& c : cases)
        ExpectInBothModes([&] { return Logarithm(c.X, c.Y); }, c.Fault, c.Expected,
                          ("Logarithm(" + std::to_string(c.X) + ", " + std::to_string(c.Y) + ")").c_str());
}

TEST(IntMinMax, PickTheSmallerAndTheLarger) {
    const struct {
        int32_t A, B, Min, Max;
    } cases[] = {{1, 2, 1, 2}, {2, 1, 1, 2}, {-5, -5, -5, -5}, {INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX}};
    for (const auto& c : cases) {
        EXPECT_EQ(IntMin(c.A, c.B), c.Min);
        EXPECT_EQ(IntMax(c.A, c.B), c.Max);
    }
}

// Numbers the elements in row order: in a 3x4 matrix filled from 10, element (2, 3) gets 10 + 2 *
// 4 + 3 = 21. SetElement also marks the matrix as modified.
void Fill(TMatrix& m, double start) {
    for (int i = 0; i < m.Rows(); ++i)
        for (int j = 0; j < m.Cols(); ++j) m.SetElement(i, j, start + i * m.Cols() + j);
}

TEST(MatrixSubtract, DifferentSizesNameBothOperands) {
    // Both operands hold 12 elements, so comparing only the element counts would not tell them
    // apart.
    TMatrix a(4, 3, "A"), b(3, 4, "B");
    EXPECT_FALSE(SameSize(a, b));
    try {
        delete MatrixSubtract(a, b, "R");
        FAIL() << "no error";
    } catch (const EMatrix& e) {
        EXPECT_EQ(e.Message(), Cp1251("Матрицы A, B не согласованы."));
    }
    // The error counts among the access violations.
    EXPECT_THROW(delete MatrixSubtract(b, a, ""), EAccessViolation);
}

TEST(MatrixSubtract, ElementwiseIntoANewNamedMatrix) {
    TMatrix a(3, 4, "A"), b(3, 4, "B");
    Fill(a, 10);
    Fill(b, 0.5);
    // Fill has marked both operands; clearing the marks lets the check on a.Modified below show
    // that subtracting does not set it.
    a.Modified = b.Modified = false;
    std::unique_ptr<TMatrix> r(MatrixSubtract(a, b, "R"));
    EXPECT_EQ(r->Name(), "R");
    EXPECT_EQ(r->Rows(), 3);
    EXPECT_EQ(r->Cols(), 4);
    // Both operands rise by the same steps, so each difference is 10 - 0.5 = 9.5.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_EQ(r->GetElement(i, j), 9.5);
    EXPECT_TRUE(r->Modified);
    EXPECT_EQ(r->Flags, 0u);
    EXPECT_FALSE(a.Modified);
    EXPECT_EQ(a.GetElement(2, 3), 21);
    EXPECT_EQ(b.GetElement(2, 3), 11.5);
}

TEST(MatrixSubtract, FromItselfGivesZeros) {
    // One object serves as both operands, and it must still hold its own values afterwards: the
    // last one is 1 + 1 * 5 + 4 = 10.
    TMatrix a(2, 5, "A");
    Fill(a, 1);
    std::unique_ptr<TMatrix> r(MatrixSubtract(a, a, ""));
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 5; ++j) EXPECT_EQ(r->GetElement(i, j), 0);
    EXPECT_EQ(a.GetElement(1, 4), 10);
}

// 1e308 minus -1e308 is 2e308, beyond the largest double of about 1.8e308. Infinity minus infinity
// is invalid, but infinity minus 1 stays infinite without a fault.
TEST(MatrixSubtract, FaultsOfTheDifference) {
    const TBinaryCase cases[] = {
        {1e308, -1e308, TFault::ftOverflow, 0},
        {HUGE_VAL, HUGE_VAL, TFault::ftInvalidOp, 0},
        {HUGE_VAL, 1, TFault::ftNone, HUGE_VAL},
        {-1e308, 1e308, TFault::ftOverflow, 0},
    };
    for (const TBinaryCase& c : cases) {
        TMatrix a(2, 2, "A"), b(2, 2, "B");
        // The pair under test sits in the last cell and the other cells are 0 - 0, so the fault
        // must be noticed at the very end of the elements too.
        a.SetElement(1, 1, c.X);
        b.SetElement(1, 1, c.Y);
        ExpectInBothModes(
            [&] {
                std::unique_ptr<TMatrix> r(MatrixSubtract(a, b, ""));
                return r->GetElement(1, 1);
            },
            c.Fault, c.Expected, "MatrixSubtract");
    }
}

}  // namespace
