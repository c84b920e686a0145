#include "compiler/CompiledFunction.h"
#include "engine/FilterSteps.h"
#include "engine/Filters.h"
#include "engine/LineFit.h"
#include "engine/ModelVariables.h"
#include "engine/Statistics.h"
#include "engine/WorkingRow.h"

namespace {

// Both filters hand the prediction the least-squares line of the true state on
// the estimate, and its residual variance as P (one value for the whole step).
TLineFit FitStateOnEstimate(const TMatrix& states, const TMatrix& estimates, int k) {
    const TLineFit fit = FitLine(states, k, estimates, k);
    ModelVariables().P = RowVarianceAbout(states, k, fit.MeanU) - fit.Slope * fit.Covariance;
    return fit;
}

}  // namespace

void RunFOS(const TMatrix& states, const TMatrix& measurements, TCompiledFunction tau, TCompiledFunction theta,
            TCompiledFunction h, TCompiledFunction F, TCompiledFunction G, TMatrix& estimates) {
    TModelVariables& c = ModelVariables();
    const int n = estimates.Rows();
    const int r = estimates.Cols();
    const TWorkingRow Sv = MakeWorkingRow(r), Qv = MakeWorkingRow(r);
    double* const s = Sv->Data();
    double* const q = Qv->Data();

    StartFromPrior(states, s, q);
    for (int k = 0; k < n; ++k) {
        const double* const y = measurements.Data() + static_cast<std::size_t>(k) * measurements.Cols();
        double* const est = estimates.Data() + static_cast<std::size_t>(k) * r;
        for (int i = 0; i < r; ++i) {
            c.S = s[i];
            c.Q = q[i];
            const double innovation = y[i] - CallCompiled(h);
            const double gq = CallCompiled(G) * c.Q;
            est[i] = innovation * (gq / CallCompiled(F)) + c.S;
        }
        const TLineFit fit = FitStateOnEstimate(states, estimates, k);
        for (int i = 0; i < r; ++i) {
            c.Z = fit.Slope * est[i] + fit.Offset;
            s[i] = CallCompiled(tau);
            q[i] = CallCompiled(theta);
        }
    }
    estimates.Modified = true;
}

void RunMFOS(const TMatrix& states, const TMatrix& measurements, TCompiledFunction tau, TCompiledFunction theta,
             TCompiledFunction h, TCompiledFunction F, TCompiledFunction G, TMatrix& estimates) {
    TModelVariables& c = ModelVariables();
    const int n = estimates.Rows();
    const int r = estimates.Cols();
    const TWorkingRow Sv = MakeWorkingRow(r), Qv = MakeWorkingRow(r), Zv = MakeWorkingRow(r),
                      Cv = MakeWorkingRow(r), Dv = MakeWorkingRow(r), Ev = MakeWorkingRow(r);
    double* const s = Sv->Data();
    double* const q = Qv->Data();
    double* const zv = Zv->Data();
    double* const cv = Cv->Data();
    double* const dv = Dv->Data();
    double* const ev = Ev->Data();

    StartFromPrior(states, s, q);
    for (int k = 0; k < n; ++k) {
        const double* const x = states.Data() + static_cast<std::size_t>(k) * r;
        const double* const y = measurements.Data() + static_cast<std::size_t>(k) * measurements.Cols();
        double* const est = estimates.Data() + static_cast<std::size_t>(k) * r;
        CorrectionTerms(x, y, s, q, h, F, G, cv, dv, r);
        const TLineFit correction = FitLine(*Cv, 0, *Dv, 0);
        for (int i = 0; i < r; ++i) est[i] = (s[i] + correction.Slope * dv[i]) + correction.Offset;

        const TLineFit fit = FitStateOnEstimate(states, estimates, k);
        for (int i = 0; i < r; ++i) {
            zv[i] = fit.Slope * est[i] + fit.Offset;
            c.Z = zv[i];
            ev[i] = CallCompiled(tau);
        }
        if (k < n - 1) {
            const TLineFit prediction = FitLine(states, k + 1, *Ev, 0);
            for (int i = 0; i < r; ++i) {
                c.Z = zv[i];
                s[i] = prediction.Slope * ev[i] + prediction.Offset;
                q[i] = CallCompiled(theta);
            }
        }
    }
    estimates.Modified = true;
}
