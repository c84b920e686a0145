#pragma once
// The three derivations of the five structural functions, one file each.
// They build unsimplified trees; StructureDerivation folds, arranges and
// writes them.

#include <array>

#include "app/study/GaussianMoments.h"
#include "app/study/Study.h"

// a(X, V) and b(X, W), parsed and folded as a run reads them.
struct TSystemTrees {
    const TTermItem* Object;
    const TTermItem* Measure;
};

// tau, theta, h, F, G.
using TStructureTrees = std::array<TTermHolder, fiG - fiTau + 1>;

// The names of the two Gaussian expectations: x ~ N(z, P) with V, x ~ N(s, Q) with W.
TMomentNames PredictionNames();
TMomentNames CorrectionNames();

// tau, theta from the prediction's moments; h, F, G from the correction's.
void StructureFromMoments(TMoments& prediction, TMoments& correction, TStructureTrees& structure);

void LinearizedStructure(const TSystemTrees& system, TStructureTrees& structure);
void SigmaPointStructure(const TSystemTrees& system, TStructureTrees& structure);
void GaussHermiteStructure(const TSystemTrees& system, int nodes, TStructureTrees& structure);
