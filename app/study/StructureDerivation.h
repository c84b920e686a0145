#pragma once
// The five structural functions derived from the system a(X, V), b(X, W) as
// ordinary formula texts, by one of three approximations of the same Gaussian
// expectations (prediction x ~ N(z, P), correction x ~ N(s, Q)):
//   tau = E a,  theta = Var a,  h = E b,  F = Var b,  G = Cov(x, b) / Q.
// dmLinear linearises at the mean with exact derivatives (the extended
// filter); dmUnscented takes five sigma points of (x, noise), kappa = 1;
// dmGaussHermite takes M x M quadrature points, or M where the noise enters
// affinely. Widget-free: the window, tirlan-batch and the reference filters
// call it.

#include <array>
#include <optional>
#include <string>

#include "app/study/Study.h"
#include "core/Objects.h"

enum TDerivationMethod : int { dmLinear, dmUnscented, dmGaussHermite };

inline constexpr int kMinHermiteNodes = 2, kMaxHermiteNodes = 10, kDefaultHermiteNodes = 5;

struct TDerivation {
    TDerivationMethod Method = dmLinear;
    int Nodes = kDefaultHermiteNodes;  // M, for dmGaussHermite only: kMinHermiteNodes..kMaxHermiteNodes
};

// "linear", "unscented", "gauss-hermite" or "gauss-hermite:M"; none for anything else.
std::optional<TDerivation> DerivationFromName(const std::string& name);

struct TDerivedStructure {
    // tau, theta, h, F, G in that order (fiTau - fiTau ... fiG - fiTau), CP1251
    // texts that compile to exactly the derived trees; empty when refused.
    std::array<std::string, fiG - fiTau + 1> Formulas;
    // Why nothing was derived, CP1251; empty on success.
    std::string Refusal;
};

// Derives from the study's a and b; its own five structural functions are not
// read. Refused, naming what: a constant named z, P, s or Q (a derived formula
// would read it in place of the argument), a or b that does not parse, a fault
// while folding, a number that cannot be written, a formula that needs more
// than the 8 x87 registers however it is arranged, and, with limitLength (for
// what is saved in a study file), a text longer than a study file keeps.
TDerivedStructure DeriveStructure(const TStudyInput& study, const TSSList& constants, const TDerivation& derivation,
                                  bool limitLength);
