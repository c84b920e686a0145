#pragma once
// The bootstrap particle filter of a system whose measurement noise enters
// affinely:
//   x(k+1) = a(x, V),   y(k) = h(x) + r(x)·W,   V, W standard Gaussian, r != 0.
// Particles start from a Gaussian prior, move through a with their own draws
// of V and are weighted by the density of y(k): log-weights
// -(y - h)^2 / (2 r^2) - ln|r| with their largest subtracted before
// exponentiating. The estimate (the weighted mean) and the weighted variance
// are taken before the systematic resampling that follows every step.
// Particles go through the system in blocks, so its formulas loop over a
// block instead of being called once per particle; the logarithms and
// exponentials of the weights are the vector form's functions, which give the
// same doubles on every processor.
//
// Every draw is keyed by (seed, sample, realization, step, particle), so a
// realization's figures depend on nothing else: not on the thread, not on the
// order of the realizations, not on the run's generator. State and noise are
// arrays, so the filter does not care how many coordinates they have.

#include <vector>

#include "engine/KeyedGaussian.h"

// One thread's view of the system over a block of particles (count of them,
// each with its coordinates side by side); its calls may raise the formulas' faults.
class TParticleSystem {
public:
    virtual ~TParticleSystem() = default;
    virtual int StateSize() const = 0;
    virtual int NoiseSize() const = 0;
    // next := x(k + 1) = a(state, noise) at step k, particle by particle.
    virtual void Propagate(int k, const double* states, const double* noises, double* next, int count) = 0;
    // The mean h(state) and noise coefficient r(state) of the measurement y(k), particle by particle.
    virtual void Measurement(int k, const double* states, double* h, double* r, int count) = 0;
};

// Thrown when r(x) = 0 at a particle: the measurement density has no weight there.
struct EParticleNoiseVanishes {
    double X;  // the particle's first coordinate
    int Step;
};

// The prior of x(0), independent coordinates.
struct TParticlePrior {
    std::vector<double> Mean, Deviation;
};

class TParticleFilter {
public:
    TParticleFilter(TParticleSystem& system, int particles, TParticlePrior prior);

    // Starts realization key.Realization (key.Step and key.Stream are the filter's).
    void Start(const TDrawKey& key);
    // Step k = 0, 1, ... in turn with the measurement y(k); Mean() and Variance() then hold its moments.
    void Step(int k, double y);
    const std::vector<double>& Mean() const { return FMean; }
    const std::vector<double>& Variance() const { return FVariance; }

private:
    // Draw streams of one realization and step.
    enum : uint32_t { kNoiseStream = 0, kResamplingStream = 1 };

    TParticleSystem& FSystem;
    int FParticles, FStateSize, FNoiseSize;
    TParticlePrior FPrior;
    TDrawKey FKey;
    std::vector<double> FStates, FNext, FDraws, FWeights, FMean, FVariance;
    std::vector<int> FSources;  // resampling: the particle each new one copies
    double FTotal = 0.0;        // the sum of the weights

    void Draw(int k, int perParticle);
    void Propagate(int k);
    void Weigh(int k, double y);
    void TakeMoments();
    void Resample(int k);
};
