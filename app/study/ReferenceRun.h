#pragma once
// The reference filters (engine/FilterTable.h, ReferenceTable) on a sample of
// realizations, after the five filters and the bound. Each is available or
// carries its message; none of them changes anything else of the run. A stop
// request goes on to the caller.

#include <array>
#include <functional>
#include <string>

#include "app/study/ParticleRun.h"
#include "app/study/ReferenceResult.h"
#include "app/study/Study.h"
#include "engine/FilterTable.h"

struct TReferenceFilters {
    std::array<TReferenceResult, kReferenceCount> Filters;
};

// enter(stage) is called as each filter begins; options.Particles is the study's.
void RunReferenceFilters(const TStudyInput& input, const TSSList& constants, TColumnWork& work, const TMatrix& states,
                         const TMatrix& measurements, const TParticleOptions& options, TReferenceFilters& references,
                         const std::function<void(const std::string&)>& enter);
