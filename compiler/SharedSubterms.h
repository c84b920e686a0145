#pragma once
// A formula's IA-32 code with each repeated subterm computed once, for the
// engine's loops (compiler/FormulaLoop.h): sin(z) * sin(z) takes one FSIN.
// The first time a repeated subterm is computed its value is also kept in an
// 80-bit cell of low memory (FSTP TBYTE; FLD TBYTE: nothing is rounded); each
// later time it is loaded from there instead of computed. The subterm reads
// the same cells and constants both times, so it would give the same value
// and, having once run without a fault, no fault the second time. So every
// value and every fault stays as in the formula's own code (Compile's bytes,
// which this code leaves alone), as long as that code keeps within the eight
// x87 registers: a formula that might not, and one without a repeated
// subterm, keeps its own code here too.

#include <cstdint>

#include "compiler/TermTree.h"

class TSharedSubterms {
public:
    // The tree and its cells must outlive the code; powerScratch as for GetCode.
    TSharedSubterms(const TTermItem& root, int32_t* powerScratch);
    ~TSharedSubterms();
    TSharedSubterms(const TSharedSubterms&) = delete;
    TSharedSubterms& operator=(const TSharedSubterms&) = delete;

    // IA-32 code ending in RET, of the byte forms the translation knows.
    const TCodeBytes& Code() const { return FCode; }
    // How many subterms are kept (0: the formula's own code).
    int Kept() const { return FKept; }

private:
    TCodeBytes FCode;
    int FKept = 0;
    void* FCells = nullptr;  // FKept cells of 16 bytes in low memory
};
