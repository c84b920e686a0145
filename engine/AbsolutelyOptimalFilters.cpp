#include <algorithm>

#include "compiler/CompiledFunction.h"
#include "engine/CorrectionRows.h"
#include "engine/FaultPlace.h"
#include "engine/FilterSteps.h"
#include "engine/Filters.h"
#include "engine/FormulaPasses.h"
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
        // The steps run inside each block: a fault of the filter's own is at
        // the step of the pass before it, which its cell K still holds.
        try {
            ForPassBlocks(first, last, PassBlock(w), [&](int from, int to) {
                const int m = to - from;
                double s[kPassBlock], q[kPassBlock], gq[kPassBlock], f[kPassBlock], gain[kPassBlock],
                    innovation[kPassBlock], z[kPassBlock], p[kPassBlock];
                for (int j = 0; j < m; ++j) {
                    s[j] = prior.Mean;
                    q[j] = prior.Variance;
                }
                for (int k = 0; k < n; ++k) {
                    Pass(w, fsG, k, Each(s), Each(q), gq, m);
                    for (int j = 0; j < m; ++j) gq[j] = gq[j] * q[j];
                    Pass(w, fsF, k, Each(s), Each(q), f, m);
                    for (int j = 0; j < m; ++j) gain[j] = gq[j] / f[j];
                    Pass(w, fsH, k, Each(s), Each(q), innovation, m);
                    const double* const yk = y + k * ry + from;
                    for (int j = 0; j < m; ++j) {
                        innovation[j] = yk[j] - innovation[j];
                        z[j] = innovation[j] * gain[j] + s[j];
                    }
                    Pass(w, fsG, k, Each(s), Each(q), p, m);
                    for (int j = 0; j < m; ++j) p[j] = q[j] - p[j] * (gain[j] * q[j]);
                    const std::size_t row = k * r + from;
                    if (variance) std::copy(p, p + m, variance + row);
                    if (innovations) std::copy(innovation, innovation + m, innovations + row);
                    if (innovationVariance) std::copy(f, f + m, innovationVariance + row);
                    Pass(w, fsTau, k, Each(z), Each(p), s, m);
                    Pass(w, fsTheta, k, Each(z), Each(p), q, m);
                    std::copy(z, z + m, est + k * r + from);
                }
            });
        } catch (...) {
            PlaceFaultAtStep(static_cast<int>(w.Cells->K));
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
            ForPassBlocks(first, last, PassBlock(w), [&](int from, int to) {
                const int m = to - from;
                double square[kPassBlock], f[kPassBlock];
                for (int i = from; i < to; ++i)
                    est[i] = fits.Correction.Slope * rows.D[i] + rows.S[i] + fits.Correction.Offset;
                Pass(w, fsG, k, Each(rows.S + from), Each(rows.Q + from), square, m);
                for (int j = 0; j < m; ++j) {
                    // Squared before F is called: a square too large for a double faults first.
                    const double gq = square[j] * rows.Q[from + j];
                    square[j] = gq * gq;
                }
                Pass(w, fsF, k, Each(rows.S + from), Each(rows.Q + from), f, m);
                for (int j = 0; j < m; ++j) pv[from + j] = rows.Q[from + j] - square[j] / f[j];
                if (variance) std::copy(pv + from, pv + to, variance + from);
                Pass(w, fsTau, k, Each(est + from), Each(pv + from), rows.E + from, m);
            });
        });
        if (k < n - 1) {
            // The predicted mean refitted to the true next state.
            rows.FitPrediction(states, k, log, fits);
            work.ForColumns(r, [&](const TWorld& w, int first, int last) {
                ForPassBlocks(first, last, PassBlock(w), [&](int from, int to) {
                    for (int i = from; i < to; ++i)
                        rows.S[i] = fits.Prediction.Slope * rows.E[i] + fits.Prediction.Offset;
                    Pass(w, fsTheta, k, Each(est + from), Each(pv + from), rows.Q + from, to - from);
                });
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
