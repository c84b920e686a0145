#pragma once
// The reference filters (engine/FilterTable.h, ReferenceTable) on a sample of
// realizations, after the five filters and the bound. Each is available or
// carries its message; none of them changes anything else of the run. A stop
// request goes on to the caller.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/study/ParticleRun.h"
#include "app/study/ReferenceResult.h"
#include "app/study/Study.h"
#include "engine/FilterTable.h"

struct TReferenceFilters {
    std::array<TReferenceResult, kReferenceCount> Filters;
};

// What the reference filters run on: the study, a sample of realizations, the
// run's worlds (a and b compiled in each) and how the run spreads work over a
// set of worlds, one per thread.
struct TReferenceInputs {
    const TStudyInput& Input;
    const TSSList& Constants;
    const TMatrix& States;
    const TMatrix& Measurements;
    TPrior Prior;  // of x(0), from the training realizations
    TParticleOptions Particles;
    const std::vector<TWorld>& RunWorlds;
    std::function<std::unique_ptr<TColumnWork>(const std::vector<TWorld>& worlds, int realizations)> MakeWork;
    // Measured series: their states are unknown, States are the training
    // realizations (the range b is checked on), and no error statistics or
    // consistency are computed, only the estimates and their own variance.
    bool StatesUnknown = false;
};

// enter(stage) is called as each filter begins.
void RunReferenceFilters(const TReferenceInputs& inputs, TReferenceFilters& references,
                         const std::function<void(const std::string&)>& enter);

// The reference filters on a sample (its states and measurements, and which
// sample keys the particle filter's draws), as the run sets them up.
using TReferenceRunner = std::function<std::unique_ptr<TReferenceFilters>(
    const TMatrix& states, const TMatrix& measurements, TDrawSample sample,
    const std::function<void(const std::string&)>& enter)>;
