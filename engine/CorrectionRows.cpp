#include "engine/CorrectionRows.h"

#include "engine/LineFit.h"
#include "engine/ModelVariables.h"

TCorrectionRows::TCorrectionRows(const TPrior& prior, int realizations)
    : FS(MakeWorkingRow(realizations)),
      FQ(MakeWorkingRow(realizations)),
      FC(MakeWorkingRow(realizations)),
      FD(MakeWorkingRow(realizations)),
      FE(MakeWorkingRow(realizations)),
      FHanded(MakeWorkingRow(realizations)),
      S(FS->Data()),
      Q(FQ->Data()),
      C(FC->Data()),
      D(FD->Data()),
      E(FE->Data()),
      Handed(FHanded->Data()) {
    StartFromPrior(prior, S, Q, realizations);
}

void TCorrectionRows::Correct(TColumnWork& work, const TStepRows& step, const TFitLog& log, TStepFits& fits) const {
    // The prediction error is only fitted: a replay has no states to take it from.
    const bool fitting = log.Fits();
    work.ForColumns(FC->Cols(), [&](const TWorld& world, int first, int last) {
        TModelVariables& cells = *world.Cells;
        cells.K = step.K;
        for (int i = first; i < last; ++i) {
            cells.S = S[i];
            cells.Q = Q[i];
            if (fitting) C[i] = step.X[i] - cells.S;
            const double innovation = step.Y[i] - CallCompiled(world.H);
            const double gq = CallCompiled(world.G) * cells.Q;
            D[i] = innovation * (gq / CallCompiled(world.F));
        }
    });
    if (fitting) fits.Correction = FitLine(*FC, 0, *FD, 0);
}

void TCorrectionRows::FitPrediction(const TMatrix& states, int k, const TFitLog& log, TStepFits& fits) const {
    if (log.Fits()) fits.Prediction = FitLine(states, k + 1, *FE, 0);
}
