#include "engine/KeyedGaussian.h"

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
constexpr int kPairBatch = 256;
static_assert(kPairBatch % kVectorLanes == 0);

std::array<uint32_t, 4> Block(const TDrawKey& key, uint32_t block) {
    return Philox4x32({key.Realization, key.Step, block, key.Stream}, {key.Seed, static_cast<uint32_t>(key.Sample)});
}

uint64_t Join(uint32_t high, uint32_t low) { return static_cast<uint64_t>(high) << 32 | low; }

// Box-Muller on blocks first .. first + count - 1 (count <= kPairBatch): the
// radius sqrt(-2 ln u1) and the angle 2π·u2 of each, then the draws
// radius·cos and radius·sin. The vector functions give the same doubles on
// every processor; they run with the SIMD faults masked since their inner
// steps may raise flags that mean nothing here (u1 lies in (0, 1], so every
// value is finite).
void TransformPairs(const TDrawKey& key, uint32_t first, int count, double* cosines, double* sines) {
    alignas(32) double radius[kPairBatch], angle[kPairBatch];
    for (int i = 0; i < count; ++i) {
        const std::array<uint32_t, 4> bits = Block(key, first + i);
        radius[i] = static_cast<double>((Join(bits[0], bits[1]) >> 11) + 1) * kTwoToMinus53;
        angle[i] = 2.0 * std::numbers::pi * (static_cast<double>(Join(bits[2], bits[3]) >> 11) * kTwoToMinus53);
    }
    const std::size_t padded = (static_cast<std::size_t>(count) + kVectorLanes - 1) / kVectorLanes * kVectorLanes;
    std::fill(radius + count, radius + padded, 1.0);
    std::fill(angle + count, angle + padded, 0.0);
    const TVectorKernels& kernels = BestVectorKernels();
    TMaskedSimdFaults masked;
    kernels.Ln(radius, padded);
    for (std::size_t i = 0; i < padded; ++i) radius[i] *= -2.0;
    kernels.Sqrt(radius, padded);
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
        c = {static_cast<uint32_t>(p1 >> 32) ^ c[1] ^ k[0], static_cast<uint32_t>(p1),
             static_cast<uint32_t>(p0 >> 32) ^ c[3] ^ k[1], static_cast<uint32_t>(p0)};
        k = {k[0] + kWeyl0, k[1] + kWeyl1};
    }
    return c;
}

void FillKeyedGaussians(const TDrawKey& key, uint32_t first, int count, double* out) {
    alignas(32) double cosines[kPairBatch], sines[kPairBatch];
    const uint32_t end = first + static_cast<uint32_t>(count);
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

double KeyedUniform(const TDrawKey& key, uint32_t n) {
    const std::array<uint32_t, 4> bits = Block(key, n / 2);
    const uint64_t word = n % 2 == 0 ? Join(bits[0], bits[1]) : Join(bits[2], bits[3]);
    return static_cast<double>(word >> 11) * kTwoToMinus53;
}
