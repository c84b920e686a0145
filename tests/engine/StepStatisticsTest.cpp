#include "engine/StepStatistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/ColumnWork.h"
#include "engine/FilterSteps.h"
#include "platform/Exceptions.h"
#include "platform/FloatingPoint.h"

namespace {

// Seven steps: one whole group of kRowChunk and a short one.
constexpr int kSteps = 7, kRealizations = 6;

// An error planted at one step and realization, or none.
struct TPlanted {
    const char* Name;
    int Step, Realization;
    double State, Estimate;
};

const TPlanted kPlanted[] = {
    {"FiniteErrorsOnly", -1, 0, 0, 0},
    // 1e200 about a mean near 1.7e199: the square overflows in the variance.
    {"SquareTooLargeInTheSecondGroup", 5, 2, 1e200, 0},
    // 1e308 - (-1e308) is already beyond the double range.
    {"DifferenceTooLargeInTheFirstGroup", 1, 4, 1e308, -1e308},
    // Its mean is infinite, the deviation about it not a number.
    {"InfiniteEstimateInTheLastStep", 6, 0, 1, std::numeric_limits<double>::infinity()},
};

// The kind of fault a call ends with, or "" for none.
template <class Call>
std::string FaultOf(Call call) {
    try {
        call();
    } catch (const EOverflow&) {
        return "overflow";
    } catch (const EInvalidOp&) {
        return "invalid operation";
    } catch (const EZeroDivide&) {
        return "division by zero";
    }
    return "";
}

class StepStatistics : public testing::TestWithParam<TPlanted> {};

// Step by step on a window of the latest steps, against the statistics of the
// whole finished matrix: the same doubles, the same fault, and that fault only
// once the filter is done.
TEST_P(StepStatistics, OnAWindowAsOnTheWholeMatrix) {
    const TPlanted& planted = GetParam();
    TFloatingPointTraps traps;
    TMatrix states(kSteps, kRealizations, "");
    FilterResult whole{}, windowed{};
    CreateFilterResult(whole, kSteps, kRealizations);
    CreateFilterResult(windowed, kSteps, kRealizations, TMatrixFill::flZero, kRowChunk);
    ASSERT_EQ(windowed.Estimates->Rows(), kRowChunk);

    TStepStatistics statistics(windowed, states);
    std::string heldBack;
    for (int k = 0; k < kSteps; ++k) {
        for (int i = 0; i < kRealizations; ++i) {
            double x = std::sin(k + 0.3 * i), estimate = 0.8 * x + 0.01 * k * i;
            if (k == planted.Step && i == planted.Realization) x = planted.State, estimate = planted.Estimate;
            states.SetElement(k, i, x);
            whole.Estimates->SetElement(k, i, estimate);
            EstimateRow(*windowed.Estimates, k)[i] = estimate;
        }
        heldBack += FaultOf([&] { statistics.Finished(k); });
    }
    EXPECT_EQ(heldBack, "") << planted.Name;
    const std::string expected = FaultOf([&] { ComputeErrorStatistics(whole, states); });
    EXPECT_EQ(FaultOf([&] { statistics.Complete(); }), expected) << planted.Name;
    if (expected.empty())
        for (int k = 0; k < kSteps; ++k) {
            EXPECT_EQ(windowed.MeanError->GetElement(k), whole.MeanError->GetElement(k)) << k;
            EXPECT_EQ(windowed.ErrorVariance->GetElement(k), whole.ErrorVariance->GetElement(k)) << k;
        }
    if (planted.Step >= 0) EXPECT_NE(expected, "") << planted.Name << ": the fixture must fault";
    ReleaseFilterResult(whole);
    ReleaseFilterResult(windowed);
}

INSTANTIATE_TEST_SUITE_P(Errors, StepStatistics, testing::ValuesIn(kPlanted),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
