#include "engine/GaussianSum.h"

#include <immintrin.h>

#include <array>
#include <cstring>

#include "engine/Generator.h"

namespace {

// The states after j steps from s are A[j-1] * s + C[j-1] (mod 2^32), so the
// 100 states of one draw can be computed side by side. Padded to 13 vectors of
// 8 with A = C = 0, which adds nothing to the sum.
constexpr int kLanes = 104;
struct alignas(32) JumpTable {
    std::array<uint32_t, kLanes> A{}, C{};
};
constexpr JumpTable MakeJumpTable() {
    JumpTable table;
    uint32_t a = 1, c = 0;
    for (int j = 0; j < kUniformsPerDraw; ++j) {
        a = a * kMultiplier;
        c = c * kMultiplier + kIncrement;
        table.A[j] = a;
        table.C[j] = c;
    }
    return table;
}
constexpr JumpTable kJump = MakeJumpTable();

}  // namespace

uint64_t SumOfStatesPortable(uint32_t s) {
    uint64_t sum = 0;
    for (int j = 0; j < kUniformsPerDraw; ++j) sum += static_cast<uint32_t>(kJump.A[j] * s + kJump.C[j]);
    return sum;
}

__attribute__((target("avx2"))) uint64_t SumOfStatesAvx2(uint32_t s) {
    const __m256i seed = _mm256_set1_epi32(static_cast<int>(s));
    const __m256i low16 = _mm256_set1_epi32(0xFFFF);
    __m256i lo = _mm256_setzero_si256(), hi = _mm256_setzero_si256();
    for (int v = 0; v < kLanes; v += 8) {
        const __m256i a = _mm256_load_si256(reinterpret_cast<const __m256i*>(&kJump.A[v]));
        const __m256i c = _mm256_load_si256(reinterpret_cast<const __m256i*>(&kJump.C[v]));
        const __m256i state = _mm256_add_epi32(_mm256_mullo_epi32(a, seed), c);
        // Halves of 16 bits: 13 of them per lane cannot carry out of 32 bits.
        lo = _mm256_add_epi32(lo, _mm256_and_si256(state, low16));
        hi = _mm256_add_epi32(hi, _mm256_srli_epi32(state, 16));
    }
    alignas(32) uint32_t los[8], his[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(los), lo);
    _mm256_store_si256(reinterpret_cast<__m256i*>(his), hi);
    uint64_t sumLo = 0, sumHi = 0;
    for (int i = 0; i < 8; ++i) {
        sumLo += los[i];
        sumHi += his[i];
    }
    return (sumHi << 16) + sumLo;
}

uint32_t StateAfterDraw(uint32_t s) { return kJump.A[kUniformsPerDraw - 1] * s + kJump.C[kUniformsPerDraw - 1]; }

bool ProcessorHasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

namespace {

using TLanes = uint32_t __attribute__((vector_size(32)));
constexpr int kLanesPerVector = 8;
static_assert(kDrawBatch == 4 * kLanesPerVector);

// One step of the generator in every lane, with the two running sums.
inline void Step(TLanes& state, TLanes& hi, TLanes& wrapped) {
    state = state * kMultiplier + kIncrement;
    hi += state >> 16;
    wrapped += state;
}

}  // namespace

// Per lane: hi = the sum of the states' upper halves (below 2^23), wrapped = the
// sum modulo 2^32. The lower halves add up to less than 2^32, so their sum is
// wrapped - hi * 2^16 modulo 2^32, and the whole sum hi * 2^16 + that. Four
// vectors in flight hide the multiplication's latency.
__attribute__((target_clones("avx2", "default"))) void SumsOfDraws(const uint32_t* seeds, uint64_t* sums) {
    TLanes state[4], hi[4], wrapped[4];
    std::memcpy(state, seeds, sizeof state);
    TLanes s0 = state[0], s1 = state[1], s2 = state[2], s3 = state[3];
    TLanes h0 = {}, h1 = {}, h2 = {}, h3 = {}, w0 = {}, w1 = {}, w2 = {}, w3 = {};
    for (int j = 0; j < kUniformsPerDraw; ++j) {
        Step(s0, h0, w0);
        Step(s1, h1, w1);
        Step(s2, h2, w2);
        Step(s3, h3, w3);
    }
    hi[0] = h0, hi[1] = h1, hi[2] = h2, hi[3] = h3;
    wrapped[0] = w0, wrapped[1] = w1, wrapped[2] = w2, wrapped[3] = w3;
    for (int v = 0; v < 4; ++v)
        for (int lane = 0; lane < kLanesPerVector; ++lane) {
            const uint64_t upper = static_cast<uint64_t>(hi[v][lane]) << 16;
            const uint32_t lower = wrapped[v][lane] - static_cast<uint32_t>(upper);
            sums[v * kLanesPerVector + lane] = upper + lower;
        }
}
