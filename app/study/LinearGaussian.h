#pragma once
// Whether a study's AOF is exactly a Kalman filter: a(X, V) = a0 + A·X + B·V,
// b(X, W) = b0 + C·X + D·W, and the structural functions tau = a0 + A·z,
// theta = A²·P + B², h = b0 + C·s, F = C²·Q + D², G = C, at every step k with
// that step's coefficients. Read off the compiled formulas of a world at a few
// points; a fault there means no.

#include "engine/World.h"

// Runs inside the caller's floating-point trap scope; the world's cells keep the last values written.
bool IsLinearGaussian(const TWorld& world, int steps);
