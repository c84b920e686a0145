/*
 * Checks that PlanFilterGroups splits the filters into consecutive, non-empty groups for a given
 * thread count, and pins the exact split for three counts.
 */
#include "app/study/FilterGroups.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "first+count" per group.
std::string Describe(const std::vector<TFilterGroup>& plan) {
    std::string text;
    for (const TFilterGroup& g : plan) text += std::to_string(g.First) + "+" + std::to_string(g.Count) + " ";
    return text;
}

// Every filter once, in order; at most one group per thread.
TEST(PlanFilterGroups, CoversEveryFilterOnceInOrder) {
    for (int threads : {1, 2, 3, 4, 5, 7, 15, 256}) {
        const auto plan = PlanFilterGroups(threads);
        ASSERT_EQ(plan.size(), std::min<std::size_t>(threads, kFilterCount)) << threads;
        // The first filter not yet covered: a gap or an overlap breaks the equality at the next
        // group, a missing tail the check after the loop.
        int next = 0;
        for (const TFilterGroup& group : plan) {
            EXPECT_EQ(group.First, next) << threads;
            EXPECT_GE(group.Count, 1) << threads;
            next += group.Count;
        }
        EXPECT_EQ(next, kFilterCount) << threads;
    }
}

TEST(PlanFilterGroups, BalancesTheUsualCosts) {
    EXPECT_EQ(Describe(PlanFilterGroups(1)), "0+5 ");
    // Filters 0 and 1 together, then 2, 3 and 4; Describe ends every group with a space, the last
    // too.
    EXPECT_EQ(Describe(PlanFilterGroups(2)), "0+2 2+3 ");
    EXPECT_EQ(Describe(PlanFilterGroups(15)), "0+1 1+1 2+1 3+1 4+1 ");
}

}  // namespace
