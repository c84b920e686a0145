#pragma once
// The bootstrap particle filter (engine/ParticleFilter.h) of the study's
// system on given realizations, beside the five filters: it starts, as they
// do, from the training realizations' mean and variance of x(0), and runs a(X, V) and
// b(X, W) as the run's worlds compiled them. It needs b = h(X) + r(X)·W with r
// nowhere 0 on the states' range; otherwise, and on any fault of its own, it is
// not available with the reason. A stop request goes on to the caller.

#include <cstdint>

#include "app/study/ReferenceResult.h"
#include "app/study/Study.h"
#include "core/Matrix.h"
#include "core/Objects.h"
#include "engine/ColumnWork.h"
#include "engine/FilterSteps.h"
#include "engine/KeyedGaussian.h"

struct TParticleOptions {
    int Particles = kDefaultParticles;
    uint32_t Seed = 0;  // the run's seed: with Sample it keys every draw
    TDrawSample Sample = TDrawSample::Training;
    TPrior Prior{};  // of x(0): the training realizations' mean and variance, as the five filters start
    // Measured series: states are the training realizations, for b's range
    // alone; only the estimates and their own variance are computed.
    bool StatesUnknown = false;
};

// work's worlds carry a and b; the same doubles for every spread of the work.
TReferenceResult RunParticleFilter(const TStudyInput& input, const TSSList& constants, TColumnWork& work,
                                   const TMatrix& states, const TMatrix& measurements, const TParticleOptions& options);
