/*
 * Runs all realizations through the steps together, with two straight lines per step in place of a
 * gain for each realization. The prediction xp gives the innovation dv, the correction line turns
 * dv into the estimate, a carries the estimate into ev, and the prediction line turns ev into the
 * xp of the next step. The fits stand between the phases because a line needs the finished rows of
 * all realizations.
 */
#include "compiler/CompiledFunction.h"
#include "engine/FilterSteps.h"
#include "engine/Filters.h"
#include "engine/FormulaPasses.h"
#include "engine/LineFit.h"
#include "engine/WorkingRow.h"

namespace {
// The noise the noise-free a and b see.
constexpr double kNoNoise = 0.0;
}  // namespace

void RunDUOFIn(TColumnWork& work, const TMatrix& states, const TMatrix& measurements, TMatrix& estimates,
               const TFitLog& log) {
    const int n = log.Steps(estimates);
    const int r = estimates.Cols();
    const TWorkingRow xpRow = MakeWorkingRow(r), cRow = MakeWorkingRow(r), dRow = MakeWorkingRow(r),
                      eRow = MakeWorkingRow(r);
    double* const xp = xpRow->Data();
    double* const cv = cRow->Data();
    double* const dv = dRow->Data();
    double* const ev = eRow->Data();

    // The prediction error is only fitted: a replay has no states to take it from.
    const bool fitting = log.Fits();
    ForEachStep(states, measurements, estimates, log, [&](int k, const TStepRows& step, TStepFits& fits) {
        double* const est = step.Estimates;
        // Innovations against the noise-free measurement of the prediction.
        work.ForColumns(r, [&](const TWorld& w, int first, int last) {
            ForPassBlocks(first, last, PassBlock(w), [&](int from, int to) {
                if (fitting)
                    for (int i = from; i < to; ++i) cv[i] = step.X[i] - xp[i];
                // dv first takes b at the prediction and is then overwritten by the measurement
                // minus that value, within the same block.
                Pass(w, fsB, k, Each(xp + from), Same(kNoNoise), dv + from, to - from);
                for (int i = from; i < to; ++i) dv[i] = step.Y[i] - dv[i];
            });
        });
        // One line serves every realization of the step. In a replay nothing is fitted here and
        // the lines already in fits are applied.
        if (fitting) fits.Correction = FitLine(*cRow, 0, *dRow, 0);
        work.ForColumns(r, [&](const TWorld& w, int first, int last) {
            ForPassBlocks(first, last, PassBlock(w), [&](int from, int to) {
                // With xp 2, dv 0.4, slope 0.5 and offset 0.1 the estimate is 2 + 0.2 + 0.1 = 2.3.
                for (int i = from; i < to; ++i)
                    est[i] = (xp[i] + fits.Correction.Slope * dv[i]) + fits.Correction.Offset;
                Pass(w, fsA, k, Each(est + from), Same(kNoNoise), ev + from, to - from);
            });
        });
        // The last step has no successor to predict, and the fit reads states row k + 1: with n =
        // 3 only steps 0 and 1 get here.
        if (k < n - 1) {
            if (fitting) fits.Prediction = FitLine(states, k + 1, *eRow, 0);
            work.ForColumns(r, [&](const TWorld&, int first, int last) {
                for (int i = first; i < last; ++i) xp[i] = fits.Prediction.Slope * ev[i] + fits.Prediction.Offset;
            });
        }
    });
}

void RunDUOF(const TMatrix& states, const TMatrix& measurements, TCompiledFunction a, TCompiledFunction b,
             TMatrix& estimates, const TFitLog& log) {
    TSerialWork work(SystemWorld(a, b));
    RunDUOFIn(work, states, measurements, estimates, log);
}
