#include "engine/FormulaPasses.h"

#include <array>

#include "compiler/FormulaLoop.h"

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
    TModelVariables& c = *world.Cells;
    c.K = k;
    try {
        if (const TFormulaLoop* loop = world.Loops[slot]) {
            loop->Run(first.Values, first.Step, second.Values, second.Step, out, count);
            return;
        }
        static constexpr std::array<TCompiledFunction TWorld::*, fsCount> kFunctions{
            &TWorld::A, &TWorld::B, &TWorld::Tau, &TWorld::Theta, &TWorld::H, &TWorld::F, &TWorld::G};
        const TCompiledFunction function = world.*kFunctions[slot];
        const TFormulaCells cells = FormulaCells(slot);
        for (int i = 0; i < count; ++i) {
            c.*cells.First = first.Values[i * first.Step];
            c.*cells.Second = second.Values[i * second.Step];
            out[i] = CallCompiled(function);
        }
    } catch (...) {
        const double arguments[2] = {first.Values[0], second.Values[0]};
        PlaceFormulaFault(slot, k, count == 1 ? arguments : nullptr);
    }
}
