/*
 * Checks the mean and variance of the error that ComputeErrorStatistics writes for each step, and
 * the life of the matrices that hold them. CreateFilterResult comes first to supply the three
 * matrices, a test then fills Estimates, and ReleaseFilterResult gives them up at the end. Rows
 * are steps and columns are realizations. Statistics are compared exactly, so the inputs are
 * chosen to make the rounding predictable.
 */
#include "engine/FilterResult.h"

#include <gtest/gtest.h>

#include "platform/Exceptions.h"
#include "platform/FloatingPoint.h"

namespace {

// The error is the same in every realization, so its mean is -Shift and its variance 0.
struct TOffset {
    const char* Name;
    double Shift;  // estimate = state + Shift
    double Mean, Variance;
};

class ErrorStatistics : public testing::TestWithParam<TOffset> {};

TEST_P(ErrorStatistics, ErrorIsStateMinusEstimate) {
    const int n = 3, r = 4;
    TMatrix states(n, r, "");
    // Whole numbers this small, at most 2 * 10 + 9 = 29, are exact in binary, so Shift is
    // recovered without rounding.
    for (int k = 0; k < n; ++k)
        for (int i = 0; i < r; ++i) states.SetElement(k, i, k * 10.0 + i * i);
    FilterResult result{};
    CreateFilterResult(result, n, r);
    for (int k = 0; k < n; ++k)
        for (int i = 0; i < r; ++i) result.Estimates->SetElement(k, i, states.GetElement(k, i) + GetParam().Shift);
    ComputeErrorStatistics(result, states);
    for (int k = 0; k < n; ++k) {
        EXPECT_EQ(result.MeanError->GetElement(k), GetParam().Mean);
        EXPECT_EQ(result.ErrorVariance->GetElement(k), GetParam().Variance);
        // The mean square error is the mean squared plus the variance; here the variance is 0,
        // which leaves 1 for StatePlusOne.
        const double criterion =
            result.MeanError->GetElement(k) * result.MeanError->GetElement(k) + result.ErrorVariance->GetElement(k);
        EXPECT_EQ(criterion, GetParam().Mean * GetParam().Mean);
    }
    ReleaseFilterResult(result);
}

INSTANTIATE_TEST_SUITE_P(Estimates, ErrorStatistics,
                         testing::Values(TOffset{"Exact", 0.0, 0.0, 0.0}, TOffset{"StatePlusOne", 1.0, -1.0, 0.0}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Errors worked out by hand, one row per case: the mean and the variance about
// it (divided by R - 1), each a single sum over the realizations left to right.
struct TErrorRow {
    const char* Why;
    double States[4], Estimates[4];
    double Mean, Variance;
};

// In the last row the mean 0.25 is lost beside 1e16, so two squares round to 1e32 each, and the
// two squares of 0.75 vanish in their sum 2e32.
const TErrorRow kErrorRows[] = {
    // errors 2, 4, 9, 1: mean 4, squares about it 4 + 0 + 25 + 9
    {"spread errors", {3, 5, 10, 2}, {1, 1, 1, 1}, 4.0, 38.0 / 3.0},
    // errors of both signs: -1, 1, -3, 3 about 0
    {"estimates on both sides", {0, 0, 0, 0}, {1, -1, 3, -3}, 0.0, 20.0 / 3.0},
    // 1e16 + 1 rounds back to 1e16, so only the last 1 survives: another order
    // of summation gives another mean
    {"order of summation", {1e16, 1, -1e16, 1}, {0, 0, 0, 0}, 0.25, 2e32 / 3.0},
};

TEST(FilterResult, ErrorStatisticsOfRowsWorkedOutByHand) {
    // All cases share one result, a row each, so a sum carried over into the next row would show.
    const int r = 4, n = static_cast<int>(std::size(kErrorRows));
    TMatrix states(n, r, "");
    FilterResult result{};
    CreateFilterResult(result, n, r);
    for (int k = 0; k < n; ++k)
        for (int i = 0; i < r; ++i) {
            states.SetElement(k, i, kErrorRows[k].States[i]);
            result.Estimates->SetElement(k, i, kErrorRows[k].Estimates[i]);
        }
    ComputeErrorStatistics(result, states);
    for (int k = 0; k < n; ++k) {
        SCOPED_TRACE(kErrorRows[k].Why);
        EXPECT_EQ(result.MeanError->GetElement(k), kErrorRows[k].Mean);
        EXPECT_EQ(result.ErrorVariance->GetElement(k), kErrorRows[k].Variance);
    }
    ReleaseFilterResult(result);
}

TEST(FilterResult, ErrorThatIsNotFiniteFaults) {
    TMatrix states(2, 10, "");
    FilterResult result{};
    CreateFilterResult(result, 2, 10);
    states.SetElement(1, 7, 1e308);
    result.Estimates->SetElement(1, 7, -1e308);  // the error 2e308 overflows
    {
        // The traps turn the overflow into an exception instead of an infinity; the inner block
        // ends them before the release.
        TFloatingPointTraps traps;
        EXPECT_THROW(ComputeErrorStatistics(result, states), EOverflow);
    }
    ReleaseFilterResult(result);
}

TEST(FilterResult, CreatedSizesAndEmptyNames) {
    FilterResult result{};
    // The sizes differ so that swapped dimensions show.
    CreateFilterResult(result, 5, 12);
    ASSERT_NE(result.Estimates, nullptr);
    EXPECT_EQ(result.Estimates->Rows(), 5);
    EXPECT_EQ(result.Estimates->Cols(), 12);
    EXPECT_EQ(result.MeanError->Rows(), 5);
    EXPECT_EQ(result.ErrorVariance->Rows(), 5);
    EXPECT_TRUE(result.Estimates->Name().empty() && result.MeanError->Name().empty() &&
                result.ErrorVariance->Name().empty());
    for (int k = 0; k < 5; ++k)
        for (int i = 0; i < 12; ++i) EXPECT_EQ(result.Estimates->GetElement(k, i), 0.0);
    ReleaseFilterResult(result);
}

TEST(FilterResult, ReleaseTwiceLeavesItEmpty) {
    FilterResult result{};
    CreateFilterResult(result, 2, 10);
    ReleaseFilterResult(result);
    EXPECT_EQ(result.MeanError, nullptr);
    EXPECT_EQ(result.ErrorVariance, nullptr);
    EXPECT_EQ(result.Estimates, nullptr);
    // The first call has left the pointers null; a second must accept that and change nothing.
    ReleaseFilterResult(result);
    EXPECT_EQ(result.Estimates, nullptr);
}

}  // namespace
