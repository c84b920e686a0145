#include "engine/KeyedGaussian.h"

#include <cmath>
#include <numbers>

namespace {

constexpr uint32_t kMultiplier0 = 0xD2511F53, kMultiplier1 = 0xCD9E8D57;
constexpr uint32_t kWeyl0 = 0x9E3779B9, kWeyl1 = 0xBB67AE85;
constexpr int kRounds = 10;
constexpr double kTwoToMinus53 = 0x1p-53;

std::array<uint32_t, 4> Block(const TDrawKey& key, uint32_t block) {
    return Philox4x32({key.Realization, key.Step, block, key.Stream}, {key.Seed, static_cast<uint32_t>(key.Sample)});
}

uint64_t Join(uint32_t high, uint32_t low) { return static_cast<uint64_t>(high) << 32 | low; }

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
    uint32_t n = first;
    for (int done = 0; done < count;) {
        const std::array<uint32_t, 4> bits = Block(key, n / 2);
        // The first uniform lies in (0, 1], so its logarithm is finite.
        const double u1 = static_cast<double>((Join(bits[0], bits[1]) >> 11) + 1) * kTwoToMinus53;
        const double u2 = static_cast<double>(Join(bits[2], bits[3]) >> 11) * kTwoToMinus53;
        const double radius = std::sqrt(-2.0 * std::log(u1));
        double sine = 0.0, cosine = 0.0;
        ::sincos(2.0 * std::numbers::pi * u2, &sine, &cosine);
        if (n % 2 == 0) {
            out[done++] = radius * cosine;
            ++n;
            if (done == count) break;
        }
        out[done++] = radius * sine;
        ++n;
    }
}

double KeyedUniform(const TDrawKey& key, uint32_t n) {
    const std::array<uint32_t, 4> bits = Block(key, n / 2);
    const uint64_t word = n % 2 == 0 ? Join(bits[0], bits[1]) : Join(bits[2], bits[3]);
    return static_cast<double>(word >> 11) * kTwoToMinus53;
}
