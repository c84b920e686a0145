#pragma once
// The cells through which the engine hands argument values to the formulas:
// a(X, V) and b(X, W) read X, V, W; tau and theta read Z, P; h, F and G read
// S, Q; every formula may read K, the number k of the step being computed.
// Compiled code addresses them with 32-bit absolute displacements, so they live
// below 2^31. They start at 0 and keep their values between runs.

struct TModelVariables {
    double X, V, W, Z, P, S, Q;
    double K;
};

TModelVariables& ModelVariables();
