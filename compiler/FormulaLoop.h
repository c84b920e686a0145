#pragma once
// A compiled formula run over a block of elements without a call per value:
// for each element its two argument cells get the element's values, the
// formula's own x86-64 translation runs unchanged (every x87 instruction,
// extended precision inside), and the result is stored as a double and waited
// for, as CallCompiled does. So every element gets the doubles of one call,
// and a fault leaves the loop as the exception of that element's call.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "compiler/ExecutableCode.h"
#include "compiler/SharedSubterms.h"
#include "compiler/TermTree.h"

class TFormulaLoop {
public:
    // ia32: a block that Compile made, whose one RET ends it; firstCell and
    // secondCell: the cells the loop fills for it. The formula's tree and
    // cells must outlive the loop. Throws EOutOfMemory when the code cannot be
    // placed.
    TFormulaLoop(const TCodeBytes& ia32, double* firstCell, double* secondCell);
    // The formula of the tree (compiled already, its variables bound) with its
    // repeated subterms computed once (compiler/SharedSubterms.h): the same
    // doubles and faults as its own code. powerScratch as for GetCode.
    TFormulaLoop(const TTermItem& root, int32_t* powerScratch, double* firstCell, double* secondCell);

    // out[i] := the formula with the cells at first[i * firstStep] and
    // second[i * secondStep], for i = 0 .. count - 1 in order; a step of 0
    // gives every element the same value.
    void Run(const double* first, std::ptrdiff_t firstStep, const double* second, std::ptrdiff_t secondStep,
             double* out, int count) const;

private:
    std::unique_ptr<TSharedSubterms> FShared;  // the kept subterms' cells, as long as the code
    TExecutableCode FCode;
};
