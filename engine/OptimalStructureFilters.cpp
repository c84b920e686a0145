#include "compiler/CompiledFunction.h"
#include "engine/CorrectionRows.h"
#include "engine/FilterSteps.h"
#include "engine/Filters.h"
#include "engine/ModelVariables.h"
#include "engine/WorkingRow.h"

// Both filters hand the prediction the least-squares line of the true state on
// the estimate, and its residual variance as P (one value for the whole step).

void RunFOSIn(TColumnWork& work, const TMatrix& states, const TMatrix& measurements, TMatrix& estimates,
              const TFitLog& log) {
    const int r = estimates.Cols();
    const TWorkingRow sRow = MakeWorkingRow(r), qRow = MakeWorkingRow(r);
    double* const s = sRow->Data();
    double* const q = qRow->Data();

    StartFromPrior(log.Prior(states), s, q, r);
    ForEachStep(states, measurements, estimates, log, [&](int k, const TStepRows& step, TStepFits& fits) {
        double* const est = step.Estimates;
        work.ForColumns(r, [&](const TWorld& w, int first, int last) {
            TModelVariables& c = *w.Cells;
            c.K = k;
            for (int i = first; i < last; ++i) {
                c.S = s[i];
                c.Q = q[i];
                const double innovation = step.Y[i] - CallCompiled(w.H);
                const double gq = CallCompiled(w.G) * c.Q;
                est[i] = innovation * (gq / CallCompiled(w.F)) + c.S;
            }
        });
        if (log.Fits()) FitStateOnEstimate(states, estimates, k, fits);
        work.ForColumns(r, [&](const TWorld& w, int first, int last) {
            TModelVariables& c = *w.Cells;
            c.K = k;
            c.P = fits.ResidualVariance;
            for (int i = first; i < last; ++i) {
                c.Z = fits.StateOnEstimate.Slope * est[i] + fits.StateOnEstimate.Offset;
                s[i] = CallCompiled(w.Tau);
                q[i] = CallCompiled(w.Theta);
            }
        });
    });
}

void RunMFOSIn(TColumnWork& work, const TMatrix& states, const TMatrix& measurements, TMatrix& estimates,
               const TFitLog& log) {
    const int n = estimates.Rows();
    const int r = estimates.Cols();
    const TCorrectionRows rows(log.Prior(states), r);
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
            TModelVariables& c = *w.Cells;
            c.K = k;
            c.P = fits.ResidualVariance;
            for (int i = first; i < last; ++i) {
                zv[i] = fits.StateOnEstimate.Slope * est[i] + fits.StateOnEstimate.Offset;
                c.Z = zv[i];
                rows.E[i] = CallCompiled(w.Tau);
            }
        });
        if (k < n - 1) {
            rows.FitPrediction(states, k, log, fits);
            work.ForColumns(r, [&](const TWorld& w, int first, int last) {
                TModelVariables& c = *w.Cells;
                c.K = k;
                c.P = fits.ResidualVariance;
                for (int i = first; i < last; ++i) {
                    c.Z = zv[i];
                    rows.S[i] = fits.Prediction.Slope * rows.E[i] + fits.Prediction.Offset;
                    rows.Q[i] = CallCompiled(w.Theta);
                }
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
