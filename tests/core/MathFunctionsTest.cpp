#include "core/MathFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/Cp1251.h"
#include "platform/Exceptions.h"
#include "platform/FloatingPoint.h"

namespace {

enum class Fault { None, InvalidOp, ZeroDivide, Overflow };

// Runs the computation with the default masked settings and inside a trap
// scope: the outcome must be the same.
template <class Compute>
void ExpectInBothModes(Compute compute, Fault fault, double expected, const char* what) {
    for (bool trapping : {false, true}) {
        std::unique_ptr<TFloatingPointTraps> traps(trapping ? new TFloatingPointTraps : nullptr);
        SCOPED_TRACE(std::string(what) + (trapping ? " trapping" : " masked"));
        switch (fault) {
        case Fault::None: EXPECT_EQ(compute(), expected); break;
        case Fault::InvalidOp: EXPECT_THROW(compute(), EInvalidOp); break;
        case Fault::ZeroDivide: EXPECT_THROW(compute(), EZeroDivide); break;
        case Fault::Overflow: EXPECT_THROW(compute(), EOverflow); break;
        }
    }
}

struct BinaryCase {
    double x, y;
    Fault fault;
    double expected;
};

TEST(Power, CasesAndFaults) {
    // clang-format off
    const BinaryCase cases[] = {
        {0, 0, Fault::None, 1},         {5, 0, Fault::None, 1},          {-3, 0, Fault::None, 1},
        {0, 2, Fault::None, 0},         {0, -1, Fault::None, 8.5e307},   {2, 10, Fault::None, 1024},
        {4, 0.5, Fault::None, 2},       {1, 1e308, Fault::None, 1},      {10, -400, Fault::None, 0},
        {2, -1074, Fault::None, 4.9406564584124654e-324},
        {-2, 2, Fault::InvalidOp, 0},   {-8, 1.0 / 3, Fault::InvalidOp, 0},
        {10, 400, Fault::Overflow, 0},  {1e300, 1.03, Fault::Overflow, 0}, {2, 1e308, Fault::Overflow, 0},
    };
    // clang-format on
    for (const BinaryCase& c : cases)
        ExpectInBothModes([&] { return Power(c.x, c.y); }, c.fault, c.expected,
                          ("Power(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")").c_str());
}

TEST(Logarithm, CasesAndFaults) {
    const BinaryCase cases[] = {
        {1000, 10, Fault::None, 3},        {8, 2, Fault::None, 3},          {1, 10, Fault::None, 0},
        {0.5, 2, Fault::None, -1},         {0, 10, Fault::ZeroDivide, 0},   {-1, 10, Fault::InvalidOp, 0},
        {10, 0, Fault::ZeroDivide, 0},     {10, -2, Fault::InvalidOp, 0},   {10, 1, Fault::ZeroDivide, 0},
        {1, 1, Fault::InvalidOp, 0},       {0, -1, Fault::ZeroDivide, 0},
    };
    for (const BinaryCase& c : cases)
        ExpectInBothModes([&] { return Logarithm(c.x, c.y); }, c.fault, c.expected,
                          ("Logarithm(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")").c_str());
}

TEST(IntMinMax, PickTheSmallerAndTheLarger) {
    const struct {
        int32_t a, b, min, max;
    } cases[] = {{1, 2, 1, 2}, {2, 1, 1, 2}, {-5, -5, -5, -5}, {INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX}};
    for (const auto& c : cases) {
        EXPECT_EQ(IntMin(c.a, c.b), c.min);
        EXPECT_EQ(IntMax(c.a, c.b), c.max);
    }
}

void Fill(TMatrix& m, double start) {
    for (int i = 0; i < m.Rows(); ++i)
        for (int j = 0; j < m.Cols(); ++j) m.SetElement(i, j, start + i * m.Cols() + j);
}

TEST(MatrixSubtract, DifferentSizesNameBothOperands) {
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
    a.Modified = b.Modified = false;
    std::unique_ptr<TMatrix> r(MatrixSubtract(a, b, "R"));
    EXPECT_EQ(r->Name(), "R");
    EXPECT_EQ(r->Rows(), 3);
    EXPECT_EQ(r->Cols(), 4);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_EQ(r->GetElement(i, j), 9.5);
    EXPECT_TRUE(r->Modified);
    EXPECT_EQ(r->Flags, 0u);
    EXPECT_FALSE(a.Modified);
    EXPECT_EQ(a.GetElement(2, 3), 21);
    EXPECT_EQ(b.GetElement(2, 3), 11.5);
}

TEST(MatrixSubtract, FromItselfGivesZeros) {
    TMatrix a(2, 5, "A");
    Fill(a, 1);
    std::unique_ptr<TMatrix> r(MatrixSubtract(a, a, ""));
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 5; ++j) EXPECT_EQ(r->GetElement(i, j), 0);
    EXPECT_EQ(a.GetElement(1, 4), 10);
}

TEST(MatrixSubtract, FaultsOfTheDifference) {
    const BinaryCase cases[] = {
        {1e308, -1e308, Fault::Overflow, 0},
        {HUGE_VAL, HUGE_VAL, Fault::InvalidOp, 0},
        {HUGE_VAL, 1, Fault::None, HUGE_VAL},
        {-1e308, 1e308, Fault::Overflow, 0},
    };
    for (const BinaryCase& c : cases) {
        TMatrix a(2, 2, "A"), b(2, 2, "B");
        a.SetElement(1, 1, c.x);
        b.SetElement(1, 1, c.y);
        ExpectInBothModes(
            [&] {
                std::unique_ptr<TMatrix> r(MatrixSubtract(a, b, ""));
                return r->GetElement(1, 1);
            },
            c.fault, c.expected, "MatrixSubtract");
    }
}

}  // namespace
