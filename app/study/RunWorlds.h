#pragma once
// The worlds of a modelling run, one per thread: the model variable cells and
// the power operators' scratch cell on a cache line of their own in low
// memory, and the seven formulas compiled against exactly those cells. World 0
// is the process's ModelVariables() with the default scratch cell, so a run on
// one thread compiles exactly what it always did. Constants are shared: every
// world reads the same TScalar cells and nobody writes them during a run.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/study/Study.h"
#include "compiler/ExpressionAnalyzer.h"
#include "core/Objects.h"
#include "compiler/FormulaLoop.h"
#include "compiler/VectorFormula.h"
#include "engine/FormulaEngine.h"
#include "engine/World.h"

class TRunWorlds {
public:
    // With the vector engine every world also gets the formulas' vector forms.
    explicit TRunWorlds(int count, TFormulaEngine engine = feX87);
    ~TRunWorlds();
    TRunWorlds(const TRunWorlds&) = delete;
    TRunWorlds& operator=(const TRunWorlds&) = delete;

    int Count() const { return static_cast<int>(FWorlds.size()); }
    // Compiles formula f for every world, world 0 first (its failure is the
    // run's); check() runs before each further copy, so a stop is seen between them.
    void Compile(int f, const std::string& text, const TSSList& constants, const std::function<void()>& check);
    const std::vector<TWorld>& Worlds() const { return FWorlds; }

private:
    struct TLine;
    void* FBlock = nullptr;  // the low memory of worlds 1 .. Count() - 1
    std::vector<TWorld> FWorlds;
    std::vector<int32_t*> FScratch;
    // Declared last: the code goes before the cells it reads.
    std::vector<std::array<std::unique_ptr<TExpressionAnalyzer>, fiCount>> FCompilers;
    // The same code in loops over blocks; it goes before the trees it reads.
    std::vector<std::array<std::unique_ptr<TFormulaLoop>, fiCount>> FLoops;
    TFormulaEngine FEngine;
    std::vector<std::array<std::unique_ptr<TVectorFormula>, fiCount>> FVectors;
};
