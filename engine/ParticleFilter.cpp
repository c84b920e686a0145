#include "engine/ParticleFilter.h"

#include <algorithm>
#include <cmath>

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
      FVariance(FStateSize) {}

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
        for (int p = 0; p < FParticles; ++p)
            FSystem.Propagate(k - 1, &FStates[static_cast<std::size_t>(p) * FStateSize],
                              &FDraws[static_cast<std::size_t>(p) * FNoiseSize],
                              &FNext[static_cast<std::size_t>(p) * FStateSize]);
        FStates.swap(FNext);
    }
    Weigh(k, y);
    TakeMoments();
    Resample(k);
}

void TParticleFilter::Weigh(int k, double y) {
    double largest = -HUGE_VAL;
    // Most systems have one noise coefficient for every state: its logarithm is taken once.
    double lastAbsR = 0.0, lastLog = 0.0;
    for (int p = 0; p < FParticles; ++p) {
        const double* state = &FStates[static_cast<std::size_t>(p) * FStateSize];
        double h = 0.0, r = 0.0;
        FSystem.Measurement(k, state, h, r);
        if (r == 0.0) throw EParticleNoiseVanishes{state[0], k};
        const double standardized = (y - h) / r;
        if (std::fabs(r) != lastAbsR) {
            lastAbsR = std::fabs(r);
            lastLog = std::log(lastAbsR);
        }
        FWeights[p] = -0.5 * (standardized * standardized) - lastLog;
        largest = std::max(largest, FWeights[p]);
    }
    for (double& weight : FWeights) weight = std::exp(weight - largest);
}

void TParticleFilter::TakeMoments() {
    FTotal = 0.0;
    for (double weight : FWeights) FTotal += weight;
    for (int j = 0; j < FStateSize; ++j) {
        double sum = 0.0;
        for (int p = 0; p < FParticles; ++p) sum += FWeights[p] * FStates[static_cast<std::size_t>(p) * FStateSize + j];
        const double mean = sum / FTotal;
        double spread = 0.0;
        for (int p = 0; p < FParticles; ++p) {
            const double deviation = FStates[static_cast<std::size_t>(p) * FStateSize + j] - mean;
            spread += FWeights[p] * (deviation * deviation);
        }
        FMean[j] = mean;
        FVariance[j] = spread / FTotal;
    }
}

// Particle p is copied as often as the points (u + m) / M, m = 0 .. M - 1,
// fall into its share of the cumulative weight; one uniform u per step.
void TParticleFilter::Resample(int k) {
    TDrawKey key = FKey;
    key.Step = static_cast<uint32_t>(k);
    key.Stream = kResamplingStream;
    const double u = KeyedUniform(key, 0);
    const double spacing = FTotal / FParticles;
    double cumulative = FWeights[0];
    int source = 0;
    for (int m = 0; m < FParticles; ++m) {
        const double point = (u + m) * spacing;
        while (point >= cumulative && source + 1 < FParticles) cumulative += FWeights[++source];
        // A loop, not a library copy: a scalar state is one assignment.
        for (int j = 0; j < FStateSize; ++j)
            FNext[static_cast<std::size_t>(m) * FStateSize + j] =
                FStates[static_cast<std::size_t>(source) * FStateSize + j];
    }
    FStates.swap(FNext);
}
