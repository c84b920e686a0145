#pragma once
// What one thread of a modelling run computes with: the model variable cells
// and the formulas compiled against exactly those cells (compiled code reads
// absolute addresses, so threads that run at once need worlds of their own).

#include "compiler/CompiledFunction.h"
#include "engine/ModelVariables.h"

struct TWorld {
    TModelVariables* Cells = nullptr;
    // The seven formulas in compiling order; null where a caller needs none.
    TCompiledFunction A = nullptr, B = nullptr, Tau = nullptr, Theta = nullptr, H = nullptr, F = nullptr, G = nullptr;
};
