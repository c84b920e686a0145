/*
 * Routes what a filter fits through a log that computes, records or replays it. ForEachStep takes
 * a step's starting fits from the log, runs the step, then hands the fits back before reporting it
 * finished. The log only points at its fits, trace and statistics, so these must outlive it.
 */
#include "engine/FilterFits.h"

#include "engine/FaultPlace.h"
#include "engine/StepStatistics.h"

TFitLog TFitLog::Recording(TFilterFits& fits, int steps) {
    fits = TFilterFits{};
    // Keep writes Steps[k] without growing the vector, so the entries must exist before the first
    // step.
    fits.Steps.resize(steps);
    TFitLog log;
    log.FRecord = &fits;
    return log;
}

TFitLog TFitLog::Replaying(const TFilterFits& fits, const TFilterTrace* trace) {
    TFitLog log;
    log.FReplay = &fits;
    log.FTrace = trace;
    return log;
}

TPrior TFitLog::Prior(const TMatrix& states) const {
    if (FReplay) return FReplay->Prior;
    const TPrior prior = PriorOf(states);
    if (FRecord) FRecord->Prior = prior;
    return prior;
}

TStepFits TFitLog::StepFits(int k) const { return FReplay ? FReplay->Steps[k] : TStepFits{}; }

void TFitLog::Keep(int k, const TStepFits& fits) const {
    if (FRecord) FRecord->Steps[k] = fits;
}

double* TFitLog::TraceRow(TMatrix* TFilterTrace::*member, int k) const {
    TMatrix* const matrix = FTrace ? FTrace->*member : nullptr;
    // Row 3 of a 500-column matrix starts at element 1500; the cast widens the product beyond int.
    return matrix ? matrix->Data() + static_cast<std::size_t>(k) * matrix->Cols() : nullptr;
}

TFitLog TFitLog::Measured(TStepStatistics& statistics) const {
    TFitLog log = *this;
    log.FStatistics = &statistics;
    return log;
}

int TFitLog::Steps(const TMatrix& estimates) const { return FStatistics ? FStatistics->Steps() : estimates.Rows(); }

void TFitLog::Finished(int k) const {
    if (FStatistics) FStatistics->Finished(k);
}

void ForEachStep(const TMatrix& states, const TMatrix& measurements, TMatrix& estimates, const TFitLog& log,
                 const TFilterStep& step) {
    const int n = log.Steps(estimates);
    for (int k = 0; k < n; ++k) {
        TStepFits fits = log.StepFits(k);
        try {
            step(k, StepRows(log.Fits() ? &states : nullptr, measurements, estimates, k), fits);
        } catch (...) {
            // Never returns, so a faulted step is neither kept nor reported finished, and
            // estimates is not marked modified.
            PlaceFaultAtStep(k);
        }
        log.Keep(k, fits);
        log.Finished(k);
    }
    estimates.Modified = true;
}
