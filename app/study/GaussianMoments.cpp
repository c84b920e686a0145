/*
 * Writes the moments of a formula as term trees, to be evaluated later for given mean and variance
 * cells. Each rule point becomes a state tree that is substituted into a copy of the formula; the
 * resulting values are collected in weighted lists, and WeightedSum folds each list into one tree.
 * Trees passed to a builder become part of the result, so a subtree needed twice is copied first.
 */
#include "app/study/GaussianMoments.h"

#include <cmath>

#include "compiler/TermSubstitution.h"

namespace {

TTermItem* Combine(TOperatorKind kind, TTermItem* left, TTermItem* right) {
    return new TBinaryOperator(kind, left, right);
}
TTermItem* Name(const std::string& name) { return new TVariable(name); }
TTermItem* Number(double value) { return new TConstant(value); }

// f at (state, noise).
TTermItem* FormulaAt(const TTermItem& formula, const TMomentNames& names, const TTermItem& state, double noise) {
    // The substitutions run one after the other on the same tree, so neither the mean's nor the
    // variance's name may equal the noise's: it would be replaced by the number too.
    TTermHolder at;
    at.Node = CopyTerm(formula);
    SubstituteVariable(at.Node, names.State, state);
    const TConstant noiseValue(noise);
    SubstituteVariable(at.Node, names.Noise, noiseValue);
    return at.Release();
}

// Appends t to a chain of sums, or starts it.
TTermItem* Append(TTermItem* chain, TOperatorKind kind, TTermItem* term) {
    if (chain) return Combine(kind, chain, term);
    // A chain that opens with a subtracted term has no left operand, so the term is negated
    // instead.
    return kind == okSub ? new TFunction(fkNeg, term) : term;
}

}  // namespace

TTermItem* SquareTerm(TTermItem* tree) { return Combine(okPow, tree, Number(2)); }

TTermItem* StatePoint(const TMomentNames& names, const TMomentRule& rule, double spread) {
    if (spread == 0) return Name(names.Mean);
    // With SquaredSpread 3 the offset is sqrt(3 * P), and spread supplies just the sign. Without
    // it, spread -1.5 gives z - 1.5 * sqrt(P).
    TTermItem* offset = rule.SquaredSpread != 0
                            ? new TFunction(fkSqrt, Combine(okMul, Number(rule.SquaredSpread), Name(names.Variance)))
                            : Combine(okMul, Number(std::fabs(spread)), new TFunction(fkSqrt, Name(names.Variance)));
    return Combine(spread > 0 ? okAdd : okSub, Name(names.Mean), offset);
}

TTermItem* WeightedSum(std::vector<TWeightedTerm> terms) {
    TTermItem* sum = nullptr;
    // Weights 0.25, 0.5, 0.25 on a, b, c give 0.25 * (a + c) + 0.5 * b. Weights are compared
    // exactly, so they share a factor only when equal bit for bit. A term set to null has been
    // used and is skipped later.
    for (std::size_t first = 0; first < terms.size(); ++first) {
        if (!terms[first].Term) continue;
        const double weight = std::fabs(terms[first].Coefficient);
        // The positive terms of this weight first, then the negative ones.
        TTermItem* group = nullptr;
        for (bool negative : {false, true})
            for (std::size_t k = first; k < terms.size(); ++k) {
                if (!terms[k].Term || std::fabs(terms[k].Coefficient) != weight) continue;
                if (std::signbit(terms[k].Coefficient) != negative) continue;
                group = Append(group, negative ? okSub : okAdd, terms[k].Term);
                terms[k].Term = nullptr;
            }
        if (weight != 1) group = Combine(okMul, Number(weight), group);
        sum = Append(sum, okAdd, group);
    }
    return sum;
}

void GaussianMoments(const TTermItem& formula, const TMomentNames& names, const TMomentRule& rule, TMoments& moments) {
    TTermHolder centre, reference;
    centre.Node = Name(names.Mean);
    // Subtracting f(m, 0) leaves the variance unchanged only if the weights sum to 1; it keeps
    // digits when f is large beside its spread.
    reference.Node = FormulaAt(formula, names, *centre.Node, 0);
    std::vector<TWeightedTerm> values, squares, deviations, covariances;
    for (const TMomentPoint& point : rule.Points) {
        TTermHolder state;
        state.Node = StatePoint(names, rule, point.Spread);
        TTermItem* value = FormulaAt(formula, names, *state.Node, point.Noise);
        // The copy is needed because value itself goes into values below.
        if (point.Spread != 0) covariances.push_back({point.Weight * point.Spread, CopyTerm(*value)});
        // At (m, 0) the deviation is 0 exactly: it adds nothing to either sum.
        if (point.Spread != 0 || point.Noise != 0) {
            TTermItem* deviation = Combine(okSub, CopyTerm(*value), CopyTerm(*reference.Node));
            squares.push_back({point.Weight, SquareTerm(CopyTerm(*deviation))});
            deviations.push_back({point.Weight, deviation});
        }
        values.push_back({point.Weight, value});
    }
    moments.Mean.Node = WeightedSum(std::move(values));
    TTermItem* square = WeightedSum(std::move(squares));
    TTermItem* shift = WeightedSum(std::move(deviations));
    // squares and deviations are filled together, so a null square means a null shift as well, and
    // the variance is 0.
    moments.Variance.Node = square ? Combine(okSub, square, SquareTerm(shift)) : Number(0);
    TTermItem* covariance = WeightedSum(std::move(covariances));
    // For f = X with points -1 and 1 of weight 0.5, the sum is sqrt(var), and the quotient is 1,
    // as Cov(X, X) / var must be.
    moments.Covariance.Node =
        covariance ? Combine(okDiv, covariance, new TFunction(fkSqrt, Name(names.Variance))) : Number(0);
}
