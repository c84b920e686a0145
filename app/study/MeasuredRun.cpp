/*
 * Replays a trained run's filters on measured series whose states are unknown, then judges by the
 * AOF's innovations how well each series fits the model. RunMeasuredPass clears the old outcome
 * and calls MeasureOn, which compiles the formulas into fresh worlds and lets TMeasuredPass build
 * the results. The outcome goes into results as either complete measurements or a failure with its
 * stage. A failure under the vector engine leads to a second pass on the exact engine, unless a
 * stop was requested.
 */
#include "app/study/MeasuredRun.h"

#include <algorithm>
#include <cmath>

#include "app/study/FilterGroups.h"
#include "app/study/InnovationCheck.h"
#include "app/study/LinearGaussian.h"
#include "app/study/MeasuredResults.h"
#include "app/study/MeasuredTexts.h"
#include "app/study/OptimalTexts.h"
#include "app/study/RunFailure.h"
#include "app/study/RunProgress.h"
#include "app/study/RunTexts.h"
#include "app/study/ValidationResults.h"
#include "platform/FloatingPoint.h"

namespace {

// The AOF: its innovations are the check's.
constexpr int kInnovationFilter = 0;

// The filter's D[e](k), k < steps, of the validation sample when there is one.
std::vector<double> BandVariance(const TModellingResults& results, int index, int steps) {
    // The sample must cover at least the measured number of steps, since its variance is read by
    // the same k.
    const FilterResult& sample = results.Validation ? results.Validation->Filters[index] : results.Filter(index);
    std::vector<double> variance(steps);
    for (int k = 0; k < steps; ++k) variance[k] = sample.ErrorVariance->GetElement(k);
    return variance;
}

// The cells get no meaningful starting value, so whoever takes the matrix must fill it before
// reading.
std::unique_ptr<TMatrix> NewRows(const TMatrix& shape) {
    return std::make_unique<TMatrix>(shape.Rows(), shape.Cols(), std::string(), TMatrixFill::flWrittenBeforeRead);
}

// The AOF's innovations and their variances on the first rows(estimates) of measurements.
struct TInnovations {
    std::unique_ptr<TMatrix> Values, Variances;
};

// Holds references only, so the results, worlds, watch and progress must outlive it. MeasureOn
// uses it as a temporary for a single Run.
class TMeasuredPass {
public:
    TMeasuredPass(const TModellingResults& results, const TRunWorlds& worlds, TStopWatch& watch, TProgress& progress)
        : FResults(results), FWorlds(worlds), FWatch(watch), FProgress(progress) {}

    // Moves the names and values out of series, which the caller must not use afterwards. The
    // matrix itself stays put when its owner changes, so y remains valid while m lives.
    std::unique_ptr<TMeasuredResults> Run(TMeasuredSeries& series) {
        auto m = std::make_unique<TMeasuredResults>();
        m->Names = std::move(series.Names);
        m->Measurements = std::move(series.Values);
        const TMatrix& y = *m->Measurements;
        const int steps = y.Rows();
        const std::unique_ptr<TColumnWork> work = MakeWork(y.Cols());
        TInnovations innovations;
        for (int index = 0; index < kFilterCount; ++index) {
            FProgress.Enter(MeasuredFilterStage(index));
            m->Estimates[index] = NewRows(y);
            if (FilterTable()[index].OwnVariance) m->OwnVariance[index] = NewRows(y);
            // The pointer is null for a filter without an own variance, which tells the replay
            // that there is nowhere to record one.
            TFilterTrace trace{m->OwnVariance[index].get()};
            // The trace must be wired before the replay that fills it. The matrices are kept
            // outside the loop because the check reads them after all filters have run.
            if (index == kInnovationFilter) innovations = TraceInnovations(trace, y);
            Replay(*work, index, y, *m->Estimates[index], &trace);
            m->BandVariance[index] = BandVariance(FResults, index, steps);
        }
        m->BandFromValidation = FResults.Validation != nullptr;
        if (FResults.References) RunReferences(*m);
        if (FResults.Optimal) RunOptimal(*m);

        FProgress.Enter(InnovationStage());
        // One world is enough, since the same formulas are compiled for all of them. The test
        // overwrites that world's cells.
        m->LinearGaussian = IsLinearGaussian(FWorlds.Worlds()[0], steps);
        const auto checks = InnovationChecks(*innovations.Values, *innovations.Variances);
        const auto training = TrainingStatistics(steps);
        // Both sides are needed for a ranking. If F <= 0 occurs on the series or on the training
        // sample, Innovation stays empty while the estimates are still returned.
        if (checks && training) {
            m->Innovation = *checks;
            std::vector<double> statistics;
            for (const TInnovationCheck& check : *training) statistics.push_back(check.Statistic);
            // With 99 training realizations, 4 of them at or above a series' T, the p-value is (1
            // + 4) / 100 = 0.05. The training statistics cover the same number of steps, as T
            // grows with each step added.
            RankAgainstTraining(m->Innovation, std::move(statistics), steps, m->LinearGaussian);
        }
        return m;
    }

private:
    std::unique_ptr<TColumnWork> MakeWork(int columns) const {
        return MakeColumnWork(FWorlds.Worlds(), 0, FWorlds.Count(), FWatch, columns);
    }

    // The run's reference filters on the series, from the training prior; a
    // reference not available on the sample its band comes from is not
    // available here either, with that sample's message.
    void RunReferences(TMeasuredResults& m) const {
        // Trained, FStates and Seed are dereferenced unchecked, so results must come from a run
        // that filled them.
        const TTrainedRun& trained = *FResults.Trained;
        const TMatrix& states = *FResults.FStates;
        const TReferenceInputs inputs{trained.Input,
                                      trained.Constants,
                                      states,
                                      *m.Measurements,
                                      PriorOf(states),
                                      {trained.Input.Particles, *FResults.Seed, TDrawSample::Measured},
                                      FWorlds.Worlds(),
                                      [this](const std::vector<TWorld>& each, int realizations) {
                                          return MakeColumnWork(each, 0, static_cast<int>(each.size()), FWatch,
                                                                realizations);
                                      },
                                      true};
        m.References = std::make_unique<TReferenceFilters>();
        RunReferenceFilters(inputs, *m.References, [this](const std::string& stage) { FProgress.Enter(stage); });
        const TReferenceFilters& band = FResults.Validation ? *FResults.Validation->References : *FResults.References;
        for (int j = 0; j < kReferenceCount; ++j) {
            TReferenceResult& reference = m.References->Filters[j];
            const TReferenceResult& sample = band.Filters[j];
            if (!sample.Available()) {
                // The whole result is replaced, dropping estimates already computed here, because
                // they could not be given a band.
                reference = TReferenceResult{};
                reference.Unavailable = sample.Unavailable;
            }
            // Covers both a reference that failed on these series and one just reset. Its band
            // vector stays empty, so readers must ask Available() before indexing it.
            if (!reference.Available()) continue;
            for (int k = 0; k < m.Steps(); ++k)
                m.ReferenceBandVariance[j].push_back(sample.Result.ErrorVariance->GetElement(k));
        }
    }

    // The run's bound on the series, its band from the same sample as the
    // five's; not available when it was not on that sample, with its message.
    void RunOptimal(TMeasuredResults& m) const {
        FProgress.Enter(OptimalTexts().MeasuredStage);
        const TValidationResults* validation = FResults.Validation.get();
        const TOptimalBound& band = validation && validation->Optimal ? *validation->Optimal : *FResults.Optimal;
        m.Optimal = std::make_unique<TOptimalBound>();
        // Tested before the computation, which would be wasted without a band to go with it.
        if (!band.Available()) {
            m.Optimal->Unavailable = band.Unavailable;
            return;
        }
        TOptimalOptions options;
        // Without a control the options keep their defaults. The stop flag is passed by address so
        // that a request made during the computation can be seen.
        if (FProgress.Control) {
            options.Threads = FProgress.Control->Threads;
            options.StopRequested = &FProgress.Control->StopRequested;
        }
        const TTrainedRun& trained = *FResults.Trained;
        *m.Optimal = ComputeOptimalEstimates(trained.Input, trained.Constants, *m.Measurements, options);
        FProgress.Check();
        if (!m.Optimal->Available()) return;
        for (int k = 0; k < m.Steps(); ++k) m.OptimalBandVariance.push_back(band.Result.ErrorVariance->GetElement(k));
    }

    // The trace receives raw pointers into the returned matrices. Moving the owners out does not
    // move the matrices, but the caller must keep the return value alive until the replay is over.
    static TInnovations TraceInnovations(TFilterTrace& trace, const TMatrix& shape) {
        TInnovations innovations{NewRows(shape), NewRows(shape)};
        trace.Innovation = innovations.Values.get();
        trace.InnovationVariance = innovations.Variances.get();
        return innovations;
    }

    // The filter with its training fits frozen; states unknown, so a stand-in
    // that a replay never reads (its one element would trap if it did).
    void Replay(TColumnWork& work, int index, const TMatrix& measurements, TMatrix& estimates,
                const TFilterTrace* trace) const {
        static const TMatrix unknownStates = [] {
            TMatrix states(1, 1, std::string());
            states.SetElement(0, 0, std::numeric_limits<double>::signaling_NaN());
            return states;
        }();
        FilterTable()[index].Run(work, unknownStates, measurements, estimates,
                                 TFitLog::Replaying(FResults.Trained->Fits[index], trace));
    }

    // The check's statistic on each training realization over the first steps
    // steps: the AOF replayed there gives the run's own doubles.
    std::optional<std::vector<TInnovationCheck>> TrainingStatistics(int steps) const {
        // The row count of estimates sets how far the replay goes: a 20-step series against
        // 100-step training data uses the first 20 rows of y. The columns are the training
        // realizations, so one statistic comes back for each.
        const TMatrix& y = *FResults.FMeasurements;
        TMatrix estimates(steps, y.Cols(), std::string(), TMatrixFill::flWrittenBeforeRead);
        TFilterTrace trace;
        const TInnovations innovations = TraceInnovations(trace, estimates);
        Replay(*MakeWork(y.Cols()), kInnovationFilter, y, estimates, &trace);
        return InnovationChecks(*innovations.Values, *innovations.Variances);
    }

    const TModellingResults& FResults;
    const TRunWorlds& FWorlds;
    TStopWatch& FWatch;
    TProgress& FProgress;
};

}  // namespace

// D[e] = 0.25 gives 2·0.5 = 1.
double TMeasuredResults::BandHalfWidth(int filter, int k) const { return 2 * std::sqrt(BandVariance[filter][k]); }

// Valid only for an available reference, whose vector holds one entry per step.
double TMeasuredResults::ReferenceBandHalfWidth(int reference, int k) const {
    return 2 * std::sqrt(ReferenceBandVariance[reference][k]);
}

namespace {

void MeasureOn(TFormulaEngine engine, TMeasuredSeries series, TModellingResults& results, TRunControl& control) {
    const TTrainedRun& trained = *results.Trained;
    // Declared outside the try block so that the handlers can still read the stage and formula
    // text reached.
    TProgress progress{RunTexts().Initialization, std::string(), &control};
    try {
        progress.Enter(RunTexts().Initialization);
        // The compiled code outlives every call of it and goes last, whatever happens.
        TRunWorlds worlds(ThreadsFor(control), engine);
        // Stays in force through compilation and the whole pass, including the linearity test,
        // which relies on its caller's trap scope.
        TFloatingPointTraps traps;
        CompileFormulas(trained.Input, trained.Constants, worlds, progress);
        TStopWatch watch(control.StopRequested);
        TWatchedThread watched(&watch);
        // The assignment happens after Run has returned, so an exception on the way leaves
        // Measured empty rather than partly filled.
        results.Measured = TMeasuredPass(results, worlds, watch, progress).Run(series);
    } catch (const TStopRequest&) {
        results.MeasuredFailure = TRunFailure{progress.Stage, RunTexts().Stopped};
    } catch (...) {
        std::optional<TRunFailure> failure =
            DescribeRunFailure(std::current_exception(), progress.Stage, progress.FormulaText);
        // An exception with no description as a run failure goes on to the caller unchanged, and
        // results then hold neither measurements nor a failure.
        if (!failure) throw;
        failure->Message += '\n' + MeasuredDroppedText();
        results.MeasuredFailure = std::move(failure);
    }
}

// The series owns its matrix through a unique pointer, so a second one needs its elements copied
// explicitly.
TMeasuredSeries CopyOf(const TMeasuredSeries& series) {
    const TMatrix& values = *series.Values;
    auto copy =
        std::make_unique<TMatrix>(values.Rows(), values.Cols(), std::string(), TMatrixFill::flWrittenBeforeRead);
    // The cast comes before the multiplication so that the product is formed in size_t: 100 rows
    // by 30000000 columns would exceed a 32-bit int.
    std::copy(values.Data(), values.Data() + static_cast<std::size_t>(values.Rows()) * values.Cols(), copy->Data());
    return {series.Names, std::move(copy)};
}

}  // namespace

// Needs results.Trained to be set. The series is taken by value because the pass consumes it.
void RunMeasuredPass(TMeasuredSeries series, TModellingResults& results, TRunControl& control) {
    results.Measured.reset();
    results.MeasuredFailure.reset();
    const TFormulaEngine engine = results.Trained->Input.Engine;
    if (engine != feVector) return MeasureOn(engine, std::move(series), results, control);
    // Copied before the first pass, which moves the original's contents away.
    TMeasuredSeries again = CopyOf(series);
    MeasureOn(engine, std::move(series), results, control);
    // A stopped pass keeps its failure and is not repeated, even if the request arrived after
    // another fault.
    if (!results.MeasuredFailure || control.StopRequested) return;
    // The vector engine's values differ from the exact engine's in the last
    // digits, and so would the arguments a fault is met at: the exact engine
    // measures the series again, and its failure (or its results) is the pass's.
    results.MeasuredFailure.reset();
    // The earlier failure has been cleared by now, so a successful repeat leaves results without
    // one.
    MeasureOn(feX87, std::move(again), results, control);
}
