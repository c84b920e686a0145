#pragma once
// Formulas written as ordinary C++ functions of the compiled shape, reading the
// model variable cells as compiled code does (in extended precision).

#include "engine/ModelVariables.h"

namespace formulas {

inline TModelVariables& C() { return ModelVariables(); }

// The window's initial study.
inline long double InitialA() { return 0.2L * C().X * C().X + 0.8L * C().V; }
inline long double InitialB() { return C().X + 0.25L * C().W; }
inline long double InitialTau() { return 0.2L * (C().Z * C().Z + C().P); }
inline long double InitialTheta() { return 0.04L * (4.0L * C().Z * C().Z * C().P + 2.0L * C().P * C().P) + 0.64L; }
inline long double InitialH() { return C().S; }
inline long double InitialF() { return C().Q + 0.0625L; }
inline long double One() { return 1.0L; }
inline long double Zero() { return 0.0L; }

// A linear Gaussian system with matching structural functions: the AOF is then
// the Kalman filter.
inline long double LinearA() { return 0.9L * C().X + 0.5L * C().V; }
inline long double LinearB() { return C().X + 0.5L * C().W; }
inline long double LinearTau() { return 0.9L * C().Z; }
inline long double LinearTheta() { return 0.81L * C().P + 0.25L; }
inline long double LinearH() { return C().S; }
inline long double LinearF() { return C().Q + 0.25L; }

}  // namespace formulas
