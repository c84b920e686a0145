#include "compiler/CompiledFunction.h"
#include "engine/CorrectionRows.h"
#include "engine/FilterSteps.h"
#include "engine/Filters.h"
#include "engine/ModelVariables.h"
#include "engine/WorkingRow.h"

void RunAOFIn(TColumnWork& work, const TMatrix& states, const TMatrix& measurements, TMatrix& estimates,
              const TFitLog& log) {
    const int n = estimates.Rows();
    const std::size_t r = estimates.Cols(), ry = measurements.Cols();
    // Every realization starts from the same prior: mean and variance of x(0).
    const TPrior prior = log.Prior(states);
    const double* const y = measurements.Data();
    double* const est = estimates.Data();
    double* const variance = log.TraceRow(&TFilterTrace::Variance, 0);
    double* const innovations = log.TraceRow(&TFilterTrace::Innovation, 0);
    double* const innovationVariance = log.TraceRow(&TFilterTrace::InnovationVariance, 0);
    work.ForColumns(estimates.Cols(), [&](const TWorld& w, int first, int last) {
        TModelVariables& c = *w.Cells;
        for (int i = first; i < last; ++i) {
            c.S = prior.Mean;
            c.Q = prior.Variance;
            for (int k = 0; k < n; ++k) {
                c.K = k;
                const double g = CallCompiled(w.G);
                const double gq = g * c.Q;
                const double f = CallCompiled(w.F);
                const double gain = gq / f;
                const double innovation = y[k * ry + i] - CallCompiled(w.H);
                c.Z = innovation * gain + c.S;
                const double g2 = CallCompiled(w.G);
                c.P = c.Q - g2 * (gain * c.Q);
                if (variance) variance[k * r + i] = c.P;
                if (innovations) innovations[k * r + i] = innovation;
                if (innovationVariance) innovationVariance[k * r + i] = f;
                c.S = CallCompiled(w.Tau);
                c.Q = CallCompiled(w.Theta);
                est[k * r + i] = c.Z;
            }
        }
    });
    estimates.Modified = true;
}

void RunMAOFIn(TColumnWork& work, const TMatrix& states, const TMatrix& measurements, TMatrix& estimates,
               const TFitLog& log) {
    const int n = estimates.Rows();
    const int r = estimates.Cols();
    const TCorrectionRows rows(log.Prior(states), r);
    double* const pv = rows.Handed;
    ForEachStep(states, measurements, estimates, log, [&](int k, const TStepRows& step, TStepFits& fits) {
        double* const est = step.Estimates;
        double* const variance = log.TraceRow(&TFilterTrace::Variance, k);
        // Correction terms of the AOF, K * (y - h), refitted to the true prediction error.
        rows.Correct(work, step, log, fits);
        work.ForColumns(r, [&](const TWorld& w, int first, int last) {
            TModelVariables& c = *w.Cells;
            c.K = k;
            for (int i = first; i < last; ++i) {
                c.S = rows.S[i];
                c.Q = rows.Q[i];
                est[i] = fits.Correction.Slope * rows.D[i] + c.S + fits.Correction.Offset;
                const double gq = CallCompiled(w.G) * c.Q;
                // Squared before F is called: a square too large for a double faults first.
                const double square = gq * gq;
                pv[i] = c.Q - square / CallCompiled(w.F);
                if (variance) variance[i] = pv[i];
                c.Z = est[i];
                c.P = pv[i];
                rows.E[i] = CallCompiled(w.Tau);
            }
        });
        if (k < n - 1) {
            // The predicted mean refitted to the true next state.
            rows.FitPrediction(states, k, log, fits);
            work.ForColumns(r, [&](const TWorld& w, int first, int last) {
                TModelVariables& c = *w.Cells;
                c.K = k;
                for (int i = first; i < last; ++i) {
                    rows.S[i] = fits.Prediction.Slope * rows.E[i] + fits.Prediction.Offset;
                    c.Z = est[i];
                    c.P = pv[i];
                    rows.Q[i] = CallCompiled(w.Theta);
                }
            });
        }
    });
}

void RunAOF(const TMatrix& states, const TMatrix& measurements, TCompiledFunction tau, TCompiledFunction theta,
            TCompiledFunction h, TCompiledFunction F, TCompiledFunction G, TMatrix& estimates, const TFitLog& log) {
    RunStructuralFilter(RunAOFIn, states, measurements, tau, theta, h, F, G, estimates, log);
}

void RunMAOF(const TMatrix& states, const TMatrix& measurements, TCompiledFunction tau, TCompiledFunction theta,
             TCompiledFunction h, TCompiledFunction F, TCompiledFunction G, TMatrix& estimates, const TFitLog& log) {
    RunStructuralFilter(RunMAOFIn, states, measurements, tau, theta, h, F, G, estimates, log);
}
