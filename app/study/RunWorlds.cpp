#include "app/study/RunWorlds.h"

#include <cstdint>
#include <new>

#include "app/study/ConstantCells.h"
#include "compiler/FormulaLoop.h"
#include "core/Matrix.h"
#include "engine/FormulaPasses.h"
#include "platform/LowMemory.h"

namespace {

constexpr std::size_t kCacheLine = 64;

// The two names of each formula, in compiling order; their cells are the
// engine's (FormulaCells). Every formula also reads the step number.
constexpr std::array<std::array<const char*, 2>, fiCount> kVariables{{
    {"X", "V"},
    {"X", "W"},
    {"Z", "P"},
    {"Z", "P"},
    {"S", "Q"},
    {"S", "Q"},
    {"S", "Q"},
}};

constexpr std::array<TCompiledFunction TWorld::*, fiCount> kEntries{
    &TWorld::A, &TWorld::B, &TWorld::Tau, &TWorld::Theta, &TWorld::H, &TWorld::F, &TWorld::G};

}  // namespace

// Cache lines of their own: no two threads write to one line.
struct alignas(kCacheLine) TRunWorlds::TLine {
    TModelVariables Cells{};
    int32_t PowerScratch = 0;
};

TRunWorlds::TRunWorlds(int count, TFormulaEngine engine)
    : FWorlds(1), FScratch(1, nullptr), FCompilers(count), FLoops(count), FEngine(engine), FVectors(count) {
    FWorlds[0].Cells = &ModelVariables();
    if (count > 1) {
        FBlock = LowAllocate(static_cast<std::size_t>(count - 1) * sizeof(TLine) + kCacheLine);
        const auto start = (reinterpret_cast<uintptr_t>(FBlock) + kCacheLine - 1) / kCacheLine * kCacheLine;
        auto* lines = reinterpret_cast<TLine*>(start);
        for (int w = 1; w < count; ++w) {
            TLine* line = new (&lines[w - 1]) TLine;
            FWorlds.push_back(TWorld{&line->Cells});
            FScratch.push_back(&line->PowerScratch);
        }
    }
}

TRunWorlds::~TRunWorlds() {
    FLoops.clear();
    FCompilers.clear();
    LowFree(FBlock);
}

void TRunWorlds::Compile(int f, const std::string& text, const TSSList& constants, const std::function<void()>& check) {
    const TNamedCells constantCells = ConstantCells(constants);
    for (int w = 0; w < Count(); ++w) {
        if (w > 0) check();
        auto& compiler = FCompilers[w][f];
        compiler = std::make_unique<TExpressionAnalyzer>(text);
        TModelVariables& cells = *FWorlds[w].Cells;
        const TFormulaCells formulaCells = FormulaCells(static_cast<TFormulaSlot>(f));
        double* const first = &(cells.*formulaCells.First);
        double* const second = &(cells.*formulaCells.Second);
        compiler->BindVariable(kVariables[f][0], first);
        compiler->BindVariable(kVariables[f][1], second);
        compiler->BindVariable("K", &cells.K);
        compiler->BindVariables(constantCells);  // after the model variables: a constant of their name wins
        if (FScratch[w]) compiler->BindPowerScratch(FScratch[w]);
        FWorlds[w].*kEntries[f] = compiler->Compile();
        // The engine's loops over blocks of realizations run the same formula,
        // its repeated subterms computed once.
        auto& loop = FLoops[w][f];
        loop = std::make_unique<TFormulaLoop>(*compiler->Root(), FScratch[w], first, second);
        FWorlds[w].Loops[f] = loop.get();
        if (FEngine == feVector) {
            auto& vector = FVectors[w][f];
            vector = std::make_unique<TVectorFormula>(*compiler->Root());
            FWorlds[w].Vectors[f] = vector.get();
        }
    }
}
