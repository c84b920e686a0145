#include "compiler/CompiledFunction.h"
#include "engine/FilterSteps.h"
#include "engine/Filters.h"
#include "engine/LineFit.h"
#include "engine/ModelVariables.h"
#include "engine/Statistics.h"
#include "engine/WorkingRow.h"

void RunAOF(const TMatrix& states, const TMatrix& measurements, TCompiledFunction tau, TCompiledFunction theta,
            TCompiledFunction h, TCompiledFunction F, TCompiledFunction G, TMatrix& estimates) {
    TModelVariables& c = ModelVariables();
    const int n = estimates.Rows();
    const int r = estimates.Cols();
    // Every realization starts from the same prior: mean and variance of x(0).
    const double priorMean = RowMean(states, 0);
    const double priorVariance = RowVariance(states, 0);
    for (int i = 0; i < r; ++i) {
        c.S = priorMean;
        c.Q = priorVariance;
        for (int k = 0; k < n; ++k) {
            const double g = CallCompiled(G);
            const double gq = g * c.Q;
            const double gain = gq / CallCompiled(F);
            const double innovation = measurements.GetElement(k, i) - CallCompiled(h);
            c.Z = innovation * gain + c.S;
            const double g2 = CallCompiled(G);
            c.P = c.Q - g2 * (gain * c.Q);
            c.S = CallCompiled(tau);
            c.Q = CallCompiled(theta);
            estimates.SetElement(k, i, c.Z);
        }
    }
}

void RunMAOF(const TMatrix& states, const TMatrix& measurements, TCompiledFunction tau, TCompiledFunction theta,
             TCompiledFunction h, TCompiledFunction F, TCompiledFunction G, TMatrix& estimates) {
    TModelVariables& c = ModelVariables();
    const int n = estimates.Rows();
    const int r = estimates.Cols();
    const TWorkingRow Sv = MakeWorkingRow(r), Qv = MakeWorkingRow(r), Cv = MakeWorkingRow(r),
                      Dv = MakeWorkingRow(r), Ev = MakeWorkingRow(r), Pv = MakeWorkingRow(r);
    double* const s = Sv->Data();
    double* const q = Qv->Data();
    double* const cv = Cv->Data();
    double* const dv = Dv->Data();
    double* const ev = Ev->Data();
    double* const pv = Pv->Data();

    StartFromPrior(states, s, q);
    for (int k = 0; k < n; ++k) {
        const double* const x = states.Data() + static_cast<std::size_t>(k) * r;
        const double* const y = measurements.Data() + static_cast<std::size_t>(k) * measurements.Cols();
        double* const est = estimates.Data() + static_cast<std::size_t>(k) * r;
        // Correction terms of the AOF, K * (y - h).
        CorrectionTerms(x, y, s, q, h, F, G, cv, dv, r);
        // ... refitted to the true prediction error.
        const TLineFit correction = FitLine(*Cv, 0, *Dv, 0);
        for (int i = 0; i < r; ++i) {
            c.S = s[i];
            c.Q = q[i];
            est[i] = correction.Slope * dv[i] + c.S + correction.Offset;
            const double gq = CallCompiled(G) * c.Q;
            // Squared before F is called: a square too large for a double faults first.
            const double square = gq * gq;
            pv[i] = c.Q - square / CallCompiled(F);
            c.Z = est[i];
            c.P = pv[i];
            ev[i] = CallCompiled(tau);
        }
        if (k < n - 1) {
            // The predicted mean refitted to the true next state.
            const TLineFit prediction = FitLine(states, k + 1, *Ev, 0);
            for (int i = 0; i < r; ++i) {
                s[i] = prediction.Slope * ev[i] + prediction.Offset;
                c.Z = est[i];
                c.P = pv[i];
                q[i] = CallCompiled(theta);
            }
        }
    }
    estimates.Modified = true;
}
