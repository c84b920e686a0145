#include "engine/FilterSteps.h"

#include "engine/ModelVariables.h"
#include "engine/Statistics.h"

void StartFromPrior(const TMatrix& states, double* s, double* q) {
    const double priorMean = RowMean(states, 0);
    const double priorVariance = RowVariance(states, 0);
    for (int i = 0; i < states.Cols(); ++i) {
        s[i] = priorMean;
        q[i] = priorVariance;
    }
}

void CorrectionTerms(const double* x, const double* y, const double* s, const double* q, TCompiledFunction h,
                     TCompiledFunction F, TCompiledFunction G, double* c, double* d, int realizations) {
    TModelVariables& cells = ModelVariables();
    for (int i = 0; i < realizations; ++i) {
        cells.S = s[i];
        cells.Q = q[i];
        c[i] = x[i] - cells.S;
        const double innovation = y[i] - CallCompiled(h);
        const double gq = CallCompiled(G) * cells.Q;
        d[i] = innovation * (gq / CallCompiled(F));
    }
}
