// The extended filter's structure: a and b linearised at the mean, with their
// exact derivatives: tau = a(z, 0), theta = a_X^2 P + a_V^2, h = b(s, 0),
// F = b_X^2 Q + b_W^2, G = b_X, the derivatives taken at (m, 0).

#include "app/study/DerivationMethods.h"
#include "compiler/TermDerivative.h"
#include "compiler/TermSubstitution.h"

namespace {

TTermItem* AtMean(TTermItem* tree, const TMomentNames& names) {
    TTermHolder at;
    at.Node = tree;
    const TVariable mean(names.Mean);
    const TConstant zero(0);
    SubstituteVariable(at.Node, names.State, mean);
    SubstituteVariable(at.Node, names.Noise, zero);
    return at.Release();
}

// The value, the variance and the state slope of the formula at the mean.
void Linearize(const TTermItem& formula, const TMomentNames& names, TTermHolder& value, TTermHolder& variance,
               TTermHolder& slope) {
    value.Node = AtMean(CopyTerm(formula), names);
    TTermItem* stateSlope = DeriveTerm(formula, names.State);
    TTermItem* noiseSlope = DeriveTerm(formula, names.Noise);
    TTermItem* spread = nullptr;
    if (stateSlope) {
        slope.Node = AtMean(stateSlope, names);
        spread = new TBinaryOperator(okMul, SquareTerm(CopyTerm(*slope.Node)), new TVariable(names.Variance));
    } else {
        slope.Node = new TConstant(0);
    }
    if (noiseSlope) {
        TTermItem* noise = SquareTerm(AtMean(noiseSlope, names));
        spread = spread ? new TBinaryOperator(okAdd, spread, noise) : noise;
    }
    variance.Node = spread ? spread : new TConstant(0);
}

}  // namespace

void LinearizedStructure(const TSystemTrees& system, TStructureTrees& structure) {
    TTermHolder unused;
    Linearize(*system.Object, PredictionNames(), structure[0], structure[1], unused);
    Linearize(*system.Measure, CorrectionNames(), structure[2], structure[3], structure[4]);
}
