/*
 * Checks how a number of threads is shared out among groups of neighbouring filters. One test
 * holds the rules for any plan over several thread counts; the other pins exact plans, written as
 * short text by Describe.
 */
#include "app/study/FilterGroups.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "first+count:threads" per group.
std::string Describe(const std::vector<TFilterGroup>& plan) {
    std::string text;
    for (const TFilterGroup& g : plan)
        text += std::to_string(g.First) + "+" + std::to_string(g.Count) + ":" + std::to_string(g.Threads) + " ";
    return text;
}

// Every filter once, in order; every thread used; at most one group per thread.
TEST(PlanFilterGroups, CoversEveryFilterAndThread) {
    // Counts below, at and above the five filters: with fewer threads filters share a group, with
    // more a group gets several threads.
    for (int threads : {1, 2, 3, 4, 5, 7, 15, 256}) {
        const auto plan = PlanFilterGroups(threads);
        ASSERT_EQ(plan.size(), std::min<std::size_t>(threads, kFilterCount)) << threads;
        int next = 0, used = 0;
        for (const TFilterGroup& group : plan) {
            EXPECT_EQ(group.First, next) << threads;
            EXPECT_GE(group.Count, 1) << threads;
            EXPECT_GE(group.Threads, 1) << threads;
            next += group.Count;
            used += group.Threads;
        }
        EXPECT_EQ(next, kFilterCount) << threads;
        EXPECT_EQ(used, threads) << threads;
    }
}

TEST(PlanFilterGroups, BalancesTheUsualCostsAndGains) {
    EXPECT_EQ(Describe(PlanFilterGroups(1)), "0+5:1 ");
    EXPECT_EQ(Describe(PlanFilterGroups(2)), "0+2:1 2+3:1 ");
    // The threads add up to 3 + 4 + 1 + 2 + 5 = 15.
    EXPECT_EQ(Describe(PlanFilterGroups(15)), "0+1:3 1+1:4 2+1:1 3+1:2 4+1:5 ");
}

}  // namespace
