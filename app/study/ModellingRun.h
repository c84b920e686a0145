#pragma once
// The modelling run without any widget: compile the seven formulas, simulate
// the system, run the five filters and build the data of the two accuracy
// plots. The window and tirlan-batch both call RunModelling; the window then
// hands the plot data to its plots and refreshes its views itself. Those steps
// belong to the stage RunTexts().CriteriaPlot (app/study/RunTexts.h): a failure
// there is worded by DescribeRunFailure (app/study/RunFailure.h), and the
// results are cleared.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/study/OptimalBound.h"
#include "app/study/Study.h"
#include "core/Matrix.h"
#include "core/Objects.h"
#include "engine/FilterFits.h"
#include "engine/FilterResult.h"
#include "engine/FilterTable.h"

// Where a floating-point fault of the engine was met: in a formula, or in a
// filter's own arithmetic.
struct TRunFaultPlace {
    int Formula = -1;                // 0..6 in compiling order; -1: the filter's own arithmetic
    int Filter = -1;                 // 0..4 when Formula is -1
    int Step = 0;                    // k
    std::optional<int> Realization;  // from 1, as the trajectories count them; none for a fit across them
};

struct TRunFailure {
    std::string Stage;    // the stage's name, e.g. "синтеза АОФ" (CP1251)
    std::string Message;  // the complete warning text the window shows (CP1251)
    // When the engine knew where its fault was; the message's second line says it.
    std::optional<TRunFaultPlace> Place;
};

struct TValidationResults;
struct TReferenceFilters;
struct TFilterConsistency;
struct TMeasuredResults;

// What each of the five filters fitted on the run's realizations.
using TTrainedFits = std::array<TFilterFits, kFilterCount>;

// What a run was given and what its filters fitted, kept with its results so
// that the same filters can later run on other data exactly as trained there,
// whatever the window's fields say by then.
struct TTrainedRun {
    TStudyInput Input;
    TSSList Constants;  // copies of the run's TScalar constants, in list order
    TTrainedFits Fits;
};

// The results of a run: complete or absent.
struct TModellingResults {
    // clang-format off
    TMatrix* FStates = nullptr;        // N x R simulated states
    TMatrix* FMeasurements = nullptr;  // N x R simulated measurements
    TVector* FStateMean = nullptr;     // M[x](k)
    TVector* FStateVariance = nullptr; // D[x](k)
    // Their Estimates are empty unless the run kept them (TRunControl::KeepEstimates).
    FilterResult FResultAOF{}, FResultMAOF{}, FResultDUOF{}, FResultFOS{}, FResultMFOS{};
    TMatrix* DispersionData = nullptr; // 2 x N: row 0 the steps k, row 1 D[x](k); named "Дисперсия состояния D[x]"
    TMatrix* CriteriaData = nullptr;   // 6 x N: row 0 the steps k, rows 1..5 I[e](k) of AOF, MAOF, DUOF, FOS, MFOS;
                                       // named "Критерии эффективности I[e]"; row 6 the bound's, when available
    // clang-format on
    // The optimal-filter bound, present when the study asked for it (available or with its message).
    std::unique_ptr<TOptimalBound> Optimal;
    // The reference filters (app/study/ReferenceRun.h), present when the study asked for them.
    std::unique_ptr<TReferenceFilters> References;
    // The five filters' own variance and ANEES, present with the references or when asked for.
    std::unique_ptr<TFilterConsistency> Consistency;
    // Where the generator started in the last run that got as far; Clear keeps
    // it, so that a failed run can be replayed too.
    std::optional<uint32_t> Seed;
    // The validation sample, when the study asked for it and its pass
    // succeeded; when the pass failed, its failure (the training results stay).
    std::unique_ptr<TValidationResults> Validation;
    std::optional<TRunFailure> ValidationFailure;
    // What the run was given and fitted (complete results have it).
    std::unique_ptr<TTrainedRun> Trained;
    // The filters on measured series, after the run (app/study/MeasuredRun.h),
    // or the failure of that pass.
    std::unique_ptr<TMeasuredResults> Measured;
    std::optional<TRunFailure> MeasuredFailure;

    TModellingResults();
    TModellingResults(const TModellingResults&) = delete;
    TModellingResults& operator=(const TModellingResults&) = delete;
    ~TModellingResults();

    bool Complete() const;
    // 0..4 = AOF, MAOF, DUOF, FOS, MFOS.
    const FilterResult& Filter(int index) const;
    FilterResult& Filter(int index);
    // Frees the state matrices and statistics, then the five filter results
    // (AOF to MFOS), then the two plot matrices, then the bound and the reference
    // filters, then the validation sample, then the measured series' results,
    // and empties every field but Seed. A plot that shows DispersionData,
    // CriteriaData or the validation's criteria must drop it first.
    void Clear();
};

// The short name of filter 0..4 (engine/FilterTable.h); EListError for another index.
const std::string& FilterName(int index);

// How a caller steers a run from another thread. The run reads Threads once at
// its start; StopRequested may be set at any time from any thread (the run then
// ends as a failure at stage Stopped with RunTexts().Stopped, and leaves no
// results); Stage names the stage now running (a RunTexts() text, CP1251), for
// a progress window to show.
struct TRunControl {
    int Threads = 0;  // worker threads: 0 = every core the process may use, 1 = the serial run
    // Whether the five filters' Estimates stay with the results (the window's
    // trajectories show them). Without them a run needs little more memory
    // than its states and measurements; the studies that read them (the
    // references, the consistency) keep them anyway.
    bool KeepEstimates = true;
    // How far the simulation and the five filters are, for a progress window
    // to read at any time: realizations simulated, and steps the filters have
    // finished all together, each with its whole. The run sets them as it starts.
    std::atomic<int> Simulated{0}, SimulationWhole{0};
    std::atomic<int> FilterSteps{0}, FilterStepsWhole{0};
    std::atomic<bool> StopRequested{false};
    std::atomic<const std::string*> Stage{nullptr};
};

// The whole run. Clears results first (so plots must have dropped the old plot
// matrices before the call); on success results is complete and the
// result is empty; on a reported failure results is empty and the failure says
// what and where. Failures outside the run's table (none are expected) leave
// results empty and propagate. Constants are the TScalar items of the list,
// bound after the formula's own two cells, in list order (the last one wins).
std::optional<TRunFailure> RunModelling(const TStudyInput& input, const TSSList& constants, TModellingResults& results);
std::optional<TRunFailure> RunModelling(const TStudyInput& input, const TSSList& constants, TModellingResults& results,
                                        TRunControl& control);
