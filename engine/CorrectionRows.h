#pragma once
// What the two filters that refit the AOF correction (MAOF, MFOS) keep per
// realization between their phases, and the phases they share: the AOF
// correction term fitted to the true prediction error, and the predicted mean's
// line to the next true state.

#include "engine/ColumnWork.h"
#include "engine/FilterFits.h"
#include "engine/FilterSteps.h"
#include "engine/WorkingRow.h"

class TCorrectionRows {
    const TWorkingRow FS, FQ, FC, FD, FE, FHanded, FGQ, FF;  // own the rows below

public:
    // Every realization starts from the prior: S := M[x](0), Q := D[x](0).
    TCorrectionRows(const TPrior& prior, int realizations);

    // The correction term K * (y - h) of every realization, with the gain
    // G*Q / F at the cells S := S[i], Q := Q[i], into D and the prediction
    // error x - S into C; then, unless log replays, the line of C on D as
    // fits.Correction (a replay leaves C as it is). Calls the world's h, G and
    // F in that order, and keeps G*Q and F in GQ and F.
    void Correct(TColumnWork& work, const TStepRows& step, const TFitLog& log, TStepFits& fits) const;
    // Unless log replays, the line of the true state x(k+1) on E as fits.Prediction.
    void FitPrediction(const TMatrix& states, int k, const TFitLog& log, TStepFits& fits) const;

    double* const S;  // the prediction's mean
    double* const Q;  // the prediction's variance
    double* const C;  // the prediction error x - S
    double* const D;  // the AOF correction term
    double* const E;  // the predicted mean before it is fitted to the next true state
    // The argument of tau and theta that the filter keeps per realization: P in
    // the MAOF (whose z is the estimate), z in the MFOS (whose P is one per step).
    double* const Handed;
    // G(S, Q) * Q and F(S, Q) of this step: a filter that calls G and F again
    // at the same cells would get these doubles.
    double* const GQ;
    double* const F;
};
