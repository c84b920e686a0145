#include "compiler/CompiledFunction.h"
#include "engine/Filters.h"
#include "engine/LineFit.h"
#include "engine/ModelVariables.h"
#include "engine/WorkingRow.h"

void RunDUOF(const TMatrix& states, const TMatrix& measurements, TCompiledFunction a, TCompiledFunction b,
             TMatrix& estimates) {
    TModelVariables& c = ModelVariables();
    const int n = estimates.Rows();
    const int r = estimates.Cols();
    const TWorkingRow Xp = MakeWorkingRow(r), Cv = MakeWorkingRow(r), Dv = MakeWorkingRow(r), Ev = MakeWorkingRow(r);
    double* const xp = Xp->Data();
    double* const cv = Cv->Data();
    double* const dv = Dv->Data();
    double* const ev = Ev->Data();

    for (int k = 0; k < n; ++k) {
        const double* const x = states.Data() + static_cast<std::size_t>(k) * r;
        const double* const y = measurements.Data() + static_cast<std::size_t>(k) * measurements.Cols();
        double* const est = estimates.Data() + static_cast<std::size_t>(k) * r;
        // Innovations against the noise-free measurement of the prediction.
        for (int i = 0; i < r; ++i) {
            cv[i] = x[i] - xp[i];
            c.X = xp[i];
            c.W = 0.0;
            dv[i] = y[i] - CallCompiled(b);
        }
        const TLineFit correction = FitLine(*Cv, 0, *Dv, 0);
        for (int i = 0; i < r; ++i) {
            est[i] = (xp[i] + correction.Slope * dv[i]) + correction.Offset;
            c.X = est[i];
            c.V = 0.0;
            ev[i] = CallCompiled(a);
        }
        if (k < n - 1) {
            const TLineFit prediction = FitLine(states, k + 1, *Ev, 0);
            for (int i = 0; i < r; ++i) xp[i] = prediction.Slope * ev[i] + prediction.Offset;
        }
    }
    estimates.Modified = true;
}
