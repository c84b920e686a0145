// The engine's loops over blocks of realizations against its calls one value
// at a time, realization after realization (the worlds without loops): the
// same doubles, and the same first fault where faults fall in the middle of
// blocks, in several blocks and in several chunks at once, on 1, 2, 3 and 7
// threads.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/study/RunWorlds.h"
#include "core/Matrix.h"
#include "engine/FilterTable.h"
#include "engine/Random.h"
#include "engine/Simulation.h"
#include "platform/Cp1251.h"
#include "platform/FloatingPoint.h"
#include "tests/study/OnThreads.h"

namespace {

constexpr int kThreadCounts[] = {1, 2, 3, 7};

struct TBlockCase {
    const char* Name;
    std::array<const char*, fiCount> Formulas;  // a, b, tau, theta, h, F, G
    int Steps, Realizations;
    // Measurements changed after the simulation: step, realization, value.
    std::vector<std::array<double, 3>> Changes;
};

// What a simulation or a filter leaves: its matrix's bytes, or the fault's kind and message.
struct TOutcome {
    std::vector<double> Values;
    std::string Fault;
    bool operator==(const TOutcome& other) const {
        return Fault == other.Fault && Values.size() == other.Values.size() &&
               (Values.empty() || std::memcmp(Values.data(), other.Values.data(), Values.size() * sizeof(double)) == 0);
    }
};

template <class Run>
TOutcome OutcomeOf(Run run, const TMatrix& result) {
    TOutcome outcome;
    try {
        run();
        outcome.Values.assign(result.Data(), result.Data() + static_cast<std::size_t>(result.Rows()) * result.Cols());
    } catch (const Exception& fault) {
        outcome.Fault = std::string(typeid(fault).name()) + ": " + fault.what();
    }
    return outcome;
}

std::vector<TWorld> WithoutLoops(std::vector<TWorld> worlds) {
    for (TWorld& world : worlds) world.Loops = {};
    return worlds;
}

class FormulaBlocks : public testing::TestWithParam<TBlockCase> {};

TEST_P(FormulaBlocks, GiveTheDoublesAndTheFirstFaultOfOneCallAtATime) {
    const TBlockCase& c = GetParam();
    TFloatingPointTraps traps;
    TRunWorlds worlds(7);
    const TSSList constants;
    for (int f = 0; f < fiCount; ++f) worlds.Compile(f, Cp1251(c.Formulas[f]), constants, [] {});
    const std::vector<TWorld> looped = worlds.Worlds(), called = WithoutLoops(looped);

    for (int threads : kThreadCounts) {
        TMatrix states(c.Steps, c.Realizations, ""), measurements(c.Steps, c.Realizations, "");
        TMatrix otherStates(c.Steps, c.Realizations, ""), otherMeasurements(c.Steps, c.Realizations, "");
        RandomState = 5;
        const TOutcome expected = OutcomeOf(
            [&] { OnThreads(called, 1, [&](TColumnWork& work) { SimulateSystem(work, states, measurements); }); },
            measurements);
        RandomState = 5;
        const TOutcome got = OutcomeOf(
            [&] {
                OnThreads(looped, threads,
                          [&](TColumnWork& work) { SimulateSystem(work, otherStates, otherMeasurements); });
            },
            otherMeasurements);
        EXPECT_TRUE(got == expected) << "simulation, " << threads << " threads: " << got.Fault << " | "
                                     << expected.Fault;
        if (!expected.Fault.empty()) continue;
        EXPECT_EQ(0, std::memcmp(states.Data(), otherStates.Data(), sizeof(double) * c.Steps * c.Realizations));

        for (const auto& [k, i, value] : c.Changes)
            measurements.SetElement(static_cast<int>(k), static_cast<int>(i), value);
        for (int index = 0; index < kFilterCount; ++index) {
            TMatrix estimates(c.Steps, c.Realizations, ""), otherEstimates(c.Steps, c.Realizations, "");
            const TFilterRun run = FilterTable()[index].Run;
            const TOutcome one = OutcomeOf(
                [&] {
                    OnThreads(called, 1, [&](TColumnWork& work) { run(work, states, measurements, estimates, {}); });
                },
                estimates);
            const TOutcome block = OutcomeOf(
                [&] {
                    OnThreads(looped, threads,
                              [&](TColumnWork& work) { run(work, states, measurements, otherEstimates, {}); });
                },
                otherEstimates);
            EXPECT_TRUE(block == one) << FilterTable()[index].Name << ", " << threads << " threads: " << block.Fault
                                      << " | " << one.Fault;
        }
    }
}

// Tau's logarithm is invalid where z < -3, theta's exponential overflows where
// z > 709.8. The changed measurements put such z in the middle of blocks: in
// one block an overflow in theta at a realization before an invalid tau of
// the same step (formula by formula over the block, tau would fault first),
// and more of both in later blocks and chunks and at other steps, so that
// the filters that go realization after realization and those that go step
// after step meet different faults first.
const std::vector<std::array<double, 3>> kSpikes{{2, 600, -1e6}, {1, 300, 1e6},   {1, 310, -1e6},
                                                 {1, 2100, 1e6}, {1, 2101, -1e6}, {3, 1700, -1e6}};

INSTANTIATE_TEST_SUITE_P(
    Engine, FormulaBlocks,
    testing::Values(TBlockCase{"Linear",
                               {"0.9 * X + 0.5 * V + K / 50", "X + 0.5 * W - K / 70", "0.9 * z + K / 50",
                                "0.81 * P + 0.25", "s - K / 70", "Q + 0.25", "1 + K / 1000"},
                               12,
                               3001,
                               {}},
                    TBlockCase{"Sine",
                               {"2 * sin(X) + 0.5 * V", "X + 0.3 * W", "2 * sin(z) * exp(-P / 2)",
                                "4 * (1 - cos(2 * z) * exp(-2 * P)) / 2 - 4 * sin(z) * sin(z) * exp(-P) + 0.25", "s",
                                "Q + 0.09", "1"},
                               9,
                               1500,
                               {}},
                    TBlockCase{"PowersAndJumps",
                               {"abs(X) ^ 0.5 * arctg(X) + (X ^ 3) / 10 + 0.5 * V", "X + ln(1 + X * X) + 0.5 * W",
                                "z ^ 2 / 3", "P ^ -2 + 0.25", "s ^ 3 / 3", "Q + 0.25 + s ^ 2", "1 + s ^ 2 / 10"},
                               8,
                               2000,
                               {}},
                    TBlockCase{"FaultsInSeveralBlocks",
                               {"0.9 * X + 0.5 * V", "X + 0.5 * W", "ln(z + 3)", "exp(z) + P", "s", "Q + 1", "1"},
                               6,
                               3000,
                               kSpikes},
                    TBlockCase{"SimulationFaultsEarlyAndLate",
                               {"0.9 * X + 0.5 * V + exp(300 * (X - 2.2))", "sqrt(X + 2) + 0.5 * W", "z", "P", "s",
                                "Q + 1", "1"},
                               20,
                               3000,
                               {}}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
