/*
 * Repeats the filters on fresh realizations after a run, replaying the fits recorded in that run
 * instead of fitting again. RunValidationPass builds a separate result object through
 * BuildValidation and moves it into the run's results only once the whole build has succeeded.
 * Inside the build, data sets the order: the simulated sample feeds the filters, the bound and the
 * references, and the criteria data come last because they draw on all three.
 */
#include "app/study/ValidationRun.h"

#include "app/study/CriteriaData.h"
#include "app/study/ReferenceTexts.h"
#include "app/study/RunFailure.h"
#include "app/study/RunTexts.h"
#include "app/study/ValidationResults.h"
#include "engine/GaussianSum.h"
#include "engine/Random.h"
#include "engine/Simulation.h"
#include "engine/Statistics.h"

namespace {

void BuildValidation(const TStudyInput& input, const TSSList& constants, const TTrainedFits& fits,
                     const TOptimalOptions& options, uint32_t seed, TValidationResults& v,
                     const std::function<std::unique_ptr<TColumnWork>(int)>& makeWork,
                     const TReferenceRunner& references, const std::function<void(const std::string&)>& enter) {
    const TRunTexts& t = RunTexts();
    const int n = input.Steps, r2 = ValidationIterations(input);
    enter(t.ValidationSimulation);
    const std::unique_ptr<TColumnWork> work = makeWork(r2);
    v.Iterations = r2;
    v.States = std::make_unique<TMatrix>(n, r2, std::string());
    v.Measurements = std::make_unique<TMatrix>(n, r2, std::string());
    // The jump is counted with the run's own input.Iterations, not r2, so the sample continues the
    // run's random sequence instead of repeating its realizations. It has to come before
    // SimulateSystem, which draws from that state.
    RandomState = JumpAhead(seed, GeneratorStepsOfSimulation(n, input.Iterations));
    SimulateSystem(*work, *v.States, *v.Measurements);
    v.StateMean = std::make_unique<TVector>(n, std::string());
    v.StateVariance = std::make_unique<TVector>(n, std::string());
    FillSampleStatistics(*work, *v.States, *v.StateMean, *v.StateVariance);

    for (int index = 0; index < kFilterCount; ++index) {
        enter(t.ValidationFilters[index]);
        RunFilterOn(*work, index, *v.States, *v.Measurements, v.Filters[index], TFitLog::Replaying(fits[index]));
    }

    if (input.Optimal) {
        enter(t.ValidationOptimal);
        v.Optimal =
            std::make_unique<TOptimalBound>(ComputeOptimalBound(input, constants, *v.States, *v.Measurements, options));
    }

    if (references) v.References = references(*v.States, *v.Measurements, TDrawSample::Validation, enter);
    if (input.References || input.Consistency) {
        enter(ReferenceTexts().ConsistencyStage);
        // Receives v as a whole, so it comes after the filter results and references have been
        // stored there.
        v.Consistency = std::make_unique<TFilterConsistency>(ComputeValidationConsistency(*work, v, fits));
    }

    enter(t.ValidationCriteriaPlot);
    // These pointers borrow from v; the bound and the references are passed as null when they were
    // not computed.
    std::array<const FilterResult*, kFilterCount> filters{};
    for (int index = 0; index < kFilterCount; ++index) filters[index] = &v.Filters[index];
    v.CriteriaData = MakeCriteriaData(t.ValidationCriteriaTitle, filters, v.Optimal.get(), v.References.get());
}

}  // namespace

// Only an absent value falls back to the run's count; a given 0 stays 0.
int ValidationIterations(const TStudyInput& input) { return input.ValidationIterations.value_or(input.Iterations); }

void FillSampleStatistics(TColumnWork& work, const TMatrix& states, TVector& mean, TVector& variance) {
    work.ForChunks(states.Rows(), kRowChunk,
                   [&](const TWorld&, int first, int last) { FillRowStatistics(states, first, last, mean, variance); });
    // Set once after the chunks are done, not from the chunk function, which may run on several
    // threads.
    mean.Modified = true;
    variance.Modified = true;
}

void RunValidationPass(const TStudyInput& input, const TSSList& constants, const TTrainedFits& fits,
                       const TOptimalOptions& options, TModellingResults& results,
                       const std::function<std::unique_ptr<TColumnWork>(int)>& makeWork,
                       const TReferenceRunner& references, const std::function<void(const std::string&)>& enter) {
    std::string stage;
    // The stage is remembered before it is announced, so a failure is described with the stage it
    // arose in, even when enter itself throws.
    const auto enterStage = [&](const std::string& next) {
        stage = next;
        enter(next);
    };
    try {
        auto validation = std::make_unique<TValidationResults>();
        // results.Seed must already hold the run's seed here.
        BuildValidation(input, constants, fits, options, *results.Seed, *validation, makeWork, references, enterStage);
        results.Validation = std::move(validation);
    } catch (...) {
        // Unwinding has already destroyed the partly built object, so results.Validation is
        // untouched. What DescribeRunFailure does not describe as a failure is rethrown unchanged.
        std::optional<TRunFailure> failure = DescribeRunFailure(std::current_exception(), stage, {});
        if (!failure) throw;
        failure->Message += '\n' + RunTexts().ValidationDropped;
        results.ValidationFailure = std::move(failure);
    }
}
