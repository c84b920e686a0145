// Where a failed run met its fault: the formula, the step, the realization
// and the arguments, or the filter whose own arithmetic faulted; the same on
// every thread count.

#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <vector>

#include "app/study/ModellingRun.h"
#include "engine/Random.h"
#include "platform/Cp1251.h"

namespace {

constexpr int kThreadCounts[] = {1, 2, 3, 7, 0};
constexpr int kSteps = 8, kRealizations = 3000;

std::string Shortest(double x) {
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, x).ptr);
}

// The generator's draws of one realization, in the simulation's order:
// x(0), V(0) ... V(N-2), W(0) ... W(N-1).
struct TDraws {
    double X0;
    std::vector<double> V, W;
};
std::vector<TDraws> Draws(uint32_t seed) {
    RandomState = seed;
    std::vector<TDraws> all(kRealizations);
    for (TDraws& d : all) {
        d.X0 = static_cast<double>(StdGaussRandom());
        for (int k = 0; k + 1 < kSteps; ++k) d.V.push_back(static_cast<double>(StdGaussRandom()));
        for (int k = 0; k < kSteps; ++k) d.W.push_back(static_cast<double>(StdGaussRandom()));
    }
    return all;
}

// The expected second line and place, worked out from the study and the generator's draws.
struct TExpected {
    std::string Line;
    TRunFaultPlace Place;
};

struct TCase {
    const char* Name;
    std::vector<std::pair<TFormulaIndex, const char*>> Formulas;  // replacing the initial study's
    TExpected (*Expected)(const std::vector<TDraws>& draws);
};

// a = k: x(k) = k - 1 from step 1 on, so b divides by zero at step 3 in the first realization.
TExpected KnownArgument(const std::vector<TDraws>& draws) {
    return {"Формула b(X, W), шаг 3, реализация 1, X = 2, W = " + Shortest(draws[0].W[3]), {1, -1, 3, 1}};
}

// The first realization, in order, whose trajectory x(k+1) = 0.5 x + V passes 3.7:
// here number 457, in a later chunk on every thread count, with later ones that fault too.
TExpected FirstPastTheRoot(const std::vector<TDraws>& draws) {
    for (std::size_t i = 0; i < draws.size(); ++i) {
        double x = draws[i].X0;
        for (int k = 0; k + 1 < kSteps; ++k) {
            const int realization = static_cast<int>(i) + 1;
            if (x > 3.7)
                return {"Формула a(X, V), шаг " + std::to_string(k) + ", реализация " + std::to_string(realization) +
                            ", X = " + Shortest(x) + ", V = " + Shortest(draws[i].V[k]),
                        {0, -1, k, realization}};
            x = 0.5 * x + draws[i].V[k];
        }
    }
    return {"none passes 3.7", {}};
}

const TCase kCases[] = {
    {"KnownArgument", {{fiObject, "k"}, {fiMeasure, "X / (X - 2)"}}, KnownArgument},
    {"RealizationInALaterChunk", {{fiObject, "0.5 * X + V + 0 * sqrt(3.7 - X)"}}, FirstPastTheRoot},
    // F = k - 2: the gain's division, the AOF's own, fails at step 2.
    {"OwnDivisionAtALaterStep",
     {{fiF, "k - 2"}},
     [](const std::vector<TDraws>&) {
         return TExpected{"Фильтр АОФ, шаг 2, реализация 1", {-1, 0, 2, 1}};
     }},
    // G = k - 3: every MAOF correction term of step 3 is 0, and the line fitted on them is 0 / 0.
    {"OwnFitAtALaterStep",
     {{fiG, "k - 3"}},
     [](const std::vector<TDraws>&) {
         return TExpected{"Фильтр МАОФ, шаг 3", {-1, 1, 3, std::nullopt}};
     }},
};

class FaultPlaces : public testing::TestWithParam<TCase> {};

TEST_P(FaultPlaces, SecondLineAndPlaceOnEveryThreadCount) {
    const TCase& c = GetParam();
    TStudyInput input = InitialStudy();
    for (const auto& [formula, text] : c.Formulas) input.Formulas[formula] = Cp1251(text);
    input.Steps = kSteps;
    input.Iterations = kRealizations;
    input.Seed = 4242;
    const TExpected expected = c.Expected(Draws(*input.Seed));
    for (int threads : kThreadCounts) {
        TModellingResults results;
        TRunControl control;
        control.Threads = threads;
        const std::optional<TRunFailure> failure = RunModelling(input, TSSList(), results, control);
        ASSERT_TRUE(failure) << threads << " threads";
        const std::string message = Cp1251ToUtf8(failure->Message);
        EXPECT_EQ(message.substr(message.find('\n') + 1), expected.Line) << threads << " threads";
        ASSERT_TRUE(failure->Place) << threads << " threads";
        EXPECT_EQ(failure->Place->Formula, expected.Place.Formula) << threads;
        EXPECT_EQ(failure->Place->Filter, expected.Place.Filter) << threads;
        EXPECT_EQ(failure->Place->Step, expected.Place.Step) << threads;
        EXPECT_EQ(failure->Place->Realization, expected.Place.Realization) << threads;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FaultPlaces, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Faults that are no floating-point fault of the engine get no second line.
TEST(FaultPlaces, CompilingAndFoldingFaultsKeepTheirOneLine) {
    TStudyInput input = InitialStudy();
    input.Formulas[fiH] = "s + 1 / 0";
    TModellingResults results;
    const std::optional<TRunFailure> failure = RunModelling(input, TSSList(), results);
    ASSERT_TRUE(failure);
    EXPECT_EQ(Cp1251ToUtf8(failure->Message), "Деление на ноль на этапе компилирования h(s, Q)");
    EXPECT_FALSE(failure->Place);
}

}  // namespace
