#pragma once
// Steps that several filters share, each in the filters' own order of
// formula calls.

#include "compiler/CompiledFunction.h"
#include "core/Matrix.h"

// Every realization starts from the same prior: s := M[x](0), q := D[x](0).
void StartFromPrior(const TMatrix& states, double* s, double* q);

// The AOF correction term of every realization, K * (y - h) with the gain
// G*Q / F, into d, and the prediction error x - s into c. Reads the step's
// true states x and measurements y.
void CorrectionTerms(const double* x, const double* y, const double* s, const double* q, TCompiledFunction h,
                     TCompiledFunction F, TCompiledFunction G, double* c, double* d, int realizations);
