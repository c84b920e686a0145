#pragma once
// What one thread of a modelling run computes with: the model variable cells
// and the formulas compiled against exactly those cells (compiled code reads
// absolute addresses, so threads that run at once need worlds of their own).

#include <array>

#include "compiler/CompiledFunction.h"
#include "engine/ModelVariables.h"

class TFormulaLoop;
class TVectorFormula;

// The seven formulas in compiling order.
enum TFormulaSlot { fsA, fsB, fsTau, fsTheta, fsH, fsF, fsG, fsCount };

struct TWorld {
    TModelVariables* Cells = nullptr;
    // The seven formulas in compiling order; null where a caller needs none.
    TCompiledFunction A = nullptr, B = nullptr, Tau = nullptr, Theta = nullptr, H = nullptr, F = nullptr, G = nullptr;
    // The same formulas as loops over a block of realizations (by TFormulaSlot);
    // without them (C++ functions, a test's probes) the engine calls one value
    // at a time, in the very order of the calls one realization after another.
    std::array<const TFormulaLoop*, fsCount> Loops{};
    // With the vector engine, the same formulas in vector form (by TFormulaSlot);
    // none with the exact engine.
    std::array<TVectorFormula*, fsCount> Vectors{};
};
