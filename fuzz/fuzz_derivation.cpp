// Derives arbitrary formula texts with respect to X, simplifies, arranges and
// writes them as the derivation of the structural functions does, and checks
// that the text reads back to the very tree it was written from (written
// again, it is the same text), that the arrangement never needs more
// registers, and that nothing leaks.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "compiler/CompilerErrors.h"
#include "compiler/DerivedFormulaText.h"
#include "compiler/ExpressionAnalyzer.h"
#include "compiler/RegisterArrangement.h"
#include "compiler/TermDerivative.h"
#include "compiler/TermServices.h"
#include "compiler/TermSimplification.h"
#include "platform/Exceptions.h"
#include "platform/LowMemory.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "%s: \"%s\"\n", what, text.c_str());
    std::abort();
}

void Check(const std::string& text) {
    std::optional<TExpressionAnalyzer> analyzer;
    try {
        analyzer.emplace(text);
        CheckTree(const_cast<TTermItem*>(analyzer->Root()));
    } catch (const Exception&) {
        return;
    }
    TTermHolder derivative;
    derivative.Node = DeriveTerm(*analyzer->Root(), "X");
    if (!derivative.Node) return;
    try {
        SimplifyTerm(derivative.Node);
    } catch (const EMathError&) {
        return;
    }
    const int before = RegistersNeeded(*derivative.Node);
    ArrangeRegisters(derivative.Node);
    if (RegistersNeeded(*derivative.Node) > before) Fail("the arrangement needs more registers", text);
    const std::optional<std::string> written = DerivedFormulaText(*derivative.Node);
    if (!written) return;
    std::optional<TExpressionAnalyzer> reread;
    try {
        reread.emplace(*written);
    } catch (const Exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        Fail("a derived text does not read back", *written);
    }
    if (reread->Root()->GetText() != derivative.Node->GetText()) Fail("a derived text reads back otherwise", *written);
    if (DerivedFormulaText(*reread->Root()) != written) Fail("a derived text is written otherwise", *written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)PowerScratch();  // lives for good; not a leak
    const std::size_t blocks = LowLiveBlocks();
    Check(text);
    if (LowLiveBlocks() != blocks) Fail("low memory blocks leaked", text);
    return 0;
}
