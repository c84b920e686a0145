// The filter table against the prescribed functions: each key's run function
// must be the filter of that name, and each filter must have a curve of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

#include "EngineFormulas.h"
#include "InitialStudy.h"
#include "engine/FilterTable.h"
#include "platform/FloatingPoint.h"

namespace {

using namespace formulas;

using TPrescribed = std::function<void(const TMatrix&, const TMatrix&, TMatrix&)>;

TPrescribed Structural(void (*filter)(const TMatrix&, const TMatrix&, TCompiledFunction, TCompiledFunction,
                                      TCompiledFunction, TCompiledFunction, TCompiledFunction, TMatrix&,
                                      const TFitLog&)) {
    return [filter](const TMatrix& x, const TMatrix& y, TMatrix& est) {
        filter(x, y, InitialTau, InitialTheta, InitialH, InitialF, One, est, TFitLog());
    };
}

bool Same(const TMatrix& a, const TMatrix& b) {
    return std::memcmp(a.Data(), b.Data(), sizeof(double) * a.Rows() * a.Cols()) == 0;
}

TEST(FilterTable, EachKeyRunsTheFilterOfThatName) {
    const std::pair<std::string_view, TPrescribed> named[] = {
        {"AOF", Structural(RunAOF)},
        {"MAOF", Structural(RunMAOF)},
        {"DUOF", [](const TMatrix& x, const TMatrix& y, TMatrix& est) { RunDUOF(x, y, InitialA, InitialB, est); }},
        {"FOS", Structural(RunFOS)},
        {"MFOS", Structural(RunMFOS)},
    };
    const int n = 5, r = 40;
    const TInitialStudy study(n, r);
    const TMatrix &states = study.States, &measurements = study.Measurements;
    TFloatingPointTraps traps;
    TSerialWork work({&C(), InitialA, InitialB, InitialTau, InitialTheta, InitialH, InitialF, One});
    std::vector<TMatrix> expected;
    for (int i = 0; i < kFilterCount; ++i) {
        ASSERT_EQ(FilterTable()[i].Key, named[i].first) << "run order";
        expected.emplace_back(n, r, "");
        named[i].second(states, measurements, expected.back());
        TMatrix got(n, r, "");
        FilterTable()[i].Run(work, states, measurements, got, TFitLog());
        EXPECT_TRUE(Same(got, expected.back())) << named[i].first;
    }
    // The study tells every two filters apart, so a row that ran another filter would show.
    for (int i = 0; i < kFilterCount; ++i)
        for (int j = i + 1; j < kFilterCount; ++j) EXPECT_FALSE(Same(expected[i], expected[j])) << i << ", " << j;
}

// Two filters on one curve would write one row of the criteria data and share a colour.
TEST(FilterTable, EveryFilterHasACurveOfItsOwnBeforeTheBounds) {
    std::vector<int> slots;
    for (const TFilterFacts& filter : FilterTable()) slots.push_back(filter.CurveSlot);
    std::sort(slots.begin(), slots.end());
    EXPECT_EQ(slots, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(kOptimalCurveSlot, kFilterCount);
}

}  // namespace
