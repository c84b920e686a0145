// The step number each formula reads in its cell K, per formula and stage: the
// simulation and the five filters, on one world and on a pool of three, with
// formulas that count the values of K they are called with.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/FilterTable.h"
#include "engine/ParallelWork.h"
#include "engine/Random.h"
#include "engine/Simulation.h"
#include "platform/FloatingPoint.h"

namespace {

// The formulas in the order of a world's entries.
enum : int { fiObject, fiMeasure, fiTau, fiTheta, fiH, fiF, fiG, fiCount };

constexpr int kWorlds = 3;
constexpr int kSteps = 6, kRealizations = 50;

// Per world and formula: how often each value of K was seen. A world is used by
// one thread at a time, so its counts need no lock.
using TSeen = std::array<std::map<double, int>, fiCount>;
std::array<TModelVariables, kWorlds> gCells;
std::array<TSeen, kWorlds> gSeen;

// A stable linear system whose structural functions are its moments.
long double Value(int formula, const TModelVariables& c) {
    switch (formula) {
        case fiObject: return 0.9L * c.X + 0.5L * c.V;
        case fiMeasure: return c.X + 0.5L * c.W;
        case fiTau: return 0.9L * c.Z;
        case fiTheta: return 0.81L * c.P + 0.25L;
        case fiH: return c.S;
        case fiF: return c.Q + 0.25L;
        default: return 1.0L;
    }
}

template <int W, int F>
long double Counting() {
    ++gSeen[W][F][gCells[W].K];
    return Value(F, gCells[W]);
}

template <int W>
TWorld CountingWorld() {
    return {&gCells[W],           Counting<W, fiObject>, Counting<W, fiMeasure>, Counting<W, fiTau>,
            Counting<W, fiTheta>, Counting<W, fiH>,      Counting<W, fiF>,       Counting<W, fiG>};
}

// Every world's K spoiled, every count cleared: a stage that does not store k shows.
void Reset() {
    for (TModelVariables& cells : gCells) cells.K = -1;
    for (TSeen& seen : gSeen)
        for (auto& counts : seen) counts.clear();
}

TSeen AllWorlds() {
    TSeen all;
    for (const TSeen& seen : gSeen)
        for (int f = 0; f < fiCount; ++f)
            for (const auto& [k, count] : seen[f]) all[f][k] += count;
    return all;
}

// How a stage calls formula: per realization and step, `perStep` times, at
// k = 0 .. N-1, or only up to N-2 when it carries to the next step.
struct TCalls {
    int Formula;
    int PerStep;
    bool UpToLast;
};
struct TStage {
    const char* Name;
    std::vector<TCalls> Calls;
};

const TStage kStages[] = {
    {"simulation", {{fiObject, 1, false}, {fiMeasure, 1, true}}},
    {"AOF", {{fiTau, 1, true}, {fiTheta, 1, true}, {fiH, 1, true}, {fiF, 1, true}, {fiG, 1, true}}},
    {"MAOF", {{fiTau, 1, true}, {fiTheta, 1, false}, {fiH, 1, true}, {fiF, 1, true}, {fiG, 1, true}}},
    {"DUOF", {{fiObject, 1, true}, {fiMeasure, 1, true}}},
    {"FOS", {{fiTau, 1, true}, {fiTheta, 1, true}, {fiH, 1, true}, {fiF, 1, true}, {fiG, 1, true}}},
    {"MFOS", {{fiTau, 1, true}, {fiTheta, 1, false}, {fiH, 1, true}, {fiF, 1, true}, {fiG, 1, true}}},
};

TSeen Expected(const TStage& stage) {
    TSeen expected;
    for (const TCalls& calls : stage.Calls)
        for (int k = 0; k < (calls.UpToLast ? kSteps : kSteps - 1); ++k)
            expected[calls.Formula][k] = calls.PerStep * kRealizations;
    return expected;
}

// The simulation, then each filter on its results, on work; the counts per stage.
std::vector<TSeen> RunStages(TColumnWork& work) {
    TFloatingPointTraps traps;
    std::vector<TSeen> seen;
    TMatrix states(kSteps, kRealizations, ""), measurements(kSteps, kRealizations, "");
    RandomState = 2024;
    Reset();
    SimulateSystem(work, states, measurements);
    seen.push_back(AllWorlds());
    for (const TFilterFacts& filter : FilterTable()) {
        TMatrix estimates(kSteps, kRealizations, "");
        Reset();
        filter.Run(work, states, measurements, estimates, TFitLog());
        seen.push_back(AllWorlds());
    }
    return seen;
}

std::string Describe(const TSeen& seen) {
    std::string text;
    for (int f = 0; f < fiCount; ++f) {
        text += "formula " + std::to_string(f) + ":";
        for (const auto& [k, count] : seen[f]) text += " k=" + std::to_string(k) + " x" + std::to_string(count);
        text += "\n";
    }
    return text;
}

TEST(StepNumber, EachFormulaReadsItsStepInEveryStageOnOneWorldAndOnThree) {
    TSerialWork serial(CountingWorld<0>());
    TParallelWork parallel({CountingWorld<0>(), CountingWorld<1>(), CountingWorld<2>()}, nullptr, 7);
    for (TColumnWork* work : {static_cast<TColumnWork*>(&serial), static_cast<TColumnWork*>(&parallel)}) {
        const std::vector<TSeen> seen = RunStages(*work);
        ASSERT_EQ(seen.size(), std::size(kStages));
        for (std::size_t s = 0; s < seen.size(); ++s)
            EXPECT_EQ(seen[s], Expected(kStages[s]))
                << kStages[s].Name << (work == &serial ? ", one world" : ", three worlds") << "\n"
                << Describe(seen[s]);
    }
}

}  // namespace
