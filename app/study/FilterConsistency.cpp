#include "app/study/FilterConsistency.h"

#include "app/study/OptimalBound.h"
#include "engine/FilterFits.h"

TFilterConsistency ComputeFilterConsistency(TColumnWork& work, const TModellingResults& results) {
    const TMatrix& states = *results.FStates;
    const TMatrix& measurements = *results.FMeasurements;
    const int n = states.Rows(), r = states.Cols();
    TFilterConsistency consistency;
    for (int index = 0; index < kFilterCount; ++index) {
        const TFilterFacts& facts = FilterTable()[index];
        if (!facts.OwnVariance) continue;
        TMatrix estimates(n, r, std::string(), TMatrixFill::flWrittenBeforeRead);
        TMatrix variance(n, r, std::string(), TMatrixFill::flWrittenBeforeRead);
        TFilterFits fits;
        facts.Run(work, states, measurements, estimates, TFitLog::Recording(fits, n));
        TFilterTrace trace;
        trace.Variance = &variance;
        facts.Run(work, states, measurements, estimates, TFitLog::Replaying(fits, &trace));
        consistency.Filters[index] = ComputeConsistency(states, *results.Filter(index).Estimates, variance);
    }
    if (const TOptimalBound* bound = results.Optimal.get(); bound && bound->Available())
        consistency.Optimal = ComputeConsistency(states, *bound->Result.Estimates, *bound->OwnVariances);
    return consistency;
}
