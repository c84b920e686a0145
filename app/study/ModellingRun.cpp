#include "app/study/ModellingRun.h"

#include <algorithm>
#include <array>
#include <memory>
#include <tuple>

#include "app/study/FilterGroups.h"
#include "app/study/CriteriaData.h"
#include "app/study/InputCheck.h"
#include "app/study/OptimalTexts.h"
#include "app/study/FilterConsistency.h"
#include "app/study/ReferenceRun.h"
#include "app/study/ReferenceTexts.h"
#include "app/study/RunFailure.h"
#include "app/study/RunProgress.h"
#include "app/study/RunSeed.h"
#include "app/study/RunTexts.h"
#include "app/study/RunWorlds.h"
#include "app/study/ValidationRun.h"
#include "engine/ColumnWork.h"
#include "engine/Filters.h"
#include "engine/ParallelWork.h"
#include "engine/Random.h"
#include "engine/Simulation.h"
#include "engine/Statistics.h"
#include "platform/FloatingPoint.h"
#include "platform/StopSignal.h"

namespace {

// The window and the command line check the counts before they call; a run
// that gets them anyway refuses them in the words of those checks.
std::optional<TRunFailure> RefuseCounts(const TStudyInput& input) {
    const TRunTexts& t = RunTexts();
    for (const auto& [count, name, low, high] :
         {std::tuple{input.Steps, &t.StepsField, kNormalLimits.StepsMin, kNormalLimits.StepsMax},
          std::tuple{input.Iterations, &t.IterationsField, kNormalLimits.IterationsMin, kNormalLimits.IterationsMax},
          std::tuple{input.Validation ? ValidationIterations(input) : kNormalLimits.IterationsMin,
                     &t.ValidationIterationsField, kNormalLimits.IterationsMin, kNormalLimits.IterationsMax}})
        if (auto warning = CheckIntegerField(std::to_string(count), *name, low, high, kClosedInterval))
            return TRunFailure{t.Initialization, *warning};
    return std::nullopt;
}

// On one thread the filters run in order, each entering its stage; on more,
// side by side in groups on the pool, the stage showing the first filter not
// yet done. With fits given, each filter keeps what it fitted there.
void RunFilters(TColumnWork& work, TParallelWork* pool, TStopWatch& watch, TModellingResults& results,
                TProgress& progress, TTrainedFits* fits, const TFilterOptions& options) {
    if (!pool) {
        for (int index = 0; index < kFilterCount; ++index) {
            progress.Enter(RunTexts().Filters[index]);
            RunFilter(work, index, results, fits, options);
        }
        return;
    }
    progress.Enter(RunTexts().Filters[0]);
    int failed = -1;
    try {
        RunFilterGroups(
            *pool, watch, results, fits, options,
            [&](int index) { progress.Control->Stage.store(&RunTexts().Filters[index]); }, failed);
    } catch (...) {
        if (failed >= 0) progress.Stage = RunTexts().Filters[failed];
        throw;
    }
}

// The bound's own failures are its message; the five filters' results stay as they are.
TOptimalOptions BoundOptions(const TProgress& progress) {
    TOptimalOptions options;
    if (progress.Control) {
        options.Threads = progress.Control->Threads;
        options.StopRequested = &progress.Control->StopRequested;
    }
    return options;
}

void RunOptimalBound(const TStudyInput& input, const TSSList& constants, TModellingResults& results,
                     TProgress& progress) {
    progress.Enter(OptimalTexts().Stage);
    const TOptimalOptions options = BoundOptions(progress);
    results.Optimal = std::make_unique<TOptimalBound>(
        ComputeOptimalBound(input, constants, *results.FStates, *results.FMeasurements, options));
}

// The reference filters on a sample of the run's realizations.
// They start, as the five filters do, from the training realizations' prior.
TReferenceRunner ReferenceRunner(const TStudyInput& input, const TSSList& constants, const TRunWorlds& worlds,
                                 TStopWatch& watch, uint32_t seed, const TPrior& prior) {
    return [&input, &constants, &worlds, &watch, seed, prior](const TMatrix& states, const TMatrix& measurements,
                                                              TDrawSample sample,
                                                              const std::function<void(const std::string&)>& enter) {
        auto references = std::make_unique<TReferenceFilters>();
        const TReferenceInputs inputs{input,
                                      constants,
                                      states,
                                      measurements,
                                      prior,
                                      {input.Particles, seed, sample},
                                      worlds.Worlds(),
                                      [&watch](const std::vector<TWorld>& each, int realizations) {
                                          return MakeColumnWork(each, 0, static_cast<int>(each.size()), watch,
                                                                realizations);
                                      }};
        RunReferenceFilters(inputs, *references, enter);
        return references;
    };
}

void BuildPlotData(TModellingResults& results, TProgress& progress) {
    const TRunTexts& t = RunTexts();
    const int n = results.FStates->Rows();
    progress.Enter(t.DispersionPlot);
    results.DispersionData = new TMatrix(2, n, t.DispersionTitle);
    for (int k = 0; k < n; ++k) {
        results.DispersionData->SetElement(0, k, k);
        results.DispersionData->SetElement(1, k, results.FStateVariance->GetElement(k));
    }
    progress.Enter(t.CriteriaPlot);
    std::array<const FilterResult*, kFilterCount> filters{};
    for (int index = 0; index < kFilterCount; ++index) filters[index] = &results.Filter(index);
    results.CriteriaData =
        MakeCriteriaData(t.CriteriaTitle, filters, results.Optimal.get(), results.References.get()).release();
}

void Simulate(TColumnWork& work, TModellingResults& results, TProgress& progress) {
    progress.Enter(RunTexts().Simulation);
    TMatrix& states = *results.FStates;
    SimulateSystem(work, states, *results.FMeasurements, &progress.Control->Simulated);
    const int n = states.Rows();
    results.FStateMean = new TVector(n, std::string());
    results.FStateVariance = new TVector(n, std::string());
    FillSampleStatistics(work, states, *results.FStateMean, *results.FStateVariance);
}

std::unique_ptr<TTrainedRun> KeepInput(const TStudyInput& input, const TSSList& constants) {
    auto trained = std::make_unique<TTrainedRun>();
    trained->Input = input;
    for (int c = 0; c < constants.Count(); ++c)
        if (const auto* constant = dynamic_cast<const TScalar*>(constants.Items(c)))
            trained->Constants.Add(new TScalar(constant->Name(), constant->Value));
    return trained;
}

void Run(const TStudyInput& input, const TSSList& constants, TModellingResults& results, TRunWorlds& worlds,
         TProgress& progress) {
    TFloatingPointTraps traps;
    const int n = input.Steps, r = input.Iterations;
    // The simulation writes every element before anything reads it.
    results.FStates = new TMatrix(n, r, std::string(), TMatrixFill::flWrittenBeforeRead);
    results.FMeasurements = new TMatrix(n, r, std::string(), TMatrixFill::flWrittenBeforeRead);
    RandomState = ChooseSeed(input);
    results.Seed = RandomState;

    CompileFormulas(input, constants, worlds, progress);

    // From here on a stop also reaches a formula call that takes long.
    TRunControl& control = *progress.Control;
    TStopWatch watch(control.StopRequested);
    TWatchedThread watched(&watch);
    // One pool for the whole run; the reference filters and the bound bring their own threads.
    const std::unique_ptr<TParallelWork> pool =
        worlds.Count() > 1
            ? std::make_unique<TParallelWork>(worlds.Worlds(), &watch, TParallelWork::ColumnChunkFor(r, worlds.Count()))
            : nullptr;
    const auto makeWork = [&](int realizations) -> std::unique_ptr<TColumnWork> {
        if (pool) return pool->Columns(realizations);
        return std::make_unique<TSerialWork>(worlds.Worlds()[0], &watch.Requested());
    };
    const std::unique_ptr<TColumnWork> work = makeWork(r);
    Simulate(*work, results, progress);

    // Recording the fits changes none of the filters' doubles.
    results.Trained = KeepInput(input, constants);
    TTrainedFits& fits = results.Trained->Fits;
    // The consistency compares with the run's own estimates.
    const TFilterOptions options{control.KeepEstimates || input.References || input.Consistency, &control.FilterSteps};
    RunFilters(*work, pool.get(), watch, results, progress, &fits, options);
    if (input.Optimal) RunOptimalBound(input, constants, results, progress);
    const auto enter = [&](const std::string& stage) { progress.Enter(stage); };
    const TReferenceRunner references =
        input.References ? ReferenceRunner(input, constants, worlds, watch, *results.Seed, PriorOf(*results.FStates))
                         : nullptr;
    if (references)
        results.References = references(*results.FStates, *results.FMeasurements, TDrawSample::Training, enter);
    if (input.References || input.Consistency) {
        progress.Enter(ReferenceTexts().ConsistencyStage);
        results.Consistency = std::make_unique<TFilterConsistency>(ComputeFilterConsistency(*work, results));
    }
    BuildPlotData(results, progress);
    if (input.Validation)
        RunValidationPass(input, constants, fits, BoundOptions(progress), results, makeWork, references, enter);
}

}  // namespace

std::optional<TRunFailure> RunModelling(const TStudyInput& input, const TSSList& constants,
                                        TModellingResults& results) {
    TRunControl control;
    return RunModelling(input, constants, results, control);
}

namespace {

std::optional<TRunFailure> RunOnce(const TStudyInput& input, const TSSList& constants, TModellingResults& results,
                                   TRunControl& control) {
    // The previous results' large blocks serve this run's matrices of the same size.
    const TMatrixBlockReuse reuse;
    results.Clear();
    results.Seed.reset();
    if (auto refused = RefuseCounts(input)) return refused;

    TProgress progress{RunTexts().Initialization, std::string(), &control};
    control.Simulated = 0;
    control.SimulationWhole = input.Iterations;
    control.FilterSteps = 0;
    control.FilterStepsWhole = kFilterCount * input.Steps;
    try {
        progress.Enter(RunTexts().Initialization);
        // The compiled code outlives every call of it and goes last, whatever happens.
        TRunWorlds worlds(ThreadsFor(control), input.Engine);
        Run(input, constants, results, worlds, progress);
        return std::nullopt;
    } catch (const TStopRequest&) {
        results.Clear();
        return TRunFailure{progress.Stage, RunTexts().Stopped};
    } catch (...) {
        // Results are complete or absent.
        results.Clear();
        std::optional<TRunFailure> failure =
            DescribeRunFailure(std::current_exception(), progress.Stage, progress.FormulaText);
        if (!failure) throw;
        return failure;
    }
}

}  // namespace

std::optional<TRunFailure> RunModelling(const TStudyInput& input, const TSSList& constants, TModellingResults& results,
                                        TRunControl& control) {
    std::optional<TRunFailure> failure = RunOnce(input, constants, results, control);
    if (input.Engine != feVector || !(failure || results.ValidationFailure) || control.StopRequested) return failure;
    // The vector engine's values differ from the exact engine's in the last
    // digits, and so would the arguments a fault is met at: the exact engine
    // runs the study again from the same seed, and its failure (or its
    // results) is the run's; so measured series replay on the exact engine too.
    TStudyInput exact = input;
    exact.Engine = feX87;
    exact.Seed = results.Seed;
    return RunOnce(exact, constants, results, control);
}
