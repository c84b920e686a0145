/*
 * Runs two filters that estimate a state step by step from measurements, for many realizations
 * side by side. Each step corrects the prediction in S and Q with the measurement, fits the true
 * state on the estimates, and evaluates tau and theta on the fitted line to get the next
 * prediction. Column phases do the work per realization; the fits lie between them because they
 * need the whole row. RunFOS and RunMFOS pass the step loops to RunStructuralFilter together with
 * the formulas.
 */
#include "compiler/CompiledFunction.h"
#include "engine/CorrectionRows.h"
#include "engine/FilterSteps.h"
#include "engine/Filters.h"
#include "engine/FormulaPasses.h"
#include "engine/WorkingRow.h"

// Both filters hand the prediction the least-squares line of the true state on
// the estimate, and its residual variance as P (one value for the whole step).

void RunFOSIn(TColumnWork& work, const TMatrix& states, const TMatrix& measurements, TMatrix& estimates,
              const TFitLog& log) {
    const int r = estimates.Cols();
    const TWorkingRow sRow = MakeWorkingRow(r), qRow = MakeWorkingRow(r);
    double* const s = sRow->Data();
    double* const q = qRow->Data();

    // The first correction already reads s and q, so they are filled before the loop; afterwards
    // each step leaves them ready for the next.
    StartFromPrior(log.Prior(states), s, q, r);
    ForEachStep(states, measurements, estimates, log, [&](int k, const TStepRows& step, TStepFits& fits) {
        double* const est = step.Estimates;
        work.ForColumns(r, [&](const TWorld& w, int first, int last) {
            ForPassBlocks(first, last, PassBlock(w), [&](int from, int to) {
                const int m = to - from;
                // These buffers are local to the block, so threads share none of them; a block
                // must not be longer than kPassBlock.
                double innovation[kPassBlock], gq[kPassBlock], f[kPassBlock];
                Pass(w, fsH, k, Each(s + from), Each(q + from), innovation, m);
                for (int j = 0; j < m; ++j) innovation[j] = step.Y[from + j] - innovation[j];
                Pass(w, fsG, k, Each(s + from), Each(q + from), gq, m);
                for (int j = 0; j < m; ++j) gq[j] = gq[j] * q[from + j];
                Pass(w, fsF, k, Each(s + from), Each(q + from), f, m);
                // The gain is G·q / F. With y = 5, h = 4, G = 1, q = 2, F = 4 and s = 3, the
                // innovation is 1, the gain 0.5 and the estimate 3.5.
                for (int j = 0; j < m; ++j) est[from + j] = innovation[j] * (gq[j] / f[j]) + s[from + j];
            });
        });
        if (log.Fits()) FitStateOnEstimate(states, estimates, k, fits);
        work.ForColumns(r, [&](const TWorld& w, int first, int last) {
            ForPassBlocks(first, last, PassBlock(w), [&](int from, int to) {
                const int m = to - from;
                double z[kPassBlock];
                for (int j = 0; j < m; ++j)
                    z[j] = fits.StateOnEstimate.Slope * est[from + j] + fits.StateOnEstimate.Offset;
                // Overwriting s here is harmless to theta, which reads z and the residual
                // variance, not s.
                Pass(w, fsTau, k, Each(z), Same(fits.ResidualVariance), s + from, m);
                Pass(w, fsTheta, k, Each(z), Same(fits.ResidualVariance), q + from, m);
            });
        });
    });
}

// Differs from RunFOSIn in that the correction and the prediction are fitted lines too, so a step
// has more phases and its intermediate rows live in rows.
void RunMFOSIn(TColumnWork& work, const TMatrix& states, const TMatrix& measurements, TMatrix& estimates,
               const TFitLog& log) {
    const int n = log.Steps(estimates);
    const int r = estimates.Cols();
    const TCorrectionRows rows(log.Prior(states), r);
    // A whole row rather than a block buffer, since tau and theta read the same values in two
    // separate column phases.
    double* const zv = rows.Handed;
    ForEachStep(states, measurements, estimates, log, [&](int k, const TStepRows& step, TStepFits& fits) {
        double* const est = step.Estimates;
        rows.Correct(work, step, log, fits);
        work.ForColumns(r, [&](const TWorld&, int first, int last) {
            for (int i = first; i < last; ++i)
                est[i] = (rows.S[i] + fits.Correction.Slope * rows.D[i]) + fits.Correction.Offset;
        });

        if (log.Fits()) FitStateOnEstimate(states, estimates, k, fits);
        work.ForColumns(r, [&](const TWorld& w, int first, int last) {
            ForPassBlocks(first, last, PassBlock(w), [&](int from, int to) {
                for (int i = from; i < to; ++i)
                    zv[i] = fits.StateOnEstimate.Slope * est[i] + fits.StateOnEstimate.Offset;
                // Goes to E rather than S, because the prediction is the fitted line of E, and
                // that fit needs the full row first.
                Pass(w, fsTau, k, Each(zv + from), Same(fits.ResidualVariance), rows.E + from, to - from);
            });
        });
        // After the last step nothing reads S and Q again, so the prediction fit and theta are
        // skipped; with n = 1 they never run.
        if (k < n - 1) {
            rows.FitPrediction(states, k, log, fits);
            work.ForColumns(r, [&](const TWorld& w, int first, int last) {
                ForPassBlocks(first, last, PassBlock(w), [&](int from, int to) {
                    for (int i = from; i < to; ++i)
                        rows.S[i] = fits.Prediction.Slope * rows.E[i] + fits.Prediction.Offset;
                    Pass(w, fsTheta, k, Each(zv + from), Same(fits.ResidualVariance), rows.Q + from, to - from);
                });
            });
        }
    });
}

void RunFOS(const TMatrix& states, const TMatrix& measurements, TCompiledFunction tau, TCompiledFunction theta,
            TCompiledFunction h, TCompiledFunction F, TCompiledFunction G, TMatrix& estimates, const TFitLog& log) {
    RunStructuralFilter(RunFOSIn, states, measurements, tau, theta, h, F, G, estimates, log);
}

void RunMFOS(const TMatrix& states, const TMatrix& measurements, TCompiledFunction tau, TCompiledFunction theta,
             TCompiledFunction h, TCompiledFunction F, TCompiledFunction G, TMatrix& estimates, const TFitLog& log) {
    RunStructuralFilter(RunMFOSIn, states, measurements, tau, theta, h, F, G, estimates, log);
}
