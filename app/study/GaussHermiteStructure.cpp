// Gauss–Hermite quadrature in x and in the noise: M x M points
// (m + xi_i sqrt(var), xi_j) with the weights w_i w_j. Where the noise enters
// affinely, f(X) + g(X) N (dg/dN free of N), the M x M points reduce exactly
// to M: E = sum w_i f(x_i), Var = sum w_i (f(x_i) - E)^2 + sum w_i g(x_i)^2,
// and g^2 itself when g does not depend on x either.

#include "app/study/DerivationMethods.h"
#include "app/study/GaussHermiteRule.h"
#include "compiler/TermDerivative.h"
#include "compiler/TermServices.h"
#include "compiler/TermSubstitution.h"

namespace {

// sum w_i g(x_i)^2, or g^2 for a g free of the state.
TTermItem* NoiseVariance(const TTermItem& coefficient, const TMomentNames& names, const TMomentRule& states) {
    if (!HasVariable(coefficient, names.State)) return SquareTerm(CopyTerm(coefficient));
    std::vector<TWeightedTerm> terms;
    for (const TMomentPoint& point : states.Points) {
        TTermHolder state, at;
        state.Node = StatePoint(names, states, point.Spread);
        at.Node = CopyTerm(coefficient);
        SubstituteVariable(at.Node, names.State, *state.Node);
        terms.push_back({point.Weight, SquareTerm(at.Release())});
    }
    return WeightedSum(std::move(terms));
}

void HermiteMoments(const TTermItem& formula, const TMomentNames& names, int nodes, TMoments& moments) {
    const std::vector<TQuadratureNode> rule = GaussHermiteRule(nodes);
    TTermHolder coefficient;
    coefficient.Node = DeriveTerm(formula, names.Noise);
    TMomentRule points;
    if (coefficient.Node && HasVariable(*coefficient.Node, names.Noise)) {
        for (const TQuadratureNode& state : rule)
            for (const TQuadratureNode& noise : rule)
                points.Points.push_back({state.Node, noise.Node, state.Weight * noise.Weight});
        GaussianMoments(formula, names, points, moments);
        return;
    }
    for (const TQuadratureNode& state : rule) points.Points.push_back({state.Node, 0, state.Weight});
    TTermHolder noiseFree;
    noiseFree.Node = CopyTerm(formula);
    const TConstant zero(0);
    SubstituteVariable(noiseFree.Node, names.Noise, zero);
    GaussianMoments(*noiseFree.Node, names, points, moments);
    if (coefficient.Node)
        moments.Variance.Node =
            new TBinaryOperator(okAdd, moments.Variance.Release(), NoiseVariance(*coefficient.Node, names, points));
}

}  // namespace

void GaussHermiteStructure(const TSystemTrees& system, int nodes, TStructureTrees& structure) {
    TMoments prediction, correction;
    HermiteMoments(*system.Object, PredictionNames(), nodes, prediction);
    HermiteMoments(*system.Measure, CorrectionNames(), nodes, correction);
    StructureFromMoments(prediction, correction, structure);
}
