/*
 * Checks the random generator against its slow definitions: a uniform steps a 32-bit state once,
 * and a normal draw adds 100 uniforms. The fast draws and state sums must match exactly, in value
 * and in the state left behind. Draws share the global RandomState, so each test that draws sets
 * it first, and those comparing two ways save and restore it in between.
 */
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/GaussianSum.h"

namespace {

// The defining form of a draw: 100 uniforms added one by one.
double GaussByUniforms(double mean, double sigma) {
    double sum = 0.0;
    for (int j = 0; j < 100; ++j) sum += UniformRandom();
    // A sum of 100 uniforms has mean 50 and variance 100/12. The tests compare doubles exactly, so
    // the order of these operations matters.
    return (sum - 50.0) / std::sqrt(100.0 / 12.0) * sigma + mean;
}

TEST(UniformRandom, FirstValuesFromStateZero) {
    RandomState = 0;
    EXPECT_EQ(UniformRandom(), 0x1p-32);
    EXPECT_EQ(RandomState, 1u);
    // The second state is 1 * 134775813 + 1 = 134775814, and the value is that state divided by
    // 2^32.
    EXPECT_EQ(UniformRandom(), (134775813.0 + 1.0) * 0x1p-32);
    EXPECT_EQ(RandomState, 134775814u);
}

TEST(UniformRandom, WrapsModulo2To32AndStaysBelowOne) {
    RandomState = 0xFFFFFFFFu;
    const double u = UniformRandom();
    // 0xFFFFFFFF acts as -1 modulo 2^32, so the next state is 1 - 134775813, which wraps to
    // 4160191484.
    EXPECT_EQ(RandomState, static_cast<uint32_t>(0xFFFFFFFFull * 134775813ull + 1));
    EXPECT_LT(u, 1.0);
    EXPECT_GE(u, 0.0);
}

class GaussRandomSeeds : public testing::TestWithParam<uint32_t> {};

TEST_P(GaussRandomSeeds, SameDoublesAndStatesAsTheUniformLoop) {
    for (const auto& [mean, sigma] : {std::pair{0.0, 1.0}, std::pair{-3.5, 0.125}, std::pair{1e6, 7.0}}) {
        // Both ways step the same global, so each keeps its own copy of the state and puts it back
        // before drawing.
        uint32_t reference = GetParam();
        uint32_t fast = GetParam();
        for (int draw = 0; draw < 1000; ++draw) {
            RandomState = reference;
            const double expected = GaussByUniforms(mean, sigma);
            reference = RandomState;
            RandomState = fast;
            const double got = GaussRandom(mean, sigma);
            fast = RandomState;
            ASSERT_EQ(got, expected) << "draw " << draw;
            ASSERT_EQ(fast, reference) << "draw " << draw;
        }
    }
}

TEST_P(GaussRandomSeeds, SumOfStatesIsTheSumOfTheNext100States) {
    uint32_t s = GetParam();
    for (int draw = 0; draw < 1000; ++draw) {
        // Needs 64 bits: a hundred states just below 2^32 add up to about 4.3e11.
        uint64_t byOne = 0;
        uint32_t t = s;
        for (int j = 0; j < kUniformsPerDraw; ++j) {
            t = t * 134775813u + 1u;
            byOne += t;
        }
        ASSERT_EQ(SumOfStates(s), byOne);
        ASSERT_EQ(StateAfterDraw(s), t);
        s = t;
    }
}

TEST_P(GaussRandomSeeds, BatchedSumsAgree) {
    uint32_t seeds[kDrawBatch];
    seeds[0] = GetParam();
    // Chains the seeds so that seeds[d] is the state after d whole draws, as in one continuous
    // sequence.
    for (int d = 1; d < kDrawBatch; ++d) seeds[d] = StateAfterDraw(seeds[d - 1]);
    uint64_t sums[kDrawBatch];
    SumsOfDraws(seeds, sums);
    for (int d = 0; d < kDrawBatch; ++d) EXPECT_EQ(sums[d], SumOfStates(seeds[d])) << d;
}

// Draws made ahead must never leak past a change of the state: uniforms
// between draws, a state set anew, the same state set twice.
TEST_P(GaussRandomSeeds, InterruptedSequencesGiveTheDefiningDraws) {
    // Runs the step twice from the same state, fast and then by definition, and leaves the state
    // where the definition ended.
    const auto both = [](auto&& step) {
        const uint32_t before = RandomState;
        const double fast = step(false);
        const uint32_t fastAfter = RandomState;
        RandomState = before;
        const double slow = step(true);
        EXPECT_EQ(fast, slow);
        EXPECT_EQ(fastAfter, RandomState);
    };
    const auto draw = [](bool reference) { return reference ? GaussByUniforms(0.0, 1.0) : GaussRandom(0.0, 1.0); };
    RandomState = GetParam();
    for (int round = 0; round < 200; ++round) {
        both(draw);
        // A single uniform shifts the state by one step, so the next draw no longer starts where
        // the previous one ended.
        if (round % 7 == 0) UniformRandom();
        if (round % 11 == 0) RandomState = GetParam() + round;
        if (round % 13 == 0) RandomState = GetParam();
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, GaussRandomSeeds, testing::Values(0u, 1u, 12345u, 0x80000000u, 0xFFFFFFFFu));

// The sum lies between 0 and 100, so a draw is at most 50 / sqrt(100/12) = sqrt(300), about 17.3,
// from zero.
TEST(StdGaussRandom, IsTheStandardDrawAndStaysWithinItsBound) {
    RandomState = 0;
    double sum = 0.0;
    for (int j = 0; j < 100; ++j) sum += UniformRandom();
    const double first = (sum - 50.0) / std::sqrt(100.0 / 12.0);
    RandomState = 0;
    EXPECT_EQ(static_cast<double>(StdGaussRandom()), first);
    for (int draw = 0; draw < 10000; ++draw)
        ASSERT_LE(std::fabs(static_cast<double>(StdGaussRandom())), std::sqrt(300.0));
}

TEST(StdGaussRandom, HasUnitMoments) {
    RandomState = 0;
    const int n = 100000;
    double sum = 0.0, squares = 0.0;
    for (int draw = 0; draw < n; ++draw) {
        const double z = static_cast<double>(StdGaussRandom());
        sum += z;
        squares += z * z;
    }
    // The standard error of the mean is 1 / sqrt(100000), about 0.003, so 0.02 leaves ample room;
    // the fixed start state makes the result repeatable.
    EXPECT_NEAR(sum / n, 0.0, 0.02);
    EXPECT_NEAR(squares / n, 1.0, 0.02);
}

TEST(RandomizeFromClock, GivesVaryingStates) {
    RandomizeFromClock();
    const uint32_t first = RandomState;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    RandomizeFromClock();
    EXPECT_NE(RandomState, first);
}

}  // namespace

TEST(JumpAhead, LandsWhereTheStepsOneByOneLand) {
    for (const uint32_t seed : {0u, 1u, 123456789u, 0xFFFFFFFFu}) {
        RandomState = seed;
        uint64_t taken = 0;
        for (const uint64_t target : {0ull, 1ull, 2ull, 3ull, 100ull, 4097ull, 1000000ull}) {
            // The count carries over from target to target, so the targets must ascend: reaching
            // 4097 after 100 takes 3997 more steps.
            for (; taken < target; ++taken) UniformRandom();
            EXPECT_EQ(JumpAhead(seed, target), RandomState) << seed << " " << target;
        }
    }
    // The period is 2^32: a full turn comes back.
    EXPECT_EQ(JumpAhead(42u, 1ull << 32), 42u);
}
