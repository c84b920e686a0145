#pragma once
// What a filter fits on the realizations it runs on: the prior of every
// realization and, per step, its lines. Kept from one run, the fits can be
// replayed frozen on other realizations, so that a filter is scored on data it
// was not fitted on.

#include <functional>
#include <vector>

#include "core/Matrix.h"
#include "engine/FilterSteps.h"

class TStepStatistics;

struct TFilterFits {
    TPrior Prior{};                // AOF, MAOF, FOS, MFOS: M[x](0), D[x](0)
    std::vector<TStepFits> Steps;  // N entries once recorded
};

// What a filter can tell of its own estimates besides them, for a caller that
// asks: matrices shaped like the estimates, null where not asked for. The
// filters without such a quantity leave its matrix as it is.
struct TFilterTrace {
    TMatrix* Variance = nullptr;            // AOF, MAOF: P, the variance the filter gives its estimate
    TMatrix* Innovation = nullptr;          // AOF: y(k) - h(s, Q)
    TMatrix* InnovationVariance = nullptr;  // AOF: F(s, Q)
};

// How one filter call treats what it fits. The default log fits, as the
// filters always have; a recording log also keeps every fit; a replaying log
// fits nothing and hands back what was kept, whatever the realizations, and
// reads nothing of the states: on series whose states are unknown any matrix
// may stand in for them. A replaying log may also carry a trace to fill.
class TFitLog {
public:
    TFitLog() = default;
    static TFitLog Recording(TFilterFits& fits, int steps);
    static TFitLog Replaying(const TFilterFits& fits, const TFilterTrace* trace = nullptr);

    // The prior of every realization: that of row 0 of states, or the kept one.
    TPrior Prior(const TMatrix& states) const;
    // Whether the filter fits its lines itself (a replaying log has them).
    bool Fits() const { return FReplay == nullptr; }
    // The fits step k starts with: the kept ones when replaying, none yet otherwise.
    TStepFits StepFits(int k) const;
    // The step's fits, kept when recording.
    void Keep(int k, const TStepFits& fits) const;
    // Row k of a traced quantity (trace member member), or null when not asked for.
    double* TraceRow(TMatrix* TFilterTrace::*member, int k) const;

    // The same log, and each step the filter finishes goes to statistics
    // (engine/StepStatistics.h), whose estimates may be a window of the latest steps.
    TFitLog Measured(TStepStatistics& statistics) const;
    // The steps the filter runs: those of the statistics, else the estimates' rows.
    int Steps(const TMatrix& estimates) const;
    // Steps 0 .. k of the estimates are final.
    void Finished(int k) const;

private:
    TFilterFits* FRecord = nullptr;
    const TFilterFits* FReplay = nullptr;
    const TFilterTrace* FTrace = nullptr;
    TStepStatistics* FStatistics = nullptr;
};

// The step loop of the filters that fit: step k = 0 .. N-1 gets its rows and
// the fits the log starts it with, and the log keeps what the step fitted and
// hears that the step is finished.
using TFilterStep = std::function<void(int k, const TStepRows& rows, TStepFits& fits)>;
void ForEachStep(const TMatrix& states, const TMatrix& measurements, TMatrix& estimates, const TFitLog& log,
                 const TFilterStep& step);
