#include "engine/KeyedGaussian.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The published known-answer vectors of the Philox4x32-10 block function.
TEST(Philox4x32, KnownAnswers) {
    struct TCase {
        std::array<uint32_t, 4> Counter;
        std::array<uint32_t, 2> Key;
        std::array<uint32_t, 4> Block;
    } cases[] = {
        {{0, 0, 0, 0}, {0, 0}, {0x6627e8d5, 0xe169c58d, 0xbc57ac4c, 0x9b00dbd8}},
        {{0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff},
         {0xffffffff, 0xffffffff},
         {0x408f276d, 0x41c83b0e, 0xa20bc7c6, 0x6d5451fd}},
        {{0x243f6a88, 0x85a308d3, 0x13198a2e, 0x03707344},
         {0xa4093822, 0x299f31d0},
         {0xd16cfe09, 0x94fdcceb, 0x5001e420, 0x24126ea1}},
    };
    for (const TCase& c : cases) EXPECT_EQ(Philox4x32(c.Counter, c.Key), c.Block);
}

// The blocks side by side are the blocks one by one, whatever the count and
// wherever the block number wraps around.
TEST(KeyedBlocks, AreThePhiloxBlocksOneByOne) {
    const TDrawKey key{2027, TDrawSample::Measured, 11, 42, 1};
    for (const uint32_t first : {0u, 5u, 0xFFFFFFFAu})
        for (const int count : {1, 7, 8, 9, kKeyedBlockBatch}) {
            alignas(32) TBlockWords words;
            KeyedBlocks(key, first, count, words);
            for (int i = 0; i < count; ++i) {
                const uint32_t block = first + static_cast<uint32_t>(i);
                const std::array<uint32_t, 4> expected = Philox4x32({key.Realization, key.Step, block, key.Stream},
                                                                    {key.Seed, static_cast<uint32_t>(key.Sample)});
                for (int w = 0; w < 4; ++w) ASSERT_EQ(words[w][i], expected[w]) << first << " " << count << " " << i;
            }
        }
}

// A draw depends on its key and number alone, not on which others were drawn with it.
TEST(KeyedGaussian, DrawNIsTheSameInAnyBatch) {
    const TDrawKey key{12345, TDrawSample::Validation, 7, 3, 0};
    // Past 512 draws the transform works on a second batch of pairs.
    std::vector<double> all(1200);
    FillKeyedGaussians(key, 0, 1200, all.data());
    for (uint32_t first : {0u, 1u, 4u, 5u, 510u, 511u, 512u, 513u})
        for (int count : {1, 2, 3, 600}) {
            std::vector<double> part(count);
            FillKeyedGaussians(key, first, count, part.data());
            for (int j = 0; j < count; ++j) EXPECT_EQ(part[j], all[first + j]) << first << " " << j;
        }
}

// Each field of the key gives other draws.
TEST(KeyedGaussian, EveryKeyFieldMatters) {
    const TDrawKey base{1, TDrawSample::Training, 2, 3, 0};
    TDrawKey keys[] = {base, base, base, base, base};
    keys[0].Seed = 9;
    keys[1].Sample = TDrawSample::Validation;
    keys[2].Realization = 9;
    keys[3].Step = 9;
    keys[4].Stream = 1;
    double first = 0.0;
    FillKeyedGaussians(base, 0, 1, &first);
    for (const TDrawKey& key : keys) {
        double other = 0.0;
        FillKeyedGaussians(key, 0, 1, &other);
        EXPECT_NE(other, first);
    }
}

// Moments of a standard Gaussian, and no correlation between neighbouring
// draws or between realizations, within four standard errors.
TEST(KeyedGaussian, StandardGaussianMoments) {
    const int count = 200000;
    std::vector<double> a(count), b(count);
    FillKeyedGaussians({5, TDrawSample::Training, 0, 0, 0}, 0, count, a.data());
    FillKeyedGaussians({5, TDrawSample::Training, 1, 0, 0}, 0, count, b.data());
    double mean = 0.0, square = 0.0, fourth = 0.0, neighbours = 0.0, across = 0.0;
    int beyondTwo = 0;
    for (int i = 0; i < count; ++i) {
        mean += a[i];
        square += a[i] * a[i];
        fourth += a[i] * a[i] * a[i] * a[i];
        if (i + 1 < count) neighbours += a[i] * a[i + 1];
        across += a[i] * b[i];
        beyondTwo += std::fabs(a[i]) > 2.0;
    }
    const double se = 1.0 / std::sqrt(count);
    EXPECT_NEAR(mean / count, 0.0, 4 * se);
    EXPECT_NEAR(square / count, 1.0, 4 * std::sqrt(2.0) * se);
    EXPECT_NEAR(fourth / count, 3.0, 4 * std::sqrt(96.0) * se);
    EXPECT_NEAR(neighbours / count, 0.0, 4 * se);
    EXPECT_NEAR(across / count, 0.0, 4 * se);
    const double tail = 0.0455003;  // P(|z| > 2)
    EXPECT_NEAR(static_cast<double>(beyondTwo) / count, tail, 4 * std::sqrt(tail * (1 - tail)) * se);
}

TEST(KeyedUniform, InTheUnitIntervalAndUniform) {
    const TDrawKey key{3, TDrawSample::Training, 0, 0, 1};
    const int count = 100000;
    double mean = 0.0;
    for (uint32_t n = 0; n < count; ++n) {
        const double u = KeyedUniform(key, n);
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        mean += u;
    }
    EXPECT_NEAR(mean / count, 0.5, 4 * std::sqrt(1.0 / 12 / count));
}

}  // namespace
