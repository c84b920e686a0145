// Each filter against its algorithm written out step by step with the one-row
// statistics and working rows of its own: the estimates must agree bit for
// bit, so every fit, every working row and every cell handed to a formula is
// the one the algorithm names.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "EngineFormulas.h"
#include "InitialStudy.h"
#include "MatrixRows.h"
#include "engine/Filters.h"
#include "engine/Statistics.h"
#include "platform/FloatingPoint.h"

namespace {

using namespace formulas;

double Call(TCompiledFunction f) { return CallCompiled(f); }

struct TStructure {
    TCompiledFunction Tau, Theta, H, F, G;
};

// The least-squares line of row ru of u on row rv of v.
struct TLine {
    double Slope, Offset;
};
TLine Fit(const TMatrix& u, int ru, const TMatrix& v, int rv) {
    const double slope = RowCovariance(u, ru, v, rv) / RowVariance(v, rv);
    return {slope, RowMean(u, ru) - slope * RowMean(v, rv)};
}

using TReference = std::function<void(const TMatrix&, const TMatrix&, const TStructure&, TMatrix&)>;

void StepwiseAOF(const TMatrix& x, const TMatrix& y, const TStructure& f, TMatrix& est) {
    TModelVariables& c = C();
    for (int i = 0; i < est.Cols(); ++i) {
        c.S = RowMean(x, 0);
        c.Q = RowVariance(x, 0);
        for (int k = 0; k < est.Rows(); ++k) {
            const double g = Call(f.G);
            const double gq = g * c.Q;
            const double gain = gq / Call(f.F);
            const double innovation = y.GetElement(k, i) - Call(f.H);
            c.Z = innovation * gain + c.S;
            const double g2 = Call(f.G);
            c.P = c.Q - g2 * (gain * c.Q);
            c.S = Call(f.Tau);
            c.Q = Call(f.Theta);
            est.SetElement(k, i, c.Z);
        }
    }
}

// The correction term K * (y - h) at the current cells S and Q.
double CorrectionTerm(const TMatrix& y, int k, int i, const TStructure& f) {
    const double innovation = y.GetElement(k, i) - Call(f.H);
    const double gq = Call(f.G) * C().Q;
    return innovation * (gq / Call(f.F));
}

// Every realization's predicted mean and variance at the prior: M[x](0), D[x](0).
void StartAtPrior(const TMatrix& x, TMatrix& Sv, TMatrix& Qv) {
    for (int i = 0; i < Sv.Cols(); ++i) {
        Sv.SetElement(0, i, RowMean(x, 0));
        Qv.SetElement(0, i, RowVariance(x, 0));
    }
}

// The MAOF's and MFOS's step k starts alike: the prediction errors into Cv,
// the correction terms into Dv, and the line of the one on the other.
TLine FitCorrection(const TMatrix& x, const TMatrix& y, int k, const TStructure& f, const TMatrix& Sv,
                    const TMatrix& Qv, TMatrix& Cv, TMatrix& Dv) {
    TModelVariables& c = C();
    for (int i = 0; i < Sv.Cols(); ++i) {
        c.S = Sv.GetElement(0, i);
        c.Q = Qv.GetElement(0, i);
        Cv.SetElement(0, i, x.GetElement(k, i) - c.S);
        Dv.SetElement(0, i, CorrectionTerm(y, k, i, f));
    }
    return Fit(Cv, 0, Dv, 0);
}

void StepwiseMAOF(const TMatrix& x, const TMatrix& y, const TStructure& f, TMatrix& est) {
    TModelVariables& c = C();
    const int n = est.Rows(), r = est.Cols();
    TMatrix Sv(1, r, ""), Qv(1, r, ""), Cv(1, r, ""), Dv(1, r, ""), Ev(1, r, ""), Pv(1, r, "");
    StartAtPrior(x, Sv, Qv);
    for (int k = 0; k < n; ++k) {
        const TLine ab = FitCorrection(x, y, k, f, Sv, Qv, Cv, Dv);
        for (int i = 0; i < r; ++i) {
            c.S = Sv.GetElement(0, i);
            c.Q = Qv.GetElement(0, i);
            est.SetElement(k, i, ab.Slope * Dv.GetElement(0, i) + c.S + ab.Offset);
            const double gq = Call(f.G) * c.Q;
            const double square = gq * gq;
            Pv.SetElement(0, i, c.Q - square / Call(f.F));
            c.Z = est.GetElement(k, i);
            c.P = Pv.GetElement(0, i);
            Ev.SetElement(0, i, Call(f.Tau));
        }
        if (k < n - 1) {
            const TLine gd = Fit(x, k + 1, Ev, 0);
            for (int i = 0; i < r; ++i) {
                Sv.SetElement(0, i, gd.Slope * Ev.GetElement(0, i) + gd.Offset);
                c.Z = est.GetElement(k, i);
                c.P = Pv.GetElement(0, i);
                Qv.SetElement(0, i, Call(f.Theta));
            }
        }
    }
}

// The DUOF takes a and b in the places of tau and theta.
void StepwiseDUOF(const TMatrix& x, const TMatrix& y, const TStructure& f, TMatrix& est) {
    TModelVariables& c = C();
    const int n = est.Rows(), r = est.Cols();
    TMatrix Xp(1, r, ""), Cv(1, r, ""), Dv(1, r, ""), Ev(1, r, "");
    for (int k = 0; k < n; ++k) {
        for (int i = 0; i < r; ++i) {
            Cv.SetElement(0, i, x.GetElement(k, i) - Xp.GetElement(0, i));
            c.X = Xp.GetElement(0, i);
            c.W = 0.0;
            Dv.SetElement(0, i, y.GetElement(k, i) - Call(f.Theta));
        }
        const TLine ab = Fit(Cv, 0, Dv, 0);
        for (int i = 0; i < r; ++i) {
            est.SetElement(k, i, (Xp.GetElement(0, i) + ab.Slope * Dv.GetElement(0, i)) + ab.Offset);
            c.X = est.GetElement(k, i);
            c.V = 0.0;
            Ev.SetElement(0, i, Call(f.Tau));
        }
        if (k < n - 1) {
            const TLine gd = Fit(x, k + 1, Ev, 0);
            for (int i = 0; i < r; ++i) Xp.SetElement(0, i, gd.Slope * Ev.GetElement(0, i) + gd.Offset);
        }
    }
}

// The line of the state on the estimate; P := D[x] - gamma * cov(x, estimate).
TLine FitStateOnEstimate(const TMatrix& x, const TMatrix& est, int k) {
    const double kappa = RowCovariance(x, k, est, k);
    const double gamma = kappa / RowVariance(est, k);
    const double delta = RowMean(x, k) - gamma * RowMean(est, k);
    C().P = RowVariance(x, k) - gamma * kappa;
    return {gamma, delta};
}

void StepwiseFOS(const TMatrix& x, const TMatrix& y, const TStructure& f, TMatrix& est) {
    TModelVariables& c = C();
    const int n = est.Rows(), r = est.Cols();
    TMatrix Sv(1, r, ""), Qv(1, r, "");
    StartAtPrior(x, Sv, Qv);
    for (int k = 0; k < n; ++k) {
        for (int i = 0; i < r; ++i) {
            c.S = Sv.GetElement(0, i);
            c.Q = Qv.GetElement(0, i);
            est.SetElement(k, i, CorrectionTerm(y, k, i, f) + c.S);
        }
        const TLine gd = FitStateOnEstimate(x, est, k);
        for (int i = 0; i < r; ++i) {
            c.Z = gd.Slope * est.GetElement(k, i) + gd.Offset;
            Sv.SetElement(0, i, Call(f.Tau));
            Qv.SetElement(0, i, Call(f.Theta));
        }
    }
}

void StepwiseMFOS(const TMatrix& x, const TMatrix& y, const TStructure& f, TMatrix& est) {
    TModelVariables& c = C();
    const int n = est.Rows(), r = est.Cols();
    TMatrix Sv(1, r, ""), Qv(1, r, ""), Zv(1, r, ""), Cv(1, r, ""), Dv(1, r, ""), Ev(1, r, "");
    StartAtPrior(x, Sv, Qv);
    for (int k = 0; k < n; ++k) {
        const TLine ab = FitCorrection(x, y, k, f, Sv, Qv, Cv, Dv);
        for (int i = 0; i < r; ++i)
            est.SetElement(k, i, (Sv.GetElement(0, i) + ab.Slope * Dv.GetElement(0, i)) + ab.Offset);
        const TLine gd = FitStateOnEstimate(x, est, k);
        for (int i = 0; i < r; ++i) {
            Zv.SetElement(0, i, gd.Slope * est.GetElement(k, i) + gd.Offset);
            c.Z = Zv.GetElement(0, i);
            Ev.SetElement(0, i, Call(f.Tau));
        }
        if (k < n - 1) {
            const TLine ez = Fit(x, k + 1, Ev, 0);
            for (int i = 0; i < r; ++i) {
                c.Z = Zv.GetElement(0, i);
                Sv.SetElement(0, i, ez.Slope * Ev.GetElement(0, i) + ez.Offset);
                Qv.SetElement(0, i, Call(f.Theta));
            }
        }
    }
}

using TStructuralFilterCall = void (*)(const TMatrix&, const TMatrix&, TCompiledFunction, TCompiledFunction,
                                       TCompiledFunction, TCompiledFunction, TCompiledFunction, TMatrix&,
                                       const TFitLog&);

struct TStepsCase {
    const char* Name;
    TStructuralFilterCall Filter;  // null: the DUOF
    TReference Stepwise;
};

class FilterSteps : public testing::TestWithParam<TStepsCase> {};

// A nonlinear study whose structural functions all depend on both arguments,
// so that a cell left at a wrong value shows.
long double CurvedTau() { return 0.2L * (C().Z * C().Z + C().P) + 0.1L * C().Z; }
long double CurvedH() { return C().S + 0.1L * C().Q; }
long double CurvedF() { return C().Q + 0.0625L + 0.01L * C().S * C().S; }
long double CurvedG() { return 1.0L + 0.05L * C().S; }

TEST_P(FilterSteps, AgreeBitForBit) {
    const int n = 6, r = 300;
    const TInitialStudy study(n, r);
    const TMatrix &states = study.States, &measurements = study.Measurements;
    TFloatingPointTraps traps;
    const TStructure f{CurvedTau, InitialTheta, CurvedH, CurvedF, CurvedG};
    TMatrix got(n, r, ""), expected(n, r, "");
    const TStepsCase& c = GetParam();
    if (c.Filter) {
        c.Filter(states, measurements, f.Tau, f.Theta, f.H, f.F, f.G, got, TFitLog());
        c.Stepwise(states, measurements, f, expected);
    } else {
        RunDUOF(states, measurements, InitialA, InitialB, got);
        c.Stepwise(states, measurements, {InitialA, InitialB, nullptr, nullptr, nullptr}, expected);
    }
    for (int k = 0; k < n; ++k)
        for (int i = 0; i < r; ++i)
            ASSERT_EQ(got.GetElement(k, i), expected.GetElement(k, i)) << "step " << k << ", realization " << i;
}

INSTANTIATE_TEST_SUITE_P(Filters, FilterSteps,
                         testing::Values(TStepsCase{"AOF", RunAOF, StepwiseAOF},
                                         TStepsCase{"MAOF", RunMAOF, StepwiseMAOF},
                                         TStepsCase{"DUOF", nullptr, StepwiseDUOF},
                                         TStepsCase{"FOS", RunFOS, StepwiseFOS},
                                         TStepsCase{"MFOS", RunMFOS, StepwiseMFOS}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Two steps of three realizations worked out by hand in exact fractions, on a
// linear study: tau = z, theta = P + 3/2, h = s, F = Q + 3, G = 1 and, for the
// DUOF, a = X + V, b = X + W (so a(X, 0) = b(X, 0) = X).
//   x(0) = 0, 0, 3     y(0) = 1, -1, 3     x(1) = 1, -1/2, 1     y(1) = -1/2, 3/4, 17/4
// The prior: M[x](0) = 1, D[x](0) = (1 + 1 + 4) / 2 = 3; the first gain G*Q / F = 3/6 = 1/2.
//
// AOF, each realization alone. k = 0: z = 1 + (y - 1) / 2 = 1, 0, 2; P = 3 - 1/2 * 3 = 3/2.
//   k = 1: s = z, Q = P + 3/2 = 3, gain 1/2 again: z = s + (y(1) - s) / 2 = 1/4, 3/8, 25/8.
// FOS. k = 0: the AOF's 1, 0, 2. The line of x(0) on it: deviations -1, -1, 2 and 0, -1, 1,
//   covariance (0 + 1 + 2) / 2 = 3/2, variance 1, slope 3/2, offset 1 - 3/2 = -1/2, so the
//   prediction gets z = 1, -1/2, 5/2 and P = 3 - 3/2 * 3/2 = 3/4; Q = 3/4 + 3/2 = 9/4.
//   k = 1: gain (9/4) / (9/4 + 3) = 3/7: s + (y(1) - s) * 3/7 = 5/14, 1/28, 13/4 (not exact in binary).
// MAOF. k = 0: prediction errors C = x - 1 = -1, -1, 2; correction terms D = (y - 1) / 2 = 0, -1, 1;
//   their line: covariance (0 + 1 + 2) / 2 = 3/2, variance 1, slope 3/2, offset 0, so the
//   estimate is 3/2 * D + 1 = 1, -1/2, 5/2, and P = 3 - 3 * 3 / 6 = 3/2.
//   The next state on tau = the estimate: deviations 1/2, -1, 1/2 and 0, -3/2, 3/2, covariance
//   (3/2 + 3/4) / 2 = 9/8, variance 9/4, slope 1/2, offset 1/2 - 1/2 = 0: s = 1/2, -1/4, 5/4;
//   Q = 3/2 + 3/2 = 3, gain 1/2.
//   k = 1: C = x(1) - s = 1/2, -1/4, -1/4; y(1) - s = -1, 1, 3, D = -1/2, 1/2, 3/2; covariance
//   (-1/2 + 0 - 1/4) / 2 = -3/8, variance 1, slope -3/8, offset 0 + 3/8 * 1/2 = 3/16:
//   s - 3/8 * D + 3/16 = 7/8, -1/4, 7/8.
// DUOF, MFOS: on a linear study every realization has the same gain, so both refit the same
//   lines as the MAOF (the DUOF on y - b(s, 0) = -1, 1, 3, slope -3/16; the MFOS with z on
//   its estimate, which is the line itself, and the gain 3/7 at k = 1) and give its estimates.
long double HandTau() { return C().Z; }
long double HandTheta() { return C().P + 1.5L; }
long double HandF() { return C().Q + 3.0L; }
long double XPlusV() { return C().X + C().V; }
long double XPlusW() { return C().X + C().W; }

struct THandCase {
    const char* Name;
    TStructuralFilterCall Filter;  // null: the DUOF
    double Expected[2][3];         // the estimate of x(k) in realization i at [k][i]
    bool ExactLastStep;            // false where a third or a seventh enters the last step
};

TEST(FilterStepsByHand, TwoStepsOfThreeRealizations) {
    const auto x = Rows({{0, 0, 3}, {1, -0.5, 1}}), y = Rows({{1, -1, 3}, {-0.5, 0.75, 4.25}});
    const THandCase cases[] = {
        {"AOF", RunAOF, {{1, 0, 2}, {0.25, 0.375, 3.125}}, true},
        {"MAOF", RunMAOF, {{1, -0.5, 2.5}, {0.875, -0.25, 0.875}}, true},
        {"DUOF", nullptr, {{1, -0.5, 2.5}, {0.875, -0.25, 0.875}}, true},
        {"FOS", RunFOS, {{1, 0, 2}, {5.0 / 14, 1.0 / 28, 3.25}}, false},
        {"MFOS", RunMFOS, {{1, -0.5, 2.5}, {0.875, -0.25, 0.875}}, false},
    };
    TFloatingPointTraps traps;
    for (const THandCase& c : cases) {
        TMatrix est(2, 3, "");
        if (c.Filter)
            c.Filter(*x, *y, HandTau, HandTheta, InitialH, HandF, One, est, TFitLog());
        else
            RunDUOF(*x, *y, XPlusV, XPlusW, est);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(est.GetElement(0, i), c.Expected[0][i]) << c.Name << " k=0 i=" << i;
            if (c.ExactLastStep) {
                EXPECT_EQ(est.GetElement(1, i), c.Expected[1][i]) << c.Name << " k=1 i=" << i;
            } else {
                EXPECT_DOUBLE_EQ(est.GetElement(1, i), c.Expected[1][i]) << c.Name << " k=1 i=" << i;
            }
        }
    }
}

}  // namespace
