/*
 * Keeps the working rows of a refitting filter and computes its correction term block by block. In
 * a step Correct comes first and reads S and Q; the filter then fills E, calls FitPrediction and
 * writes S and Q for the next step.
 */
#include "engine/CorrectionRows.h"

#include "engine/FormulaPasses.h"
#include "engine/LineFit.h"

// The owning rows are declared before the pointers, so they exist when Data() is taken; the
// declaration order in the class must stay that way.
TCorrectionRows::TCorrectionRows(const TPrior& prior, int realizations)
    : FS(MakeWorkingRow(realizations)),
      FQ(MakeWorkingRow(realizations)),
      FC(MakeWorkingRow(realizations)),
      FD(MakeWorkingRow(realizations)),
      FE(MakeWorkingRow(realizations)),
      FHanded(MakeWorkingRow(realizations)),
      FGQ(MakeWorkingRow(realizations)),
      FF(MakeWorkingRow(realizations)),
      S(FS->Data()),
      Q(FQ->Data()),
      C(FC->Data()),
      D(FD->Data()),
      E(FE->Data()),
      Handed(FHanded->Data()),
      GQ(FGQ->Data()),
      F(FF->Data()) {
    StartFromPrior(prior, S, Q, realizations);
}

void TCorrectionRows::Correct(TColumnWork& work, const TStepRows& step, const TFitLog& log, TStepFits& fits) const {
    // The prediction error is only fitted: a replay has no states to take it from.
    const bool fitting = log.Fits();
    work.ForColumns(FC->Cols(), [&](const TWorld& world, int first, int last) {
        ForPassBlocks(first, last, PassBlock(world), [&](int from, int to) {
            const int m = to - from;
            double innovation[kPassBlock];
            double* const gq = GQ + from;
            double* const f = F + from;
            if (fitting)
                for (int i = from; i < to; ++i) C[i] = step.X[i] - S[i];
            Pass(world, fsH, step.K, Each(S + from), Each(Q + from), innovation, m);
            // innovation counts from the start of the block, the other rows from realization 0:
            // with from = 64, j = 3 belongs to Y[67].
            for (int j = 0; j < m; ++j) innovation[j] = step.Y[from + j] - innovation[j];
            Pass(world, fsG, step.K, Each(S + from), Each(Q + from), gq, m);
            for (int j = 0; j < m; ++j) gq[j] = gq[j] * Q[from + j];
            Pass(world, fsF, step.K, Each(S + from), Each(Q + from), f, m);
            // With innovation 1, G 0.5, Q 2 and F 4, gq is 1, the gain 0.25 and D 0.25.
            for (int j = 0; j < m; ++j) D[from + j] = innovation[j] * (gq[j] / f[j]);
        });
    });
    if (fitting) fits.Correction = FitLine(*FC, 0, *FD, 0);
}

// E must be complete for every realization and k + 1 must be a row of states, so this is not for
// the last step.
void TCorrectionRows::FitPrediction(const TMatrix& states, int k, const TFitLog& log, TStepFits& fits) const {
    if (log.Fits()) fits.Prediction = FitLine(states, k + 1, *FE, 0);
}
