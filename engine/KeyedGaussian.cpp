/*
 * Turns a key and a draw number into random bits with a counter-based block function, and those
 * bits into Gaussian or uniform doubles. For Gaussian draws, FillKeyedGaussians works out which
 * blocks cover the range, TransformPairs gets their words from KeyedBlocks and makes a cosine and
 * a sine draw of each block, and draws outside the range are dropped. KeyedUniform computes its
 * single block directly. The only thing remembered between calls is which block routine the
 * processor can run, so calls may come in any order.
 */
#include "engine/KeyedGaussian.h"

#include <immintrin.h>

#include <algorithm>
#include <numbers>

#include "compiler/MaskedSimdFaults.h"
#include "compiler/VectorKernels.h"

namespace {

constexpr uint32_t kMultiplier0 = 0xD2511F53, kMultiplier1 = 0xCD9E8D57;
constexpr uint32_t kWeyl0 = 0x9E3779B9, kWeyl1 = 0xBB67AE85;
constexpr int kRounds = 10;
constexpr double kTwoToMinus53 = 0x1p-53;

// Pairs of draws transformed together: the vector functions work on whole arrays.
constexpr int kPairBatch = kKeyedBlockBatch;
static_assert(kPairBatch % kVectorLanes == 0);

// The order of the counter and key words must match what BlocksEightAtATime loads into its lanes,
// or the draws would depend on the processor.
std::array<uint32_t, 4> Block(const TDrawKey& key, uint32_t block) {
    return Philox4x32({key.Realization, key.Step, block, key.Stream}, {key.Seed, static_cast<uint32_t>(key.Sample)});
}

uint64_t Join(uint32_t high, uint32_t low) { return static_cast<uint64_t>(high) << 32 | low; }

void BlocksOneByOne(const TDrawKey& key, uint32_t first, int count, TBlockWords& words) {
    for (int i = 0; i < count; ++i) {
        const std::array<uint32_t, 4> bits = Block(key, first + static_cast<uint32_t>(i));
        for (int w = 0; w < 4; ++w) words[w][i] = bits[w];
    }
}

// Eight blocks side by side in AVX2 lanes: integer arithmetic, so the same
// words as one by one. The high and low halves of each lane's 64-bit product
// come from the even and the odd lanes' products.
constexpr int kAvx2Lanes = 8;
static_assert(kPairBatch % kAvx2Lanes == 0);

// The 32-bit multiply reads only the even lanes, so the odd lanes of c are shifted down for a
// second multiply. m is not shifted, so all its lanes must hold the same value. Mask 0xAA takes
// the odd lanes from the second operand.
__attribute__((target("avx2"))) inline void Multiply(__m256i c, __m256i m, __m256i& high, __m256i& low) {
    const __m256i even = _mm256_mul_epu32(c, m), odd = _mm256_mul_epu32(_mm256_srli_epi64(c, 32), m);
    high = _mm256_blend_epi32(_mm256_srli_epi64(even, 32), odd, 0xAA);
    low = _mm256_blend_epi32(even, _mm256_slli_epi64(odd, 32), 0xAA);
}

__attribute__((target("avx2"))) void BlocksEightAtATime(const TDrawKey& key, uint32_t first, int count,
                                                        TBlockWords& words) {
    const __m256i m0 = _mm256_set1_epi32(static_cast<int>(kMultiplier0));
    const __m256i m1 = _mm256_set1_epi32(static_cast<int>(kMultiplier1));
    // Each pass stores eight whole lanes, so a count of 3 also writes entries 3 to 7 of each row.
    // The rows have room because their length is a multiple of eight.
    for (int at = 0; at < count; at += kAvx2Lanes) {
        __m256i c0 = _mm256_set1_epi32(static_cast<int>(key.Realization));
        __m256i c1 = _mm256_set1_epi32(static_cast<int>(key.Step));
        __m256i c2 = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(first + static_cast<uint32_t>(at))),
                                      _mm256_set_epi32(7, 6, 5, 4, 3, 2, 1, 0));
        __m256i c3 = _mm256_set1_epi32(static_cast<int>(key.Stream));
        uint32_t k0 = key.Seed, k1 = static_cast<uint32_t>(key.Sample);
        for (int round = 0; round < kRounds; ++round) {
            __m256i high0, low0, high1, low1;
            Multiply(c0, m0, high0, low0);
            Multiply(c2, m1, high1, low1);
            // c0 needs the old c1, and c2 the old c3, so each is computed before the low product
            // overwrites its source.
            c0 = _mm256_xor_si256(_mm256_xor_si256(high1, c1), _mm256_set1_epi32(static_cast<int>(k0)));
            c1 = low1;
            c2 = _mm256_xor_si256(_mm256_xor_si256(high0, c3), _mm256_set1_epi32(static_cast<int>(k1)));
            c3 = low0;
            k0 += kWeyl0;
            k1 += kWeyl1;
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(&words[0][at]), c0);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(&words[1][at]), c1);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(&words[2][at]), c2);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(&words[3][at]), c3);
    }
}

// Box-Muller on blocks first .. first + count - 1 (count <= kPairBatch): the
// radius sqrt(-2 ln u1) and the angle 2π·u2 of each, then the draws
// radius·cos and radius·sin. The vector functions give the same doubles on
// every processor; they run with the SIMD faults masked since their inner
// steps may raise flags that mean nothing here (u1 lies in (0, 1], so every
// value is finite).
void TransformPairs(const TDrawKey& key, uint32_t first, int count, double* cosines, double* sines) {
    alignas(32) double radius[kPairBatch], angle[kPairBatch];
    alignas(32) TBlockWords words;
    KeyedBlocks(key, first, count, words);
    for (int i = 0; i < count; ++i) {
        // Adding 1 keeps zero away from the logarithm: 53 zero bits give 2^-53 and the largest
        // radius, about 8.57, while 53 one bits give exactly 1 and radius 0.
        radius[i] = static_cast<double>((Join(words[0][i], words[1][i]) >> 11) + 1) * kTwoToMinus53;
        angle[i] = 2.0 * std::numbers::pi * (static_cast<double>(Join(words[2][i], words[3][i]) >> 11) * kTwoToMinus53);
    }
    // Rounds count up to whole vectors: with four lanes, 5 becomes 8. The filler values 1 and 0
    // keep the spare lanes finite. The outputs are also written up to padded, so the caller's
    // arrays need that room.
    const std::size_t padded = (static_cast<std::size_t>(count) + kVectorLanes - 1) / kVectorLanes * kVectorLanes;
    std::fill(radius + count, radius + padded, 1.0);
    std::fill(angle + count, angle + padded, 0.0);
    const TVectorKernels& kernels = BestVectorKernels();
    TMaskedSimdFaults masked;
    kernels.Ln(radius, padded);
    for (std::size_t i = 0; i < padded; ++i) radius[i] *= -2.0;
    kernels.Sqrt(radius, padded);
    // The kernels overwrite their argument, so sine and cosine each start from their own copy of
    // the angles.
    std::copy(angle, angle + padded, sines);
    std::copy(angle, angle + padded, cosines);
    kernels.Sin(sines, padded);
    kernels.Cos(cosines, padded);
    for (int i = 0; i < count; ++i) {
        cosines[i] *= radius[i];
        sines[i] *= radius[i];
    }
}

}  // namespace

std::array<uint32_t, 4> Philox4x32(std::array<uint32_t, 4> c, std::array<uint32_t, 2> k) {
    for (int round = 0; round < kRounds; ++round) {
        const uint64_t p0 = static_cast<uint64_t>(kMultiplier0) * c[0];
        const uint64_t p1 = static_cast<uint64_t>(kMultiplier1) * c[2];
        // The whole new counter is built from the old words before it is assigned, so no word sees
        // a half-updated round.
        c = {static_cast<uint32_t>(p1 >> 32) ^ c[1] ^ k[0], static_cast<uint32_t>(p1),
             static_cast<uint32_t>(p0 >> 32) ^ c[3] ^ k[1], static_cast<uint32_t>(p0)};
        k = {k[0] + kWeyl0, k[1] + kWeyl1};
    }
    return c;
}

void KeyedBlocks(const TDrawKey& key, uint32_t first, int count, TBlockWords& words) {
    static const bool avx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") && ProcessorHasAvx();
    }();
    if (avx2)
        BlocksEightAtATime(key, first, count, words);
    else
        BlocksOneByOne(key, first, count, words);
}

void FillKeyedGaussians(const TDrawKey& key, uint32_t first, int count, double* out) {
    alignas(32) double cosines[kPairBatch], sines[kPairBatch];
    const uint32_t end = first + static_cast<uint32_t>(count);
    // For first = 3 and count = 4, end is 7 and blocks 1 to 3 are computed, giving draws 2 to 7.
    // The checks below drop draws 2 and 7, so out[0] is the sine of block 1 and out[3] the cosine
    // of block 3.
    for (uint32_t block = first / 2; 2 * block < end; block += kPairBatch) {
        const int blocks = static_cast<int>(std::min<uint32_t>(kPairBatch, (end + 1) / 2 - block));
        TransformPairs(key, block, blocks, cosines, sines);
        for (int i = 0; i < blocks; ++i) {
            const uint32_t n = 2 * (block + static_cast<uint32_t>(i));
            if (n >= first && n < end) out[n - first] = cosines[i];
            if (n + 1 >= first && n + 1 < end) out[n + 1 - first] = sines[i];
        }
    }
}

// Uniform 5 comes from the last two words of block 2. These are the same bits that Gaussian draws
// 4 and 5 of the key are made from, so independent uniforms and Gaussians need different keys, for
// example another Stream.
double KeyedUniform(const TDrawKey& key, uint32_t n) {
    const std::array<uint32_t, 4> bits = Block(key, n / 2);
    const uint64_t word = n % 2 == 0 ? Join(bits[0], bits[1]) : Join(bits[2], bits[3]);
    return static_cast<double>(word >> 11) * kTwoToMinus53;
}
