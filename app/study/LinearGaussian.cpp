/*
 * Decides whether compiled formulas form a Kalman filter by evaluating them at a few points. For
 * each step the affine coefficients of the object and measurement formulas are measured first,
 * then the five structural functions are compared with what those coefficients imply. All
 * evaluations pass their arguments through the world's shared cells, so they must run one after
 * another.
 */
#include "app/study/LinearGaussian.h"

#include <cmath>

#include "platform/Exceptions.h"

namespace {

// The tolerance is absolute near zero and relative for large values: around 1000 it is about 2e-6.
// A NaN on either side compares false and so counts as a mismatch.
bool Same(double u, double v) { return std::fabs(u - v) <= 1e-9 * (1 + std::fabs(u) + std::fabs(v)); }

// f at the cells first := u, second := v.
double At(const TWorld& world, TCompiledFunction f, double TModelVariables::*first, double u,
          double TModelVariables::*second, double v) {
    world.Cells->*first = u;
    world.Cells->*second = v;
    return CallCompiled(f);
}

// Points off the axes expose product terms: u·v measures as f0 = slope = noise = 0, yet gives -2
// at (2, -1).
constexpr double kPoints[][2] = {{2, -1}, {-3, 0.5}, {0.7, 2}, {0.25, 3}};

// f(u, v) = f0 + slope·u + noise·v at every point, with f0, slope and noise from the unit points.
bool Affine(const TWorld& world, TCompiledFunction f, double TModelVariables::*u, double TModelVariables::*v,
            double& f0, double& slope, double& noise) {
    f0 = At(world, f, u, 0, v, 0);
    slope = At(world, f, u, 1, v, 0) - f0;
    noise = At(world, f, u, 0, v, 1) - f0;
    for (const auto& p : kPoints)
        if (!Same(At(world, f, u, p[0], v, p[1]), f0 + slope * p[0] + noise * p[1])) return false;
    return true;
}

// f(u, v) = expected(u, v) at every point.
template <class Expected>
bool Matches(const TWorld& world, TCompiledFunction f, double TModelVariables::*u, double TModelVariables::*v,
             Expected expected) {
    for (const auto& p : kPoints) {
        // The sign is dropped because this argument stands for a variance: -1 becomes 1.
        const double q = std::fabs(p[1]);  // a variance
        if (!Same(At(world, f, u, p[0], v, q), expected(p[0], q))) return false;
    }
    return true;
}

}  // namespace

bool IsLinearGaussian(const TWorld& world, int steps) {
    using M = TModelVariables;
    try {
        for (int k = 0; k < steps; ++k) {
            // K is set before any call because the coefficients may change from step to step.
            world.Cells->K = k;
            double a0, A, B, b0, C, D;
            if (!Affine(world, world.A, &M::X, &M::V, a0, A, B) || !Affine(world, world.B, &M::X, &M::W, b0, C, D))
                return false;
            const bool kalman =
                Matches(world, world.Tau, &M::Z, &M::P, [&](double z, double) { return a0 + A * z; }) &&
                Matches(world, world.Theta, &M::Z, &M::P, [&](double, double p) { return A * A * p + B * B; }) &&
                Matches(world, world.H, &M::S, &M::Q, [&](double s, double) { return b0 + C * s; }) &&
                Matches(world, world.F, &M::S, &M::Q, [&](double, double q) { return C * C * q + D * D; }) &&
                Matches(world, world.G, &M::S, &M::Q, [&](double, double) { return C; });
            if (!kalman) return false;
        }
        return true;
    } catch (const EMathError&) {
        return false;
    }
}
