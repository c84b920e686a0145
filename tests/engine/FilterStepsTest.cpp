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
#include "engine/Filters.h"
#include "engine/Statistics.h"
#include "platform/FloatingPoint.h"

namespace {

using namespace formulas;

double Call(TCompiledFunction f) { return CallCompiled(f); }

struct Structure {
    TCompiledFunction Tau, Theta, H, F, G;
};

// The least-squares line of row ru of u on row rv of v.
struct Line {
    double Slope, Offset;
};
Line Fit(const TMatrix& u, int ru, const TMatrix& v, int rv) {
    const double slope = RowCovariance(u, ru, v, rv) / RowVariance(v, rv);
    return {slope, RowMean(u, ru) - slope * RowMean(v, rv)};
}

using Reference = std::function<void(const TMatrix&, const TMatrix&, const Structure&, TMatrix&)>;

void StepwiseAOF(const TMatrix& x, const TMatrix& y, const Structure& f, TMatrix& est) {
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
double CorrectionTerm(const TMatrix& y, int k, int i, const Structure& f) {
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
Line FitCorrection(const TMatrix& x, const TMatrix& y, int k, const Structure& f, const TMatrix& Sv,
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

void StepwiseMAOF(const TMatrix& x, const TMatrix& y, const Structure& f, TMatrix& est) {
    TModelVariables& c = C();
    const int n = est.Rows(), r = est.Cols();
    TMatrix Sv(1, r, ""), Qv(1, r, ""), Cv(1, r, ""), Dv(1, r, ""), Ev(1, r, ""), Pv(1, r, "");
    StartAtPrior(x, Sv, Qv);
    for (int k = 0; k < n; ++k) {
        const Line ab = FitCorrection(x, y, k, f, Sv, Qv, Cv, Dv);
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
            const Line gd = Fit(x, k + 1, Ev, 0);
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
void StepwiseDUOF(const TMatrix& x, const TMatrix& y, const Structure& f, TMatrix& est) {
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
        const Line ab = Fit(Cv, 0, Dv, 0);
        for (int i = 0; i < r; ++i) {
            est.SetElement(k, i, (Xp.GetElement(0, i) + ab.Slope * Dv.GetElement(0, i)) + ab.Offset);
            c.X = est.GetElement(k, i);
            c.V = 0.0;
            Ev.SetElement(0, i, Call(f.Tau));
        }
        if (k < n - 1) {
            const Line gd = Fit(x, k + 1, Ev, 0);
            for (int i = 0; i < r; ++i) Xp.SetElement(0, i, gd.Slope * Ev.GetElement(0, i) + gd.Offset);
        }
    }
}

// The line of the state on the estimate; P := D[x] - gamma * cov(x, estimate).
Line FitStateOnEstimate(const TMatrix& x, const TMatrix& est, int k) {
    const double kappa = RowCovariance(x, k, est, k);
    const double gamma = kappa / RowVariance(est, k);
    const double delta = RowMean(x, k) - gamma * RowMean(est, k);
    C().P = RowVariance(x, k) - gamma * kappa;
    return {gamma, delta};
}

void StepwiseFOS(const TMatrix& x, const TMatrix& y, const Structure& f, TMatrix& est) {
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
        const Line gd = FitStateOnEstimate(x, est, k);
        for (int i = 0; i < r; ++i) {
            c.Z = gd.Slope * est.GetElement(k, i) + gd.Offset;
            Sv.SetElement(0, i, Call(f.Tau));
            Qv.SetElement(0, i, Call(f.Theta));
        }
    }
}

void StepwiseMFOS(const TMatrix& x, const TMatrix& y, const Structure& f, TMatrix& est) {
    TModelVariables& c = C();
    const int n = est.Rows(), r = est.Cols();
    TMatrix Sv(1, r, ""), Qv(1, r, ""), Zv(1, r, ""), Cv(1, r, ""), Dv(1, r, ""), Ev(1, r, "");
    StartAtPrior(x, Sv, Qv);
    for (int k = 0; k < n; ++k) {
        const Line ab = FitCorrection(x, y, k, f, Sv, Qv, Cv, Dv);
        for (int i = 0; i < r; ++i)
            est.SetElement(k, i, (Sv.GetElement(0, i) + ab.Slope * Dv.GetElement(0, i)) + ab.Offset);
        const Line gd = FitStateOnEstimate(x, est, k);
        for (int i = 0; i < r; ++i) {
            Zv.SetElement(0, i, gd.Slope * est.GetElement(k, i) + gd.Offset);
            c.Z = Zv.GetElement(0, i);
            Ev.SetElement(0, i, Call(f.Tau));
        }
        if (k < n - 1) {
            const Line ez = Fit(x, k + 1, Ev, 0);
            for (int i = 0; i < r; ++i) {
                c.Z = Zv.GetElement(0, i);
                Sv.SetElement(0, i, ez.Slope * Ev.GetElement(0, i) + ez.Offset);
                Qv.SetElement(0, i, Call(f.Theta));
            }
        }
    }
}

using StructuralFilter = void (*)(const TMatrix&, const TMatrix&, TCompiledFunction, TCompiledFunction,
                                  TCompiledFunction, TCompiledFunction, TCompiledFunction, TMatrix&,
                                  const TFitLog&);

struct StepsCase {
    const char* Name;
    StructuralFilter Filter;  // null: the DUOF
    Reference Stepwise;
};

class FilterSteps : public testing::TestWithParam<StepsCase> {};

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
    const Structure f{CurvedTau, InitialTheta, CurvedH, CurvedF, CurvedG};
    TMatrix got(n, r, ""), expected(n, r, "");
    const StepsCase& c = GetParam();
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
                         testing::Values(StepsCase{"AOF", RunAOF, StepwiseAOF}, StepsCase{"MAOF", RunMAOF, StepwiseMAOF},
                                         StepsCase{"DUOF", nullptr, StepwiseDUOF},
                                         StepsCase{"FOS", RunFOS, StepwiseFOS},
                                         StepsCase{"MFOS", RunMFOS, StepwiseMFOS}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
