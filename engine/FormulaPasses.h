#pragma once
// The formulas over a block of realizations: each element's two cells get its
// values, the formula runs, its result goes to the element's place. With the
// world's loops (compiler/FormulaLoop.h) the formula's own code loops over the
// block; without them each value is one CallCompiled. Either way every element
// gets the doubles of one call.
//
// A filter phase in blocks computes each element from that element's inputs
// alone, formula by formula over the block, in the order in which one element
// calls them. So on a block of one element it makes exactly the calls of the
// per-realization loop, and a block that faults is run again one element after
// another: the fault thrown is the one the realizations in order meet first.

#include <algorithm>

#include "engine/FaultPlace.h"
#include "engine/World.h"
#include "platform/Exceptions.h"

// The cells each formula reads its two arguments from: a(X, V), b(X, W),
// tau and theta (Z, P), h, F and G (S, Q).
struct TFormulaCells {
    double TModelVariables::*First;
    double TModelVariables::*Second;
};
TFormulaCells FormulaCells(TFormulaSlot slot);

// An argument of a pass: element i's value is Values[i * Step]; a step of 0
// gives every element one value. Steps are 1 or 0 (the vector engine reads
// nothing else).
struct TPassArgument {
    const double* Values;
    int Step;
};
inline TPassArgument Each(const double* values) { return {values, 1}; }
inline TPassArgument Same(const double& value) { return {&value, 0}; }

// out[i] := the formula in slot with its cells at the arguments' element i,
// i = 0 .. count - 1, and the step number k in the cell K; in vector form where
// the world has it, each element that the vector form does not compute cleanly
// by the exact engine. A fault leaves placed at the formula and k, and with
// one element at its arguments.
void Pass(const TWorld& world, TFormulaSlot slot, int k, TPassArgument first, TPassArgument second, double* out,
          int count);

// Elements per block: the block's rows of intermediate values stay in the cache.
inline constexpr int kPassBlock = 256;

// The block size a phase uses on world: one element at a time without loops,
// so that the calls come exactly as one realization after another makes them.
int PassBlock(const TWorld& world, int block = kPassBlock);

// body(i, i + 1); a fault leaves placed at realization i.
template <class Body>
void ForPassElement(int i, Body& body) {
    try {
        body(i, i + 1);
    } catch (...) {
        PlaceFaultAtRealization(i);
    }
}

// body(from, to) over [first, last) in blocks of at most block elements; a
// block that ends in a floating-point fault runs again element by element.
template <class Body>
void ForPassBlocks(int first, int last, int block, Body&& body) {
    for (int from = first; from < last; from += block) {
        const int to = std::min(from + block, last);
        if (to - from == 1) {
            ForPassElement(from, body);
            continue;
        }
        try {
            body(from, to);
        } catch (const EMathError&) {
            for (int i = from; i < to; ++i) ForPassElement(i, body);
            throw;
        }
    }
}
