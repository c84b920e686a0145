// Which subterms the loops keep, and the bytes that keep one.
#include "compiler/SharedSubterms.h"

#include <gtest/gtest.h>

#include <cstring>

#include "compiler/ExpressionAnalyzer.h"
#include "tests/compiler/LowCells.h"

namespace {

struct TKeptCase {
    const char* Text;
    int Kept;
    const char* Why;
};

// Kept counts different subterms, not their occurrences: 2 ^ X twice and exp(-Y / 2) twice make 2.
// The last row repeats sin(Y) as well, yet expects 0 because eight sums are still open around it.
const TKeptCase kKeptCases[] = {
    {"X * X", 0, "a variable is one load either way"},
    {"sin(X) + cos(X)", 0, "different functions of the same argument"},
    {"sin(X) * sin(X)", 1, "the function once"},
    {"sin(X + 1) * sin(X + 1)", 1, "the outer subterm only: the inner one is not met again"},
    {"(X + Y) * (X + Y) + (X + Y)", 1, "met three times, kept once"},
    {"(X + 2) * (X + 2.5)", 0, "constants differ"},
    {"2 ^ X + 2 ^ X + exp(-Y / 2) * exp(-Y / 2)", 2, "a power and an exponential"},
    {"X + (X + (X + (X + (X + (X + (X + (X + sin(Y) * sin(Y))))))))", 0,
     "its own code might need more than the eight x87 registers"},
};

TEST(SharedSubterms, KeepsEachRepeatedSubtermThatIsNotALeaf) {
    for (const TKeptCase& c : kKeptCases) {
        TLowCells cells;
        // The cells give the compiler addresses for X and Y; the formulas are not run here, so the
        // values do not matter.
        cells.Set("X", 0);
        cells.Set("Y", 0);
        TExpressionAnalyzer analyzer(c.Text);
        cells.BindAll(analyzer);
        analyzer.Compile();
        const TSharedSubterms shared(*analyzer.Root(), nullptr);
        EXPECT_EQ(shared.Kept(), c.Kept) << c.Text << ": " << c.Why;
        // With nothing kept there is nothing to store or reload, so the bytes must equal those
        // that Compile made above.
        if (c.Kept == 0)  // the formula's own code
            EXPECT_EQ(shared.Code(), TCodeBytes(analyzer.Code(), analyzer.Code() + analyzer.CodeSize())) << c.Text;
    }
}

// Copied with memcpy because an address follows a two-byte opcode and need not be aligned for a
// uint32_t.
uint32_t AddressAt(const TCodeBytes& code, std::size_t offset) {
    uint32_t address;
    std::memcpy(&address, code.data() + offset, sizeof address);
    return address;
}

TEST(SharedSubterms, TheFirstValueIsKeptInEightyBitsAndLoadedAgain) {
    TLowCells cells;
    TExpressionAnalyzer analyzer("sin(X) * sin(X)");
    cells.Set("X", 0);
    cells.BindAll(analyzer);
    analyzer.Compile();
    const TSharedSubterms shared(*analyzer.Root(), nullptr);
    const TCodeBytes& code = shared.Code();
    // FLD qword [X]; FSIN; FSTP tbyte [c]; FLD tbyte [c]; FLD tbyte [c]; FMULP; RET
    ASSERT_EQ(code.size(), 6u + 2 + 3 * 6 + 2 + 1);
    // The opcode bytes are picked out around the four-byte addresses at offsets 2, 10, 16 and 22,
    // which depend on where the cells were allocated.
    const TCodeBytes opcodes{code[0],  code[1],  code[6],  code[7],  code[8],  code[9], code[14],
                             code[15], code[20], code[21], code[26], code[27], code[28]};
    EXPECT_EQ(opcodes, (TCodeBytes{0xDD, 0x05, 0xD9, 0xFE, 0xDB, 0x3D, 0xDB, 0x2D, 0xDB, 0x2D, 0xDE, 0xC9, 0xC3}));
    EXPECT_EQ(AddressAt(code, 2), static_cast<uint32_t>(reinterpret_cast<std::uintptr_t>(cells["X"])));
    // The store at offset 8 has its address two bytes further on; the loads at 14 and 20 must name
    // the same cell.
    const uint32_t kept = AddressAt(code, 10);
    EXPECT_EQ(AddressAt(code, 16), kept);
    EXPECT_EQ(AddressAt(code, 22), kept);
    EXPECT_LT(kept, 1u << 31) << "the code reads it through a 32-bit address";
}

}  // namespace
