/*
 * Checks matrices, vectors and scalars: their first state, element order, modified mark, name
 * length, size limits and description text. The block reuse tests watch the size of the process's
 * address space, read from /proc, while TMatrixBlockReuse objects come and go, so the order in
 * which scopes and matrices are created and destroyed is what they test. Descriptions are compared
 * as Windows-1251 bytes, with Cp1251 converting the expected literals.
 */
#include "core/Matrix.h"

#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "platform/Cp1251.h"
#include "platform/Exceptions.h"
#include "platform/FloatingPoint.h"
#include "tests/support/CommaLocale.h"

namespace {

TEST(Matrix, NewMatrixIsZeroAndUnmarked) {
    TMatrix m(3, 4, "M");
    EXPECT_EQ(m.Rows(), 3);
    EXPECT_EQ(m.Cols(), 4);
    EXPECT_EQ(m.Name(), "M");
    EXPECT_EQ(m.Tag, 0);
    EXPECT_EQ(m.Flags, 0u);
    EXPECT_EQ(m.Comment, "");
    EXPECT_FALSE(m.IsModified());
    for (int i = 0; i < 12; ++i) EXPECT_EQ(m.Data()[i], 0.0);
    EXPECT_EQ(m.ObjectKind(), mkMatrix);
}

// Element (row, col) lies at 4 * row + col in the block, so (2, 1) is found at index 9 and holds
// 21.
TEST(Matrix, ElementsInRowOrder) {
    TMatrix m(3, 4, "");
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) m.SetElement(row, col, 10 * row + col);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) EXPECT_EQ(m.Data()[4 * row + col], 10 * row + col);
}

TEST(Matrix, SetElementMarksGetElementDoesNot) {
    TMatrix m(2, 2, "");
    // The read comes before the first write, so the mark that is still clear afterwards shows that
    // reading does not set it.
    EXPECT_EQ(m.GetElement(1, 1), 0.0);
    EXPECT_FALSE(m.IsModified());
    m.SetElement(1, 1, 2.5);
    EXPECT_TRUE(m.IsModified());
    EXPECT_EQ(m.GetElement(1, 1), 2.5);
}

// Blocks of a megabyte and more are mappings of their own; these sizes give
// 2 MiB and 4 MiB ones.
constexpr int kRows = 250, kCols = 1000, kWiderCols = 2000;
// Rounded sizes: 250 * 1000 doubles of 8 bytes are 2,000,000 bytes, about 1.91 MiB, and the wider
// block is about 3.81 MiB. The tolerance of 0.5 in the checks below covers the difference, even
// for both blocks together.
constexpr double kBlockMiB = 2, kWiderMiB = 4;

// The process's address space: a block released goes out of it (a freed
// address may be mapped again at once, so the address itself proves nothing).
double MappedMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    // The number after the label is in kB, hence the division by 1024; std::stod skips the blanks
    // in front of it. The file is opened anew on each call, so each call gets the current size.
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0) return std::stod(line.substr(7)) / 1024;
    return -1;
}

// The matrix is destroyed on return, so the result may only be compared with other addresses and
// must not be dereferenced. The ones make leftovers visible if the block is handed out again
// without clearing.
double* FreedBlockOfOnes(int cols) {
    auto m = std::make_unique<TMatrix>(kRows, cols, "");
    for (int i = 0; i < kRows * cols; ++i) m->Data()[i] = 1.0;
    return m->Data();
}

// A kept block holds what its last matrix left there.
TEST(MatrixBlockReuse, AFreedBlockIsClearedUnlessEveryElementIsWrittenFirst) {
    // The scope must exist before the first matrix is freed, or its block would go back to the
    // system and there would be nothing to reuse.
    const TMatrixBlockReuse reuse;
    double* const freed = FreedBlockOfOnes(kCols);
    auto zero = std::make_unique<TMatrix>(kRows, kCols, "");
    // The equal address proves that the block was reused. Without this check the zeros below would
    // prove little, as freshly mapped memory is zero anyway.
    EXPECT_EQ(zero->Data(), freed);
    for (int i = 0; i < kRows * kCols; ++i) ASSERT_EQ(zero->Data()[i], 0.0) << i;
    for (int i = 0; i < kRows * kCols; ++i) zero->Data()[i] = 1.0;
    double* const again = zero->Data();
    zero.reset();
    // Only the address is checked here. With this fill mode the caller has to write each element
    // before reading it, so the contents are not looked at.
    const TMatrix written(kRows, kCols, "", TMatrixFill::flWrittenBeforeRead);
    EXPECT_EQ(written.Data(), again);
}

TEST(MatrixBlockReuse, KeptBlocksAreReleasedWhenNothingCanTakeThem) {
    const double start = MappedMiB();
    // Without a scope a freed block goes back to the system at once.
    FreedBlockOfOnes(kCols);
    EXPECT_NEAR(MappedMiB() - start, 0, 0.5);
    {
        const TMatrixBlockReuse reuse;
        FreedBlockOfOnes(kCols);
        EXPECT_NEAR(MappedMiB() - start, kBlockMiB, 0.5);
        // A matrix of another size takes nothing and releases what is kept.
        const TMatrix wider(kRows, kWiderCols, "", TMatrixFill::flWrittenBeforeRead);
        EXPECT_NEAR(MappedMiB() - start, kWiderMiB, 0.5);
        FreedBlockOfOnes(kCols);
        EXPECT_NEAR(MappedMiB() - start, kWiderMiB + kBlockMiB, 0.5);
    }
    // The end of the scope releases the rest, the wider block freed inside it as well.
    EXPECT_NEAR(MappedMiB() - start, 0, 0.5);
}

// The scopes of all threads count together. The inner scope ends on its own thread while the outer
// one still lives, so the block stays mapped; resetting the outer scope then releases a block that
// another thread had freed.
TEST(MatrixBlockReuse, TheLastScopeOnAnyThreadReleases) {
    const auto freeOnAnotherThread = [] {
        std::thread([] {
            const TMatrixBlockReuse inner;
            FreedBlockOfOnes(kCols);
        }).join();
    };
    // The thread's stack and heap stay mapped after a first thread has ended.
    freeOnAnotherThread();
    const double start = MappedMiB();
    auto outer = std::make_unique<TMatrixBlockReuse>();
    freeOnAnotherThread();
    EXPECT_NEAR(MappedMiB() - start, kBlockMiB, 0.5);
    outer.reset();
    EXPECT_NEAR(MappedMiB() - start, 0, 0.5);
}

// The single index is the row: GetElement(3) and GetElement(3, 0) reach the same element.
TEST(Vector, OneColumnAddressedByOneIndex) {
    TVector v(5, "v");
    EXPECT_EQ(v.Cols(), 1);
    EXPECT_TRUE(v.IsVector());
    v.SetElement(3, 7.0);
    EXPECT_TRUE(v.IsModified());
    EXPECT_EQ(v.Data()[3], 7.0);
    EXPECT_EQ(v.GetElement(3, 0), 7.0);
    EXPECT_EQ(v.GetElement(3), 7.0);
}

// Unlike a new matrix, a new scalar starts out marked, so the mark has to be cleared before
// SetValue can be seen to set it. The address taken beforehand shows that SetValue writes into the
// same cell.
TEST(Scalar, NewScalarIsMarked) {
    TScalar s("a", 1.5);
    EXPECT_EQ(s.Value, 1.5);
    EXPECT_TRUE(s.IsModified());
    EXPECT_EQ(s.Flags, 0u);
    EXPECT_EQ(s.ObjectKind(), mkScalar);
    s.Modified = false;
    const double* cell = &s.Value;
    s.SetValue(-2);
    EXPECT_EQ(*cell, -2);
    EXPECT_TRUE(s.IsModified());
}

// The address must lie below 2 GiB, so it fits a signed 32-bit integer. The scalar is created with
// new, not as a local variable.
TEST(Scalar, ValueCellLivesInLowMemory) {
    std::unique_ptr<TScalar> s(new TScalar("a", 1));
    EXPECT_LT(reinterpret_cast<uintptr_t>(&s->Value), uintptr_t{1} << 31);
}

TEST(MathObjects, NamesAreCutTo255) {
    const std::string name(300, 'q');
    EXPECT_EQ(TScalar(name, 0).Name().size(), 255u);
    EXPECT_EQ(TMatrix(1, 1, name).Name().size(), 255u);
    EXPECT_EQ(TVector(1, name).Name().size(), 255u);
}

// The limit is on the bit lengths added together, not on the number of elements. 8191 has 13 bits
// and 16383 has 14, which makes 27 and passes; 10000 has 14 bits, so 10000x10000 makes 28 and
// fails. For the same reason 65536x1024 (17 + 11) is refused although 65535x2047 (16 + 11) has
// more elements and passes.
TEST(MatrixSizeCheck, BitsOfBothDimensionsAtMost27) {
    const struct {
        int Rows, Cols;
        bool Passes;
    } cases[] = {
        {100, 30000, true},  {10000, 10000, false}, {8191, 16383, true},    {16384, 8192, false}, {1, 1, true},
        {1, 67108863, true}, {1, 67108864, false},  {2147483647, 1, false}, {65535, 2047, true},  {65536, 1024, false},
    };
    for (const auto& c : cases) EXPECT_EQ(PassesMatrixSizeCheck(c.Rows, c.Cols), c.Passes) << c.Rows << "x" << c.Cols;
}

TEST(MatrixSizeCheck, RefusedBeforeAnyAllocation) {
    for (auto [rows, cols] : {std::pair{10000, 10000}, {16384, 8192}, {2147483647, 2147483647}}) {
        try {
            TMatrix m(rows, cols, "");
            FAIL() << rows << "x" << cols;
        } catch (const EOutOfMemory& e) {
            EXPECT_EQ(e.Message(), Cp1251("Недостаточно памяти для создания матрицы."));
        }
    }
    TMatrix largest(100, 30000, "");
    EXPECT_EQ(largest.GetElement(99, 29999), 0.0);
}

// A dimension of 0 gives the fault of the logarithm of zero, a negative one that of the logarithm
// of a negative number, with and without the trap scope.
TEST(MatrixSizeCheck, DimensionsBelowOneAreTheLogarithmsFaults) {
    for (bool trapping : {false, true}) {
        std::unique_ptr<TFloatingPointTraps> traps(trapping ? new TFloatingPointTraps : nullptr);
        EXPECT_THROW(TMatrix(0, 5, ""), EZeroDivide);
        EXPECT_THROW(TMatrix(5, 0, ""), EZeroDivide);
        EXPECT_THROW(TMatrix(-1, 5, ""), EInvalidOp);
        EXPECT_THROW(TVector(-3, ""), EInvalidOp);
    }
}

// Holds the object by its base class, so one table can cover scalars, matrices and vectors through
// the same Describe call.
struct TDescribeCase {
    std::unique_ptr<TMathClass> Object;
    std::string Text;
};

// A matrix with one column is described as a vector, 1x1 included, whatever its class. Names go
// into the text as plain bytes: a NUL does not end them and percent signs are not taken as format
// directives.
TEST(Describe, FormatsPerClass) {
    auto withComment = std::make_unique<TMatrix>(3, 4, "M");
    withComment->Comment = "c";
    TDescribeCase cases[] = {
        {std::make_unique<TScalar>("a", 1.5), Cp1251("Переменная a (значение 1.500000000000000), ")},
        {std::make_unique<TScalar>("b", -1.0 / 3), Cp1251("Переменная b (значение -0.333333333333333), ")},
        {std::move(withComment), Cp1251("Матрица M [3x4], c")},
        {std::make_unique<TMatrix>(1, 1, "one"), Cp1251("Вектор one [1x1], ")},
        {std::make_unique<TMatrix>(4, 1, "col"), Cp1251("Вектор col [4x1], ")},
        {std::make_unique<TVector>(5, "v"), Cp1251("Вектор v [5x1], ")},
        {std::make_unique<TMatrix>(2, 3, std::string("n\0m", 3)),
         Cp1251("Матрица ") + std::string("n\0m", 3) + " [2x3], "},
        {std::make_unique<TMatrix>(2, 3, "%s%d"), Cp1251("Матрица %s%d [2x3], ")},
    };
    for (const TDescribeCase& c : cases) EXPECT_EQ(c.Object->Describe(), c.Text);
}

// Unlike RealToText, the description follows the locale's decimal separator. It also keeps fixed
// notation with 15 decimals for large values such as 1e20.
TEST(Describe, ValueWithTheLocalesSeparator) {
    TCommaLocale comma;
    ASSERT_TRUE(comma.Active());
    EXPECT_EQ(TScalar("a", 1.5).Describe(), Cp1251("Переменная a (значение 1,500000000000000), "));
    EXPECT_EQ(TScalar("a", 1e20).Describe(), Cp1251("Переменная a (значение 100000000000000000000,000000000000000), "));
}

// The word in front of the name takes 8 bytes with its blank, so 247 characters of the name fit
// and the size and comment are lost.
TEST(Describe, CutTo255) {
    TMatrix m(2, 3, std::string(255, 'x'));
    m.Comment = std::string(255, 'c');
    const std::string text = m.Describe();
    EXPECT_EQ(text.size(), 255u);
    EXPECT_EQ(text, (Cp1251("Матрица ") + std::string(255, 'x')).substr(0, 255));
}

}  // namespace
