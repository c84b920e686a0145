#include "engine/FormulaPasses.h"

#include <array>
#include <utility>

#include "compiler/FormulaLoop.h"
#include "compiler/VectorFormula.h"

namespace {

// The exact engine: the formula's own loop over the block, or one call per value.
void ExactPass(const TWorld& world, TFormulaSlot slot, TPassArgument first, TPassArgument second, double* out,
               int count) {
    if (const TFormulaLoop* loop = world.Loops[slot]) {
        loop->Run(first.Values, first.Step, second.Values, second.Step, out, count);
        return;
    }
    static constexpr std::array<TCompiledFunction TWorld::*, fsCount> kFunctions{
        &TWorld::A, &TWorld::B, &TWorld::Tau, &TWorld::Theta, &TWorld::H, &TWorld::F, &TWorld::G};
    const TCompiledFunction function = world.*kFunctions[slot];
    const TFormulaCells cells = FormulaCells(slot);
    TModelVariables& c = *world.Cells;
    for (int i = 0; i < count; ++i) {
        c.*cells.First = first.Values[i * first.Step];
        c.*cells.Second = second.Values[i * second.Step];
        out[i] = CallCompiled(function);
    }
}

TPassArgument From(TPassArgument argument, int offset) {
    return {argument.Values + offset * argument.Step, argument.Step};
}

// The vector engine. An element keeps its vector value when its own
// computation is clean, and gets the exact engine's value (or fault) when it is
// not: a block that is not clean is halved until each part is clean or one
// element. So an element's value does not depend on where its block begins,
// which moves with the thread count.
void VectorPass(const TWorld& world, TVectorFormula& vector, TFormulaSlot slot, TPassArgument first,
                TPassArgument second, double* out, int count) {
    const TFormulaCells cells = FormulaCells(slot);
    TModelVariables& c = *world.Cells;
    TVectorSource sources[2];
    std::size_t sourceCount = 0;
    for (const auto& [cell, argument] : {std::pair{&(c.*cells.First), first}, std::pair{&(c.*cells.Second), second}}) {
        if (argument.Step == 0)
            *cell = *argument.Values;  // the vector form reads a cell without a source for every element
        else
            sources[sourceCount++] = {cell, argument.Values};
    }
    if (vector.Run(sources, sourceCount, out, static_cast<std::size_t>(count))) return;
    if (count == 1) {
        ExactPass(world, slot, first, second, out, 1);
        return;
    }
    const int half = count / 2;
    VectorPass(world, vector, slot, first, second, out, half);
    VectorPass(world, vector, slot, From(first, half), From(second, half), out + half, count - half);
}

}  // namespace

TFormulaCells FormulaCells(TFormulaSlot slot) {
    static constexpr std::array<TFormulaCells, fsCount> kCells{{
        {&TModelVariables::X, &TModelVariables::V},
        {&TModelVariables::X, &TModelVariables::W},
        {&TModelVariables::Z, &TModelVariables::P},
        {&TModelVariables::Z, &TModelVariables::P},
        {&TModelVariables::S, &TModelVariables::Q},
        {&TModelVariables::S, &TModelVariables::Q},
        {&TModelVariables::S, &TModelVariables::Q},
    }};
    return kCells[slot];
}

int PassBlock(const TWorld& world, int block) {
    return std::any_of(world.Loops.begin(), world.Loops.end(), [](const TFormulaLoop* loop) { return loop; }) ? block
                                                                                                              : 1;
}

void Pass(const TWorld& world, TFormulaSlot slot, int k, TPassArgument first, TPassArgument second, double* out,
          int count) {
    world.Cells->K = k;
    try {
        if (TVectorFormula* vector = world.Vectors[slot])
            VectorPass(world, *vector, slot, first, second, out, count);
        else
            ExactPass(world, slot, first, second, out, count);
    } catch (...) {
        const double arguments[2] = {first.Values[0], second.Values[0]};
        PlaceFormulaFault(slot, k, count == 1 ? arguments : nullptr);
    }
}
