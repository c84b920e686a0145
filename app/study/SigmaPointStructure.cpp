// The unscented transform over (x, noise) jointly, n = 2, kappa = 1: the
// points (m, 0), (m +- sqrt(3 var), 0), (m, +-sqrt(3)) with the weights 1/3
// and 1/6 for each of the four others.

#include <cmath>

#include "app/study/DerivationMethods.h"

namespace {

TMomentRule SigmaPoints() {
    const double root3 = std::sqrt(3.0), centre = 1.0 / 3, other = 1.0 / 6;
    return {{{0, 0, centre}, {root3, 0, other}, {-root3, 0, other}, {0, root3, other}, {0, -root3, other}}, 3};
}

}  // namespace

void SigmaPointStructure(const TSystemTrees& system, TStructureTrees& structure) {
    TMoments prediction, correction;
    GaussianMoments(*system.Object, PredictionNames(), SigmaPoints(), prediction);
    GaussianMoments(*system.Measure, CorrectionNames(), SigmaPoints(), correction);
    StructureFromMoments(prediction, correction, structure);
}
