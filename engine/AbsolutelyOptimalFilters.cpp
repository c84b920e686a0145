#include <algorithm>
#include <exception>
#include <utility>

#include "compiler/CompiledFunction.h"
#include "engine/CorrectionRows.h"
#include "engine/FaultPlace.h"
#include "engine/FilterSteps.h"
#include "engine/Filters.h"
#include "engine/FormulaPasses.h"
#include "engine/WorkingRow.h"

void RunAOFIn(TColumnWork& work, const TMatrix& states, const TMatrix& measurements, TMatrix& estimates,
              const TFitLog& log) {
    const int n = log.Steps(estimates);
    const int r = estimates.Cols();
    const std::size_t ry = measurements.Cols();
    // Every realization starts from the same prior: mean and variance of x(0).
    // A step reads one pair of rows and writes the other, so that a block that
    // faults can run again from its inputs.
    const TWorkingRow rows[4] = {MakeWorkingRow(r), MakeWorkingRow(r), MakeWorkingRow(r), MakeWorkingRow(r)};
    double *s = rows[0]->Data(), *q = rows[1]->Data(), *sNext = rows[2]->Data(), *qNext = rows[3]->Data();
    StartFromPrior(log.Prior(states), s, q, r);
    // Each realization runs on its own from step 0, and the serial order is
    // realization after realization: the fault reported is that of the first
    // realization to fault, at its first faulting step. Here each step goes
    // over the realizations, so a fault at step k ends the realizations from
    // its own on; those before it go on, and one of them may fault later.
    int live = r;
    std::exception_ptr fault;
    for (int k = 0; k < n && live > 0; ++k) {
        const double* const y = measurements.Data() + k * ry;
        double* const est = EstimateRow(estimates, k);
        double* const variance = log.TraceRow(&TFilterTrace::Variance, k);
        double* const innovations = log.TraceRow(&TFilterTrace::Innovation, k);
        double* const innovationVariance = log.TraceRow(&TFilterTrace::InnovationVariance, k);
        try {
            work.ForColumns(live, [&](const TWorld& w, int first, int last) {
                try {
                    ForPassBlocks(first, last, PassBlock(w), [&](int from, int to) {
                        const int m = to - from;
                        const double * const sk = s + from, * const qk = q + from;
                        double* const z = est + from;
                        double g[kPassBlock], gq[kPassBlock], f[kPassBlock], gain[kPassBlock], innovation[kPassBlock],
                            p[kPassBlock];
                        // G once: the filter's second call of it has the same cells, so the same double.
                        Pass(w, fsG, k, Each(sk), Each(qk), g, m);
                        for (int j = 0; j < m; ++j) gq[j] = g[j] * qk[j];
                        Pass(w, fsF, k, Each(sk), Each(qk), f, m);
                        for (int j = 0; j < m; ++j) gain[j] = gq[j] / f[j];
                        Pass(w, fsH, k, Each(sk), Each(qk), innovation, m);
                        for (int j = 0; j < m; ++j) {
                            innovation[j] = y[from + j] - innovation[j];
                            z[j] = innovation[j] * gain[j] + sk[j];
                        }
                        for (int j = 0; j < m; ++j) p[j] = qk[j] - g[j] * (gain[j] * qk[j]);
                        if (variance) std::copy(p, p + m, variance + from);
                        if (innovations) std::copy(innovation, innovation + m, innovations + from);
                        if (innovationVariance) std::copy(f, f + m, innovationVariance + from);
                        Pass(w, fsTau, k, Each(z), Each(p), sNext + from, m);
                        Pass(w, fsTheta, k, Each(z), Each(p), qNext + from, m);
                    });
                } catch (...) {
                    PlaceFaultAtStep(k);
                }
            });
        } catch (const EPlacedFault& placed) {
            if (placed.Place.Realization < 0) throw;
            live = placed.Place.Realization;
            fault = std::current_exception();
        }
        std::swap(s, sNext);
        std::swap(q, qNext);
        if (!fault) log.Finished(k);
    }
    if (fault) std::rethrow_exception(fault);
    estimates.Modified = true;
}

void RunMAOFIn(TColumnWork& work, const TMatrix& states, const TMatrix& measurements, TMatrix& estimates,
               const TFitLog& log) {
    const int n = log.Steps(estimates);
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
                for (int i = from; i < to; ++i)
                    est[i] = fits.Correction.Slope * rows.D[i] + rows.S[i] + fits.Correction.Offset;
                // G and F as the correction had them at these cells; the square
                // still comes before the division.
                for (int i = from; i < to; ++i) {
                    const double square = rows.GQ[i] * rows.GQ[i];
                    pv[i] = rows.Q[i] - square / rows.F[i];
                }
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
