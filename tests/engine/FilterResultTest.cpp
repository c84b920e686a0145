#include "engine/FilterResult.h"

#include <gtest/gtest.h>


namespace {

struct Offset {
    const char* Name;
    double Shift;  // estimate = state + Shift
    double Mean, Variance;
};

class ErrorStatistics : public testing::TestWithParam<Offset> {};

TEST_P(ErrorStatistics, ErrorIsStateMinusEstimate) {
    const int n = 3, r = 4;
    TMatrix states(n, r, "");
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
        const double criterion = result.MeanError->GetElement(k) * result.MeanError->GetElement(k) +
                                 result.ErrorVariance->GetElement(k);
        EXPECT_EQ(criterion, GetParam().Mean * GetParam().Mean);
    }
    ReleaseFilterResult(result);
}

INSTANTIATE_TEST_SUITE_P(Estimates, ErrorStatistics,
                         testing::Values(Offset{"Exact", 0.0, 0.0, 0.0}, Offset{"StatePlusOne", 1.0, -1.0, 0.0}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(FilterResult, CreatedSizesAndEmptyNames) {
    FilterResult result{};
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
    ReleaseFilterResult(result);
    EXPECT_EQ(result.Estimates, nullptr);
}

}  // namespace
