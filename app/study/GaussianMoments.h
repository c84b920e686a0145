#pragma once
// The Gaussian moments of one formula f(X, N) of the state X ~ N(m, var) and
// a noise N ~ N(0, 1), as term trees over the cells of m and var, by a rule of
// weighted points:
//   E   = sum w f(point),
//   Var = sum w d^2 - (sum w d)^2,   d = f(point) - f(m, 0),
//   Cov(X, f) / var = sum w xi f(point) / sqrt(var),
// where a point is (m + xi sqrt(var), noise). Terms of equal weight share it.

#include <string>
#include <vector>

#include "compiler/TermTree.h"

struct TMomentPoint {
    double Spread;  // xi
    double Noise;
    double Weight;
};

struct TMomentRule {
    std::vector<TMomentPoint> Points;
    // The points' state offsets written sqrt(xi^2 var) with this xi^2 (the
    // unscented points' sqrt(3 var)) instead of xi sqrt(var); 0: the latter.
    double SquaredSpread = 0;
};

// Which variables the formula reads and which cells hold the moments.
struct TMomentNames {
    std::string State, Noise;    // "X", "V"
    std::string Mean, Variance;  // "z", "P"
};

struct TMoments {
    TTermHolder Mean, Variance, Covariance;  // Covariance: Cov(X, f) / var
};

// tree^2 (in the code, tree*tree).
TTermItem* SquareTerm(TTermItem* tree);

// The point's state: m, m + xi sqrt(var) or m - |xi| sqrt(var).
TTermItem* StatePoint(const TMomentNames& names, const TMomentRule& rule, double spread);

// The trees of the three moments, unsimplified.
void GaussianMoments(const TTermItem& formula, const TMomentNames& names, const TMomentRule& rule, TMoments& moments);

// sum c_k t_k over the terms (taken over), terms of equal |c| grouped as
// |c| * (t_a + t_b - t_c); none for no terms.
struct TWeightedTerm {
    double Coefficient;
    TTermItem* Term;
};
TTermItem* WeightedSum(std::vector<TWeightedTerm> terms);
