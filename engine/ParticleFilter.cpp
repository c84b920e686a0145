#include "engine/ParticleFilter.h"

#include <algorithm>
#include <cmath>

#include "compiler/MaskedSimdFaults.h"
#include "compiler/VectorKernels.h"

namespace {

// Particles weighed together: their measurement terms stay in the cache.
constexpr int kWeighBlock = 256;
static_assert(kWeighBlock % kVectorLanes == 0);

std::size_t Padded(int count) {
    return (static_cast<std::size_t>(count) + kVectorLanes - 1) / kVectorLanes * kVectorLanes;
}

// term(0) + ... + term(count - 1) in four interleaved sums joined at the end:
// a fixed order, and a quarter of the latency of one running sum.
template <class Term>
double LaneSum(int count, Term term) {
    double lane[4] = {0.0, 0.0, 0.0, 0.0};
    int p = 0;
    for (; p + 4 <= count; p += 4)
        for (int l = 0; l < 4; ++l) lane[l] += term(p + l);
    for (; p < count; ++p) lane[p % 4] += term(p);
    return (lane[0] + lane[1]) + (lane[2] + lane[3]);
}

// The largest of values[0 .. count - 1] and below, in four interleaved runs
// (the largest is the same in any order).
double LaneMax(const double* values, int count, double below) {
    double m0 = below, m1 = below, m2 = below, m3 = below;
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        m0 = values[i] > m0 ? values[i] : m0;
        m1 = values[i + 1] > m1 ? values[i + 1] : m1;
        m2 = values[i + 2] > m2 ? values[i + 2] : m2;
        m3 = values[i + 3] > m3 ? values[i + 3] : m3;
    }
    for (; i < count; ++i) m0 = values[i] > m0 ? values[i] : m0;
    return std::max(std::max(m0, m1), std::max(m2, m3));
}

}  // namespace

TParticleFilter::TParticleFilter(TParticleSystem& system, int particles, TParticlePrior prior)
    : FSystem(system),
      FParticles(particles),
      FStateSize(system.StateSize()),
      FNoiseSize(system.NoiseSize()),
      FPrior(std::move(prior)),
      FStates(static_cast<std::size_t>(particles) * FStateSize),
      FNext(FStates.size()),
      FDraws(static_cast<std::size_t>(particles) * std::max(FStateSize, FNoiseSize)),
      FWeights(particles),
      FMean(FStateSize),
      FVariance(FStateSize),
      FSources(static_cast<std::size_t>(particles) + 1) {}

void TParticleFilter::Start(const TDrawKey& key) { FKey = key; }

void TParticleFilter::Draw(int k, int perParticle) {
    TDrawKey key = FKey;
    key.Step = static_cast<uint32_t>(k);
    key.Stream = kNoiseStream;
    FillKeyedGaussians(key, 0, FParticles * perParticle, FDraws.data());
}

void TParticleFilter::Step(int k, double y) {
    if (k == 0) {
        Draw(0, FStateSize);
        for (int p = 0; p < FParticles; ++p)
            for (int j = 0; j < FStateSize; ++j) {
                const std::size_t at = static_cast<std::size_t>(p) * FStateSize + j;
                FStates[at] = FPrior.Deviation[j] * FDraws[at] + FPrior.Mean[j];
            }
    } else {
        Draw(k, FNoiseSize);
        FSystem.Propagate(k - 1, FStates.data(), FDraws.data(), FNext.data(), FParticles);
        FStates.swap(FNext);
    }
    Weigh(k, y);
    TakeMoments();
    Resample(k);
}

void TParticleFilter::Weigh(int k, double y) {
    const TVectorKernels& kernels = BestVectorKernels();
    alignas(32) double h[kWeighBlock], r[kWeighBlock], square[kWeighBlock];
    double largest = -HUGE_VAL;
    for (int from = 0; from < FParticles; from += kWeighBlock) {
        const int count = std::min(kWeighBlock, FParticles - from);
        const double* states = &FStates[static_cast<std::size_t>(from) * FStateSize];
        FSystem.Measurement(k, states, h, r, count);
        for (int i = 0; i < count; ++i)
            if (r[i] == 0.0) throw EParticleNoiseVanishes{states[static_cast<std::size_t>(i) * FStateSize], k};
        // The squared standardized error ((y - h) / r)^2, four lanes at a time
        // with the doubles of one at a time; an overflow traps as in scalar code.
        const std::size_t padded = Padded(count);
        for (int i = 0; i < count; ++i) square[i] = y - h[i];
        std::fill(square + count, square + padded, 0.0);
        std::fill(r + count, r + padded, 1.0);
        kernels.Div(square, r, padded);
        kernels.Mul(square, square, padded);
        for (int i = 0; i < count; ++i) {
            h[i] = -0.5 * square[i];
            r[i] = std::fabs(r[i]);
        }
        // Most systems have one noise coefficient for every state: its logarithm is taken once.
        const bool same = std::all_of(r, r + count, [&](double v) { return v == r[0]; });
        const std::size_t logs = same ? kVectorLanes : padded;
        std::fill(r + (same ? 1 : count), r + logs, 1.0);
        {
            // The library's inner steps may raise flags that mean nothing for a positive finite argument.
            TMaskedSimdFaults masked;
            kernels.Ln(r, logs);
        }
        if (same) std::fill(r + 1, r + count, r[0]);
        double* const weights = &FWeights[from];
        for (int i = 0; i < count; ++i) weights[i] = h[i] - r[i];
        largest = LaneMax(weights, count, largest);
    }
    for (int from = 0; from < FParticles; from += kWeighBlock) {
        const int count = std::min(kWeighBlock, FParticles - from);
        const std::size_t padded = Padded(count);
        for (int i = 0; i < count; ++i) h[i] = FWeights[from + i] - largest;
        std::fill(h + count, h + padded, 0.0);
        {
            // An argument far below zero underflows to 0, which is the weight it stands for.
            TMaskedSimdFaults masked;
            kernels.Exp(h, padded);
        }
        std::copy(h, h + count, &FWeights[from]);
    }
}

void TParticleFilter::TakeMoments() {
    FTotal = LaneSum(FParticles, [&](int p) { return FWeights[p]; });
    for (int j = 0; j < FStateSize; ++j) {
        const auto state = [&](int p) { return FStates[static_cast<std::size_t>(p) * FStateSize + j]; };
        const double mean = LaneSum(FParticles, [&](int p) { return FWeights[p] * state(p); }) / FTotal;
        const double spread = LaneSum(FParticles, [&](int p) {
            const double deviation = state(p) - mean;
            return FWeights[p] * (deviation * deviation);
        });
        FMean[j] = mean;
        FVariance[j] = spread / FTotal;
    }
}

// Particle p is copied as often as the points (u + m) / M, m = 0 .. M - 1,
// fall into its share of the cumulative weight; one uniform u per step.
// Without a branch on the data: N(p), the number of points below particle p's
// cumulative weight, counts in a histogram, and the particle point m copies is
// the number of particles (the last one aside) with N(p) <= m.
void TParticleFilter::Resample(int k) {
    TDrawKey key = FKey;
    key.Step = static_cast<uint32_t>(k);
    key.Stream = kResamplingStream;
    const double u = KeyedUniform(key, 0);
    const double scale = FParticles / FTotal, particles = FParticles;
    int* const counts = FSources.data();
    const double* const weights = FWeights.data();
    std::fill(counts, counts + FParticles + 1, 0);
    double cumulative = 0.0;
    for (int p = 0; p + 1 < FParticles; ++p) {
        cumulative += weights[p];
        // The points m with u + m < cumulative·scale: the ceiling, within 0 .. M.
        const double bound = std::min(std::max(cumulative * scale - u, 0.0), particles);
        const int whole = static_cast<int>(bound);
        ++counts[whole + (whole < bound)];
    }
    const std::size_t size = FStateSize;
    const double* const states = FStates.data();
    double* const next = FNext.data();
    int source = 0;
    for (int m = 0; m < FParticles; ++m) {
        source += counts[m];
        // A loop, not a library copy: a scalar state is one assignment.
        for (std::size_t j = 0; j < size; ++j) next[m * size + j] = states[source * size + j];
    }
    FStates.swap(FNext);
}
