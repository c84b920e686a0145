/*
 * Pins down the exact machine code that TExpressionAnalyzer emits and who holds the memory it lies
 * in. Most tests take the same path: cells for the variables are bound to a parsed formula,
 * Compile runs, and the resulting block is turned to hex and compared with x87 instructions
 * spelled out by hand, with cell addresses patched in. The remaining tests watch the block itself:
 * it is replaced on recompilation, gone after a failed one, and released with the analyzer.
 * Binding has to come before Compile, since an unbound name makes it throw.
 */
#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include "compiler/CompilerErrors.h"
#include "compiler/ExpressionAnalyzer.h"
#include "platform/Cp1251.h"
#include "tests/compiler/LowCells.h"

namespace {

// Gives two uppercase digits per byte with single spaces between and none at the ends, so expected
// strings can be joined with " ". A size of 0 gives an empty string.
std::string Hex(const uint8_t* bytes, int size) {
    std::string text;
    char buffer[4];
    for (int i = 0; i < size; ++i) {
        std::snprintf(buffer, sizeof buffer, "%02X", bytes[i]);
        if (!text.empty()) text += ' ';
        text += buffer;
    }
    return text;
}

// Writes the low 32 bits in little-endian order, as an instruction stores them: 0x40001000 becomes
// "00 10 00 40". Higher bits are dropped, so the text is meaningful only for cells within 32-bit
// reach.
std::string Address(const void* p) {
    const auto value = static_cast<uint32_t>(reinterpret_cast<std::uintptr_t>(p));
    const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    return Hex(bytes, 4);
}

// The x87 load of a double from an absolute 32-bit address: two opcode bytes and four of address,
// the 6 bytes counted in the size checks below.
std::string Load(const void* p) { return "DD 05 " + Address(p); }

// Points into the tree node itself, because the code loads a constant straight from its node. The
// address holds only while the analyzer owning the tree lives. A node of another type makes the
// cast throw.
const double* ConstantCell(const TTermItem* node) { return &dynamic_cast<const TConstant&>(*node).Value; }

// The exponent is on top of the stack, the base below it. The three 74 jumps select the cases in
// order: zero exponent gives 1, zero base gives 0, whole exponent goes to the multiplying loop;
// anything else falls through to the logarithm code. The text ends in the opcode DB 1D, which
// stores the exponent as a 32-bit integer, so an address must follow.
const char* const kPower =
    "D9 EE D8 D9 9B DF E0 9E 74 41 D9 C9 D9 EE D8 D9 9B DF E0 9E 74 2D D9 C9 D9 C0 D9 C0 D9 FC DE E9 "
    "D9 EE DE D9 9B 9B DF E0 9E 74 28 D9 C9 D9 F1 D9 C0 D9 FC DC E9 D9 C9 D9 F0 D9 E8 DE C1 D9 FD DD D9 "
    "EB 46 DD D8 DD D8 D9 EE EB 3E DD D8 DD D8 D9 E8 EB 36 DB 1D ";

// The scratch address appears twice: the exponent is stored there as an integer, then read back
// into ECX. For an exponent of -2, EDX becomes 1 and ECX 2, the loop multiplies once, and the set
// EDX turns the square into its reciprocal.
std::string PowerBytes() {
    return kPower + Address(PowerScratch()) + " 8B 0D " + Address(PowerScratch()) +
           " 31 D2 83 F9 00 7F 07 BA 01 00 00 00 F7 D9 83 F9 01 74 0E D9 C0 D9 C1 DE C9 49 83 F9 01 75 F6 DD D9 "
           "83 FA 00 74 04 D9 E8 DE F1";
}

class CodeGeneration : public ::testing::Test {
protected:
    std::string Compiled(TExpressionAnalyzer& analyzer) {
        Cells.BindAll(analyzer);
        analyzer.Compile();
        return Hex(analyzer.Code(), analyzer.CodeSize());
    }
    std::string X() { return Load(Cells["X"]); }
    TLowCells Cells;
};

// Five loads of 6 bytes, four arithmetic instructions of 2 and the one-byte return: 30 + 8 + 1 =
// 39.
TEST_F(CodeGeneration, DefaultObjectEquationIs39Bytes) {
    Cells["V"];
    TExpressionAnalyzer analyzer("0.2 * X * X + 0.8 * V");
    const auto* sum = dynamic_cast<const TBinaryOperator*>(analyzer.Root());
    // Products group to the left, as (0.2 * X) * X, so the first constant sits three Left steps
    // below the sum.
    const double* c1 =
        ConstantCell(dynamic_cast<const TBinaryOperator*>(dynamic_cast<const TBinaryOperator*>(sum->Left)->Left)->Left);
    const double* c2 = ConstantCell(dynamic_cast<const TBinaryOperator*>(sum->Right)->Left);
    EXPECT_EQ(Compiled(analyzer), Load(c1) + " " + X() + " DE C9 " + X() + " DE C9 " + Load(c2) + " " +
                                      Load(Cells["V"]) + " DE C9 DE C1 C3");
    EXPECT_EQ(analyzer.CodeSize(), 39);
}

TEST_F(CodeGeneration, EveryNodeGivesItsBytes) {
    // In sign, 74 08 skips the last eight bytes for a zero, leaving the zero itself as the result.
    // Otherwise the value is replaced by 1, and 73 02 skips the negation for a positive one; the
    // pop and load between leave the flags intact.
    const struct {
        const char* Text;
        const char* Tail;  // after the code of X
    } cases[] = {
        {"sin(X)", "D9 FE"},
        {"cos(X)", "D9 FF"},
        {"arctg(X)", "D9 E8 D9 F3"},
        {"abs(X)", "D9 E1"},
        {"exp(X)", "D9 EA DE C9 D9 C0 D9 FC DC E9 D9 C9 D9 F0 D9 E8 DE C1 D9 FD DD D9"},
        {"ln(X)", "D9 E8 D9 C9 D9 F1 D9 EA DE F9"},
        {"sqrt(X)", "D9 FA"},
        {"-X", "D9 E0"},
        {"sign(X)", "D9 E4 9B DF E0 9E 74 08 DD D8 D9 E8 73 02 D9 E0"},
    };
    for (const auto& c : cases) {
        TExpressionAnalyzer analyzer(c.Text);
        EXPECT_EQ(Compiled(analyzer), X() + " " + c.Tail + " C3") << c.Text;
    }
    const struct {
        const char* Text;
        const char* Bytes;
    } operators[] = {{"X+X", "DE C1"}, {"X-X", "DE E9"}, {"X*X", "DE C9"}, {"X/X", "DE F9"}, {"X#X", "DE C9"}};
    // Both operands are loaded even when they are the same variable, and # yields the same
    // instruction as *.
    for (const auto& c : operators) {
        TExpressionAnalyzer analyzer(c.Text);
        EXPECT_EQ(Compiled(analyzer), X() + " " + X() + " " + c.Bytes + " C3") << c.Text;
    }
}

TEST_F(CodeGeneration, PowerIsThe137ByteSequence) {
    TExpressionAnalyzer analyzer("X^X");
    EXPECT_EQ(Compiled(analyzer), X() + " " + X() + " " + PowerBytes() + " C3");
    EXPECT_EQ(analyzer.CodeSize(), 6 + 6 + 137 + 1);
}

// The sum is folded before compilation, so the root is already a constant: one load and the
// return, 6 + 1 = 7.
TEST_F(CodeGeneration, AFoldedFormulaIsOneLoad) {
    TExpressionAnalyzer analyzer("2+3");
    EXPECT_EQ(Compiled(analyzer), Load(ConstantCell(analyzer.Root())) + " C3");
    EXPECT_EQ(analyzer.CodeSize(), 7);
}

// When both operands lack a cell, the name on the right is the one reported, at every level:
// sin(A)*(B-C) gives C. In A^2+X the right side is bound, so the search gets to A.
TEST_F(CodeGeneration, TheRightOperandsUnboundNameIsReported) {
    const struct {
        const char* Text;
        const char* Reported;
    } cases[] = {{"A+B", "B"}, {"sin(A)*(B-C)", "C"}, {"Y", "Y"}, {"A^2+X", "A"}};
    Cells["X"];
    for (const auto& c : cases) {
        TExpressionAnalyzer analyzer(c.Text);
        Cells.BindAll(analyzer);
        try {
            analyzer.Compile();
            ADD_FAILURE() << c.Text;
        } catch (const EVariableUnassigned& error) {
            EXPECT_EQ(Cp1251ToUtf8(error.Message()), std::string("Переменная ") + c.Reported + " не определена.");
        }
        EXPECT_EQ(analyzer.CodeSize(), 0);
        EXPECT_EQ(analyzer.Code(), nullptr);
    }
}

// Bytes of executable memory below 2^31, where the runnable blocks live.
std::size_t LowExecutableBytes() {
    std::ifstream maps("/proc/self/maps");
    std::size_t total = 0;
    std::string line;
    while (std::getline(maps, line)) {
        unsigned long begin = 0, end = 0;
        // Four permission characters and the terminator; in "r-xp" the execute flag is at index 2.
        char permissions[5] = {};
        if (std::sscanf(line.c_str(), "%lx-%lx %4s", &begin, &end, permissions) == 3 && permissions[2] == 'x' &&
            end <= (1ul << 31))
            total += end - begin;
    }
    return total;
}

TEST_F(CodeGeneration, EachCompilationReleasesThePreviousBlock) {
    const std::size_t before = LowExecutableBytes();
    {
        TExpressionAnalyzer analyzer("X*2");
        Cells["X"];
        Cells.BindAll(analyzer);
        analyzer.Compile();
        const std::size_t one = LowExecutableBytes();
        EXPECT_GT(one, before);
        // Ten more blocks without a release would raise the total, so an equal count shows that
        // each one replaces its predecessor.
        for (int i = 0; i < 10; ++i) analyzer.Compile();
        EXPECT_EQ(LowExecutableBytes(), one);
    }
    EXPECT_EQ(LowExecutableBytes(), before);  // and the analyzer's end releases the last
}

TEST_F(CodeGeneration, CompilingAgainReplacesTheBlock) {
    TExpressionAnalyzer analyzer("X*2");
    Cells["X"];
    Cells.BindAll(analyzer);
    const TCompiledFunction first = analyzer.Compile();
    // Copied as text because the next Compile releases the block these bytes lie in. For the same
    // reason the first function is only compared with null later, never called.
    const std::string firstBytes = Hex(analyzer.Code(), analyzer.CodeSize());
    Cells["Other"];
    // Only the cell changes, so the two blocks differ in the address inside the load of X.
    analyzer.BindVariable("X", Cells["Other"]);
    const TCompiledFunction second = analyzer.Compile();
    EXPECT_NE(Hex(analyzer.Code(), analyzer.CodeSize()), firstBytes);
    EXPECT_NE(reinterpret_cast<void*>(first), nullptr);
    EXPECT_NE(reinterpret_cast<void*>(second), nullptr);

    // A failed compilation has already released the old block.
    TExpressionAnalyzer unbound("X+Q");
    Cells.BindAll(unbound);
    EXPECT_THROW(unbound.Compile(), EVariableUnassigned);
    EXPECT_EQ(unbound.CodeSize(), 0);
}

TEST_F(CodeGeneration, ACellOutOfReachOfThe32BitAddressIsRefused) {
    static double highCell = 1;  // the program image of a PIE build lies far above 2^31
    if (reinterpret_cast<std::uintptr_t>(&highCell) < (std::uintptr_t{1} << 31)) GTEST_SKIP();
    TExpressionAnalyzer analyzer("X");
    analyzer.BindVariable("X", &highCell);
    // The refusal comes at compilation, before any code with a truncated address could run.
    EXPECT_THROW(analyzer.Compile(), EAccessViolation);
    EXPECT_EQ(analyzer.CodeSize(), 0);
}

}  // namespace

namespace {

// Occupies every free page of the window that 32-bit mappings come from
// (1 GiB to 2 GiB), then gives them back.
class TLowAreaExhausted {
public:
    TLowAreaExhausted() {
        constexpr std::uintptr_t kBegin = std::uintptr_t{1} << 30, kEnd = std::uintptr_t{1} << 31;
        constexpr std::size_t kRegion = std::size_t{64} << 20, kPage = 4096;
        for (std::uintptr_t region = kBegin; region < kEnd; region += kRegion) {
            // Sixteen regions of 64 MiB cover the window. A wholly free one costs a single
            // mapping; only a partly used one is filled page by page, where pages already taken
            // simply fail and are skipped.
            if (Occupy(region, kRegion)) continue;
            for (std::uintptr_t page = region; page < region + kRegion; page += kPage) Occupy(page, kPage);
        }
    }
    ~TLowAreaExhausted() {
        for (const auto& [address, size] : FMappings) munmap(reinterpret_cast<void*>(address), size);
    }

private:
    // True only if the mapping landed exactly at the address, and only then is it recorded. The
    // destructor therefore unmaps nothing that others own. PROT_NONE with MAP_NORESERVE claims
    // addresses without using up memory.
    bool Occupy(std::uintptr_t address, std::size_t size) {
        void* p = mmap(reinterpret_cast<void*>(address), size, PROT_NONE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE | MAP_NORESERVE, -1, 0);
        if (p == MAP_FAILED) return false;
        if (p != reinterpret_cast<void*>(address)) {  // a kernel without NOREPLACE took it as a hint
            munmap(p, size);
            return false;
        }
        FMappings.emplace_back(address, size);
        return true;
    }
    std::vector<std::pair<std::uintptr_t, std::size_t>> FMappings;
};

TEST_F(CodeGeneration, WithoutExecutableMemoryCompilationFailsAndHoldsNoBlock) {
    TExpressionAnalyzer analyzer("X*3");
    Cells["X"];
    Cells.BindAll(analyzer);
    {
        // The inner scope ends the shortage before the second Compile, which shows that the
        // failure left the tree and its bindings usable.
        TLowAreaExhausted exhausted;
        EXPECT_THROW(analyzer.Compile(), EOutOfMemory);
        EXPECT_EQ(analyzer.CodeSize(), 0);
        EXPECT_EQ(analyzer.Code(), nullptr);
    }
    EXPECT_NE(analyzer.Compile(), nullptr);
    // Two loads, a multiplication and the return: 6 + 6 + 2 + 1.
    EXPECT_EQ(analyzer.CodeSize(), 15);
}

}  // namespace
