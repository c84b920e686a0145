#include "engine/GaussianSum.h"

#include <array>
#include <cstring>

#include "engine/Random.h"

// The AVX2 and the plain forms are chosen at load time by a resolver, which
// ThreadSanitizer would instrument before it is ready: its build keeps the plain one.
#ifdef __SANITIZE_THREAD__
#define VECTOR_CLONES
#else
#define VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#endif

namespace {

using TLanes = uint32_t __attribute__((vector_size(32)));
constexpr int kLanesPerVector = 8;

// The states after j steps from s are A[j-1] * s + C[j-1] (mod 2^32). Padded
// to 13 vectors with A = C = 0, which adds nothing to the sum.
constexpr int kPadded = 104;
struct alignas(32) TJumpTable {
    std::array<uint32_t, kPadded> A{}, C{};
};
constexpr TJumpTable MakeJumpTable() {
    TJumpTable table;
    uint32_t a = 1, c = 0;
    for (int j = 0; j < kUniformsPerDraw; ++j) {
        a = a * kMultiplier;
        c = c * kMultiplier + kIncrement;
        table.A[j] = a;
        table.C[j] = c;
    }
    return table;
}
constexpr TJumpTable kJump = MakeJumpTable();

inline void Load(TLanes& v, const uint32_t* p) { std::memcpy(&v, p, sizeof v); }

// One step of the generator in every lane, with two running sums: hi, the
// states' upper halves (100 of them stay below 2^23), and wrapped, the states
// modulo 2^32.
inline void Step(TLanes& state, TLanes& hi, TLanes& wrapped) {
    state = state * kMultiplier + kIncrement;
    hi += state >> 16;
    wrapped += state;
}

// The lower halves add up to less than 2^32, so their sum is
// wrapped - hi * 2^16 modulo 2^32, and the whole sum hi * 2^16 + that.
uint64_t WholeSum(uint64_t hi, uint32_t wrapped) {
    const uint64_t upper = hi << 16;
    return upper + static_cast<uint32_t>(wrapped - static_cast<uint32_t>(upper));
}

}  // namespace

VECTOR_CLONES uint64_t SumOfStates(uint32_t s) {
    TLanes hi = {}, wrapped = {};
    for (int v = 0; v < kPadded; v += kLanesPerVector) {
        TLanes a, c;
        Load(a, &kJump.A[v]);
        Load(c, &kJump.C[v]);
        const TLanes state = a * s + c;
        hi += state >> 16;
        wrapped += state;
    }
    uint64_t hiSum = 0;
    uint32_t wrappedSum = 0;
    for (int lane = 0; lane < kLanesPerVector; ++lane) {
        hiSum += hi[lane];
        wrappedSum += wrapped[lane];
    }
    return WholeSum(hiSum, wrappedSum);
}

uint32_t StateAfterDraw(uint32_t s) { return kJump.A[kUniformsPerDraw - 1] * s + kJump.C[kUniformsPerDraw - 1]; }

// Four vectors of eight draws in flight hide the multiplication's latency.
VECTOR_CLONES void SumsOfDraws(const uint32_t* seeds, uint64_t* sums) {
    static_assert(kDrawBatch == 4 * kLanesPerVector);
    TLanes s0, s1, s2, s3;
    Load(s0, seeds);
    Load(s1, seeds + 8);
    Load(s2, seeds + 16);
    Load(s3, seeds + 24);
    TLanes h0 = {}, h1 = {}, h2 = {}, h3 = {}, w0 = {}, w1 = {}, w2 = {}, w3 = {};
    for (int j = 0; j < kUniformsPerDraw; ++j) {
        Step(s0, h0, w0);
        Step(s1, h1, w1);
        Step(s2, h2, w2);
        Step(s3, h3, w3);
    }
    const TLanes hi[4] = {h0, h1, h2, h3}, wrapped[4] = {w0, w1, w2, w3};
    for (int v = 0; v < 4; ++v)
        for (int lane = 0; lane < kLanesPerVector; ++lane)
            sums[v * kLanesPerVector + lane] = WholeSum(hi[v][lane], wrapped[v][lane]);
}
