#include "compiler/CompiledFunction.h"
#include "engine/FilterSteps.h"
#include "engine/Filters.h"
#include "engine/LineFit.h"
#include "engine/ModelVariables.h"
#include "engine/WorkingRow.h"

// Both filters hand the prediction the least-squares line of the true state on
// the estimate, and its residual variance as P (one value for the whole step).

void RunFOSIn(TColumnWork& work, const TMatrix& states, const TMatrix& measurements, TMatrix& estimates,
             const TFitLog& log) {
    const int n = estimates.Rows();
    const int r = estimates.Cols();
    const TWorkingRow sRow = MakeWorkingRow(r), qRow = MakeWorkingRow(r);
    double* const s = sRow->Data();
    double* const q = qRow->Data();

    StartFromPrior(log.Prior(states), s, q, r);
    for (int k = 0; k < n; ++k) {
        const double* const y = measurements.Data() + static_cast<std::size_t>(k) * measurements.Cols();
        double* const est = estimates.Data() + static_cast<std::size_t>(k) * r;
        TStepFits fits = log.StepFits(k);
        work.ForColumns(r, [&](const TWorld& w, int first, int last) {
            TModelVariables& c = *w.Cells;
            for (int i = first; i < last; ++i) {
                c.S = s[i];
                c.Q = q[i];
                const double innovation = y[i] - CallCompiled(w.H);
                const double gq = CallCompiled(w.G) * c.Q;
                est[i] = innovation * (gq / CallCompiled(w.F)) + c.S;
            }
        });
        if (log.Fits()) FitStateOnEstimate(states, estimates, k, fits);
        work.ForColumns(r, [&](const TWorld& w, int first, int last) {
            TModelVariables& c = *w.Cells;
            c.P = fits.ResidualVariance;
            for (int i = first; i < last; ++i) {
                c.Z = fits.StateOnEstimate.Slope * est[i] + fits.StateOnEstimate.Offset;
                s[i] = CallCompiled(w.Tau);
                q[i] = CallCompiled(w.Theta);
            }
        });
        log.Keep(k, fits);
    }
    estimates.Modified = true;
}

void RunMFOSIn(TColumnWork& work, const TMatrix& states, const TMatrix& measurements, TMatrix& estimates,
             const TFitLog& log) {
    const int n = estimates.Rows();
    const int r = estimates.Cols();
    const TWorkingRow sRow = MakeWorkingRow(r), qRow = MakeWorkingRow(r), zRow = MakeWorkingRow(r),
                      cRow = MakeWorkingRow(r), dRow = MakeWorkingRow(r), eRow = MakeWorkingRow(r);
    double* const s = sRow->Data();
    double* const q = qRow->Data();
    double* const zv = zRow->Data();
    double* const cv = cRow->Data();
    double* const dv = dRow->Data();
    double* const ev = eRow->Data();

    StartFromPrior(log.Prior(states), s, q, r);
    for (int k = 0; k < n; ++k) {
        const double* const x = states.Data() + static_cast<std::size_t>(k) * r;
        const double* const y = measurements.Data() + static_cast<std::size_t>(k) * measurements.Cols();
        double* const est = estimates.Data() + static_cast<std::size_t>(k) * r;
        TStepFits fits = log.StepFits(k);
        work.ForColumns(r, [&](const TWorld& w, int first, int last) {
            CorrectionTerms(w, x, y, s, q, cv, dv, first, last);
        });
        if (log.Fits()) fits.Correction = FitLine(*cRow, 0, *dRow, 0);
        work.ForColumns(r, [&](const TWorld&, int first, int last) {
            for (int i = first; i < last; ++i) est[i] = (s[i] + fits.Correction.Slope * dv[i]) + fits.Correction.Offset;
        });

        if (log.Fits()) FitStateOnEstimate(states, estimates, k, fits);
        work.ForColumns(r, [&](const TWorld& w, int first, int last) {
            TModelVariables& c = *w.Cells;
            c.P = fits.ResidualVariance;
            for (int i = first; i < last; ++i) {
                zv[i] = fits.StateOnEstimate.Slope * est[i] + fits.StateOnEstimate.Offset;
                c.Z = zv[i];
                ev[i] = CallCompiled(w.Tau);
            }
        });
        if (k < n - 1) {
            if (log.Fits()) fits.Prediction = FitLine(states, k + 1, *eRow, 0);
            work.ForColumns(r, [&](const TWorld& w, int first, int last) {
                TModelVariables& c = *w.Cells;
                c.P = fits.ResidualVariance;
                for (int i = first; i < last; ++i) {
                    c.Z = zv[i];
                    s[i] = fits.Prediction.Slope * ev[i] + fits.Prediction.Offset;
                    q[i] = CallCompiled(w.Theta);
                }
            });
        }
        log.Keep(k, fits);
    }
    estimates.Modified = true;
}

void RunFOS(const TMatrix& states, const TMatrix& measurements, TCompiledFunction tau, TCompiledFunction theta,
            TCompiledFunction h, TCompiledFunction F, TCompiledFunction G, TMatrix& estimates, const TFitLog& log) {
    RunStructuralFilter(RunFOSIn, states, measurements, tau, theta, h, F, G, estimates, log);
}

void RunMFOS(const TMatrix& states, const TMatrix& measurements, TCompiledFunction tau, TCompiledFunction theta,
             TCompiledFunction h, TCompiledFunction F, TCompiledFunction G, TMatrix& estimates, const TFitLog& log) {
    RunStructuralFilter(RunMFOSIn, states, measurements, tau, theta, h, F, G, estimates, log);
}
