// The derived structural functions against computations of the test's own:
// closed-form Gaussian moments, the five sigma points summed here, the
// Kalman filter of a linear Gaussian study; and the refusals.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "app/study/GaussHermiteRule.h"
#include "app/study/ModellingRun.h"
#include "app/study/StructureDerivation.h"
#include "app/study/StudyFile.h"
#include "compiler/ExpressionAnalyzer.h"
#include "compiler/RegisterArrangement.h"
#include "compiler/TermDerivative.h"
#include "compiler/TermSimplification.h"
#include "core/Matrix.h"
#include "platform/Cp1251.h"
#include "platform/FloatingPoint.h"
#include "platform/IniFile.h"
#include "platform/LowMemory.h"
#include "tests/study/SameResults.h"

namespace {

namespace fs = std::filesystem;

// The node count is left out because the tests read it for Gauss–Hermite alone.
const TDerivation kLinear{dmLinear}, kUnscented{dmUnscented};
TDerivation Hermite(int nodes) { return {dmGaussHermite, nodes}; }

// Only the object and measurement formulas change. The five structural functions stay those of the
// initial study, so a test that runs the study must first copy the derived ones over them, from
// fiTau on.
TStudyInput System(const char* a, const char* b) {
    TStudyInput study = InitialStudy();
    study.Formulas[fiObject] = a;
    study.Formulas[fiMeasure] = b;
    return study;
}

// Derives with an empty list of constants. Passing false for limitLength lifts the limit on a
// formula's length, which matters for rules with many nodes, whose sums grow long.
TDerivedStructure Derived(const TStudyInput& study, const TDerivation& derivation, bool limitLength = true) {
    TSSList constants;
    return DeriveStructure(study, constants, derivation, limitLength);
}

// Runs derived formulas at (m, var) and step k in the cells they read.
class TFormulaCells {
public:
    // Three cells, in order: the mean argument, the variance argument and the step number. They
    // come from LowAllocate, so LowFree must release them.
    TFormulaCells() : FCells(static_cast<double*>(LowAllocate(3 * sizeof(double)))) {}
    ~TFormulaCells() { LowFree(FCells); }
    // A copy would hold the same pointer and free the cells twice.
    TFormulaCells(const TFormulaCells&) = delete;
    TFormulaCells& operator=(const TFormulaCells&) = delete;
    // Function `index` (0 = tau ... 4 = G) at mean m and variance v.
    double Value(const TDerivedStructure& derived, int index, double m, double v, double k = 0) {
        // tau and theta (0 and 1) predict from the filtered estimate and read z and P; h, F and G
        // (2 to 4) correct from the predicted one and read s and Q.
        const bool prediction = index < 2;
        TExpressionAnalyzer analyzer(derived.Formulas[index]);
        analyzer.BindVariable(prediction ? "z" : "s", &FCells[0]);
        analyzer.BindVariable(prediction ? "P" : "Q", &FCells[1]);
        analyzer.BindVariable("K", &FCells[2]);
        const TCompiledFunction function = analyzer.Compile();
        // The cells are bound by address, so the values may be written after compiling, but must
        // be in place before the call.
        FCells[0] = m;
        FCells[1] = v;
        FCells[2] = k;
        // Constructed after the parsing and alive until the return, so the guard spans the
        // compiled call and not the analyzer's own work.
        TFloatingPointTraps traps;
        return CallCompiled(function);
    }

private:
    double* FCells;
};

// The tolerance is absolute up to magnitude 1 and relative above it: an expected 0.01 allows
// 1e-12, an expected 50 allows 5e-11.
void ExpectClose(double got, double expected, const std::string& what) {
    EXPECT_NEAR(got, expected, 1e-12 * std::max(1.0, std::fabs(expected))) << what;
}

// Zero among the means makes odd terms vanish, and the others have both signs. The variances must
// stay positive, because the tests divide a covariance by them.
const double kMeans[] = {-1.3, 0, 0.4, 2.2};
const double kVariances[] = {0.05, 0.7, 1.9};

TEST(GaussHermiteRule, IntegratesTheGaussianMomentsUpToDegree2MMinus1) {
    // M nodes are exact up to degree 2M - 1, so the inner loop stops there: k = 0 and 1 for a
    // single node, k up to 5 for three. The case k = 0 checks that the weights sum to one.
    for (int m = 1; m <= kMaxHermiteNodes; ++m) {
        const std::vector<TQuadratureNode> rule = GaussHermiteRule(m);
        ASSERT_EQ(static_cast<int>(rule.size()), m);
        double moment = 1;  // E xi^k = (k-1)!! for even k, 0 for odd k
        for (int k = 0; k <= 2 * m - 1; ++k) {
            // The product runs 1, 1, 3, 15 for k = 0, 2, 4, 6. At an odd k it keeps the value of
            // the even degree before it, which then serves as the scale of the tolerance while the
            // expected moment is zero.
            if (k >= 2 && k % 2 == 0) moment *= k - 1;
            long double sum = 0;
            for (const TQuadratureNode& node : rule)
                sum += node.Weight * std::pow(static_cast<long double>(node.Node), k);
            EXPECT_NEAR(static_cast<double>(sum), k % 2 ? 0.0 : moment, 1e-13 * moment) << "M = " << m << ", k = " << k;
        }
        // Exact equality, not closeness: the nodes must be mirrored bit for bit. For odd M the
        // middle node is compared with its own negative, which forces it to zero.
        for (int i = 0; i < m; ++i) EXPECT_EQ(rule[i].Node, -rule[m - 1 - i].Node);
    }
    const std::vector<TQuadratureNode> three = GaussHermiteRule(3);  // by hand: 0, +-sqrt(3); 2/3, 1/6
    EXPECT_EQ(three[1].Node, 0);
    EXPECT_DOUBLE_EQ(three[2].Node, std::sqrt(3.0));
    EXPECT_DOUBLE_EQ(three[1].Weight, 2.0 / 3);
    EXPECT_DOUBLE_EQ(three[0].Weight, 1.0 / 6);
}

// a = sin(X) + X*V + 0.5*V, b = X*X + (1+X)*W, linearised by hand.
TEST(StructureDerivation, LinearIsTheExtendedFiltersStructure) {
    const TDerivedStructure derived = Derived(System("sin(X) + X*V + 0.5*V", "X*X + (1+X)*W"), kLinear);
    ASSERT_EQ(derived.Refusal, "");
    TFormulaCells cells;
    for (double m : kMeans)
        for (double v : kVariances) {
            // Values at zero noise in the order tau, theta, h, F, G. The slope of a in X is
            // cos(m), since the X*V term drops out at V = 0, and its slope in V is m + 0.5. At m =
            // 0, v = 0.7 theta is 0.7 + 0.25 = 0.95, while F is 0 + 1.
            const double expected[] = {std::sin(m), std::cos(m) * std::cos(m) * v + (m + 0.5) * (m + 0.5), m * m,
                                       4 * m * m * v + (1 + m) * (1 + m), 2 * m};
            for (int f = 0; f < 5; ++f) ExpectClose(cells.Value(derived, f, m, v), expected[f], derived.Formulas[f]);
        }
}

// The step number is a constant for the derivative, and stays in the formulas.
TEST(StructureDerivation, TheStepNumberIsHeldFixed) {
    const TDerivedStructure derived = Derived(System("sin(k)*X*X + k*V", "(1 + 0.1*k)*X + 0.5*W"), kLinear);
    ASSERT_EQ(derived.Refusal, "");
    TFormulaCells cells;
    for (double k : {0.0, 3.0, 17.0})
        for (double m : kMeans) {
            // The slope of a in X is 2 sin(k) m and its noise coefficient is k itself. At k = 0
            // the whole object formula vanishes, so both tau and theta must come out as zero.
            const double v = 0.7, c = 1 + 0.1 * k;
            const double expected[] = {std::sin(k) * m * m, 4 * std::sin(k) * std::sin(k) * m * m * v + k * k, c * m,
                                       c * c * v + 0.25, c};
            for (int f = 0; f < 5; ++f) ExpectClose(cells.Value(derived, f, m, v, k), expected[f], derived.Formulas[f]);
        }
}

// The five sigma points summed here, for a noise that does not enter affinely.
TEST(StructureDerivation, UnscentedIsTheFiveSigmaPointsSum) {
    // The same system as in the formulas below, written in C++; the two must be changed together.
    const auto a = [](double x, double n) { return std::sin(x) * std::exp(0.3 * n) + x * n; };
    const auto b = [](double x, double n) { return x * x * x + std::cos(x * n); };
    const TDerivedStructure derived = Derived(System("sin(X)*exp(0.3*V) + X*V", "X*X*X + cos(X*W)"), kUnscented);
    ASSERT_EQ(derived.Refusal, "");
    TFormulaCells cells;
    // The weights sum to one: 1/3 at the centre and four times 1/6. The spread sqrt(3) makes the
    // variance along either axis 2 * 3 / 6 = 1.
    const double r3 = std::sqrt(3.0), w[] = {1.0 / 3, 1.0 / 6, 1.0 / 6, 1.0 / 6, 1.0 / 6};
    for (double m : kMeans)
        for (double v : kVariances) {
            // Points 1 and 2 move the state and points 3 and 4 the noise, never both at once. With
            // v = 0.7 the state moves by sqrt(2.1), about 1.449, while the noise has unit variance
            // and moves by sqrt(3).
            const double xs[] = {m, m + std::sqrt(3 * v), m - std::sqrt(3 * v), m, m};
            const double ns[] = {0, 0, 0, r3, -r3};
            double moments[5] = {};
            // The second member is the slot of the function's mean, its variance going to the next
            // slot: 0 and 1 for tau and theta, 2 and 3 for h and F.
            for (const auto& [f, first] : {std::pair{std::function<double(double, double)>(a), 0},
                                           std::pair{std::function<double(double, double)>(b), 2}}) {
                double mean = 0, variance = 0, covariance = 0;
                // The mean needs a pass of its own, since the variance and the covariance are
                // taken about its final value.
                for (int k = 0; k < 5; ++k) mean += w[k] * f(xs[k], ns[k]);
                for (int k = 0; k < 5; ++k) {
                    variance += w[k] * (f(xs[k], ns[k]) - mean) * (f(xs[k], ns[k]) - mean);
                    covariance += w[k] * (xs[k] - m) * (f(xs[k], ns[k]) - mean);
                }
                moments[first] = mean;
                moments[first + 1] = variance;
                // G is the covariance with the state divided by the state's variance. The object
                // equation has no such function, so its covariance is dropped.
                if (first == 2) moments[4] = covariance / v;
            }
            for (int f = 0; f < 5; ++f)
                EXPECT_NEAR(cells.Value(derived, f, m, v), moments[f], 1e-11 * std::max(1.0, std::fabs(moments[f])))
                    << derived.Formulas[f] << " at " << m << ", " << v;
        }
}

// Polynomials of degree 4 in x: exact from M = 3 on, closed forms by hand.
TEST(StructureDerivation, GaussHermiteGivesTheGaussianMomentsOfPolynomials) {
    // a = 0.2X^2 + X V + 0.5 V (the noise not affine in the formula's sense: dX/dV... holds X only,
    // so a is affine with a coefficient X + 0.5); a2 = X*V*V (not affine); b = X^2 + (1+X) W.
    const struct {
        // Mean and Variance are the closed forms of tau and theta for this object. The measurement
        // is the same in both cases, so h, F and G are written once in the loop.
        const char* A;
        std::function<double(double, double)> Mean, Variance;
    } objects[] = {
        {"0.2*X*X + X*V + 0.5*V", [](double m, double v) { return 0.2 * (m * m + v); },
         [](double m, double v) { return 0.04 * (4 * m * m * v + 2 * v * v) + (m + 0.5) * (m + 0.5) + v; }},
        {"X*V*V + X", [](double m, double) { return 2 * m; },
         // E[x^2 (V^2+1)^2] - (2m)^2 with E(V^2+1)^2 = 3 + 2 + 1
         [](double m, double v) { return 6 * (m * m + v) - 4 * m * m; }},
    };
    // Three nodes are the fewest that fit: the squared functions reach degree 4 in X, and in V for
    // the second object, and M nodes are exact up to 2M - 1, which is 5 for M = 3 but 3 for M = 2.
    for (const auto& object : objects)
        for (int nodes : {3, 5, 10}) {
            const TDerivedStructure derived = Derived(System(object.A, "X*X + (1+X)*W"), Hermite(nodes), false);
            ASSERT_EQ(derived.Refusal, "");
            TFormulaCells cells;
            for (double m : kMeans)
                for (double v : kVariances) {
                    // F adds Var(X^2) = 4 m^2 v + 2 v^2 to E(1 + X)^2 = (1 + m)^2 + v; the cross
                    // term has zero mean because W is independent of X. At m = 0, v = 0.7 this is
                    // 0.98 + 1.7 = 2.68.
                    const double expected[] = {object.Mean(m, v), object.Variance(m, v), m * m + v,
                                               4 * m * m * v + 2 * v * v + (1 + m) * (1 + m) + v, 2 * m};
                    for (int f = 0; f < 5; ++f)
                        ExpectClose(
                            cells.Value(derived, f, m, v), expected[f],
                            std::string(object.A) + " M = " + std::to_string(nodes) + ": " + derived.Formulas[f]);
                }
        }
}

TEST(StructureDerivation, TheInitialStudysGaussHermiteFunctionsAreItsOwn) {
    const TStudyInput initial = InitialStudy();
    for (int nodes : {3, 5, 10}) {
        const TDerivedStructure derived = Derived(initial, Hermite(nodes));
        ASSERT_EQ(derived.Refusal, "");
        TDerivedStructure own;
        // The study's own formulas are put into the same structure so that both sets run through
        // the same cells. This relies on the five indices from fiTau being consecutive, in the
        // order tau, theta, h, F, G.
        for (int f = 0; f < 5; ++f) own.Formulas[f] = initial.Formulas[fiTau + f];
        TFormulaCells cells;
        for (double m : kMeans)
            for (double v : kVariances)
                for (int f = 0; f < 5; ++f)
                    ExpectClose(cells.Value(derived, f, m, v), cells.Value(own, f, m, v), derived.Formulas[f]);
    }
}

// With additive noise the sigma points are Gauss–Hermite with M = 3.
TEST(StructureDerivation, UnscentedEqualsGaussHermite3ForAdditiveNoise) {
    // The state's marginal is the same in both rules: the centre has 2/3 (1/3 plus the two noise
    // points of 1/6) and the points at +-sqrt(3) have 1/6. Additive noise contributes just its
    // squared coefficient, so the four corner points of the 3 by 3 grid change nothing.
    const TStudyInput study = System("2*sin(X) + 0.5*V", "arctg(X) + 0.3*W");
    const TDerivedStructure unscented = Derived(study, kUnscented), hermite = Derived(study, Hermite(3));
    TFormulaCells cells;
    for (double m : kMeans)
        for (double v : kVariances)
            for (int f = 0; f < 5; ++f)
                ExpectClose(cells.Value(unscented, f, m, v), cells.Value(hermite, f, m, v), unscented.Formulas[f]);
}

// The test's own Kalman filter on the run's measurements, from the run's prior.
void ExpectTheKalmanFilter(const TModellingResults& results) {
    const TMatrix& y = *results.FMeasurements;
    const TMatrix& aof = *results.FResultAOF.Estimates;
    std::vector<double> riccati;
    for (int i = 0; i < y.Cols(); ++i) {
        // The prior is the sample mean and variance of the simulated first states, not the
        // parameters they were drawn from. The comparison at 1e-11 holds only from those same
        // numbers.
        double s = results.FStateMean->GetElement(0), q = results.FStateVariance->GetElement(0);
        for (int k = 0; k < y.Rows(); ++k) {
            // The measurement noise variance is 0.5^2 = 0.25. From q = 1 the gain is 1 / 1.25 =
            // 0.8 and p = 0.2, and the prediction gives 0.81 * 0.2 + 0.25 = 0.412 for the next
            // step.
            const double gain = q / (q + 0.25);
            const double z = s + gain * (y.GetElement(k, i) - s), p = q - gain * q;
            ASSERT_NEAR(aof.GetElement(k, i), z, 1e-11 * std::max(1.0, std::fabs(z))) << k << ", " << i;
            // The variances do not depend on the measurements, so those of the first realization
            // stand for all.
            if (i == 0) riccati.push_back(p);
            s = 0.9 * z;
            q = 0.81 * p + 0.25;
        }
    }
    // The error variance over the realizations is the Riccati variance, up to sampling.
    for (int k = 0; k < y.Rows(); ++k)
        EXPECT_NEAR(results.FResultAOF.ErrorVariance->GetElement(k), riccati[k], 0.06 * riccati[k]) << k;
}

TEST(StructureDerivation, ALinearGaussianStudyGivesTheKalmanFilterForEveryMethod) {
    TStudyInput study = System("0.9 * X + 0.5 * V", "X + 0.5 * W");
    study.Steps = 20;
    // A sample variance over 4000 realizations scatters by about sqrt(2 / 3999), or 2.2 %, which
    // the 6 % band in ExpectTheKalmanFilter has to cover. Fewer realizations would need a wider
    // band.
    study.Iterations = 4000;
    // For a linear system the squared functions have degree 2, so even two nodes, exact up to
    // degree 3, give the Kalman filter.
    for (const TDerivation& derivation : {kLinear, kUnscented, Hermite(2), Hermite(5)}) {
        const TDerivedStructure derived = Derived(study, derivation);
        ASSERT_EQ(derived.Refusal, "");
        TStudyInput run = study;
        for (int f = 0; f < 5; ++f) run.Formulas[fiTau + f] = derived.Formulas[f];
        TSSList constants;
        TModellingResults results;
        ASSERT_FALSE(RunModelling(run, constants, results));
        ExpectTheKalmanFilter(results);
    }
}

// The directory is listed in no particular order, so nothing may depend on a study's position;
// failures are reported by file name.
std::vector<fs::path> ExampleStudies() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(TIRLAN_EXAMPLES_DIR))
        if (entry.path().extension() == ".sfd") files.push_back(entry.path());
    return files;
}

TEST(StructureDerivation, EveryExampleDerivesFitsAndRunsAlikeOnEveryThreadCount) {
    // Studies and constants are parallel arrays: the initial study takes index 0 with an empty
    // list, and each loaded file appends one entry to both.
    std::vector<std::pair<TStudyInput, std::string>> studies{{InitialStudy(), "initial"}};
    std::vector<std::unique_ptr<TSSList>> constants;
    constants.push_back(std::make_unique<TSSList>());
    for (const fs::path& file : ExampleStudies()) {
        TStudyInput study;
        constants.push_back(std::make_unique<TSSList>());
        ASSERT_TRUE(LoadStudy(file, study, *constants.back())) << file;
        studies.emplace_back(study, file.filename().string());
    }
    for (std::size_t s = 0; s < studies.size(); ++s)
        for (const TDerivation& derivation : {kLinear, kUnscented, Hermite(kDefaultHermiteNodes)}) {
            TStudyInput study = studies[s].first;
            const std::string what = studies[s].second + " by " + std::to_string(derivation.Method);
            const TDerivedStructure derived = DeriveStructure(study, *constants[s], derivation, true);
            ASSERT_EQ(Cp1251ToUtf8(derived.Refusal), "") << what;
            for (int f = 0; f < 5; ++f) {
                // A longer value would not fit a study file, so the derived functions could not be
                // saved with the study.
                EXPECT_LE(derived.Formulas[f].size(), TIniFile::kMaxValueLength) << what;
                study.Formulas[fiTau + f] = derived.Formulas[f];
            }
            study.Iterations = 300;
            TModellingResults serial;
            TRunControl one;
            one.Threads = 1;
            ASSERT_FALSE(RunModelling(study, *constants[s], serial, one)) << what;
            // The results are compared byte for byte, so threads that merely added the same terms
            // in another order would already fail here. That is also why 300 realizations are
            // enough: no statistic is judged.
            for (int threads : {3, 0}) {
                TModellingResults parallel;
                TRunControl control;
                control.Threads = threads;
                ASSERT_FALSE(RunModelling(study, *constants[s], parallel, control)) << what;
                EXPECT_TRUE(SameResults(serial, parallel)) << what << " on " << threads << " threads";
            }
        }
}

}  // namespace

namespace {

TEST(StructureDerivation, AFormulaThatWouldNeedMoreRegistersIsArrangedToFitOrRefused) {
    // a needs all 8 registers as written; its derivative needs more until its
    // products are turned round. theta = (8 z^7)^2 P.
    const char* const deep = "X*(X*(X*(X*(X*(X*(X*X))))))";
    const TExpressionAnalyzer object(deep);
    TTermHolder slope;
    slope.Node = DeriveTerm(*object.Root(), "X");
    SimplifyTerm(slope.Node);
    // Confirms the premise: if the simplified derivative already fitted the eight registers, the
    // checks below would pass without any rearrangement.
    EXPECT_GT(RegistersNeeded(*slope.Node), kX87Registers);
    const TDerivedStructure arranged = Derived(System(deep, "X + W"), kLinear);
    ASSERT_EQ(arranged.Refusal, "");
    TFormulaCells cells;
    // Index 1 is theta. The formula has no V, so no noise term is added: at m = 0.7 the value is
    // 64 * 0.7^14 * 0.3, about 0.130.
    for (double m : {0.7, -1.1})
        ExpectClose(cells.Value(arranged, 1, m, 0.3), 64 * std::pow(m, 14) * 0.3, arranged.Formulas[1]);
    // Powers of powers cannot be turned round: refused before any run, by name and method.
    const TDerivedStructure refused = Derived(System("X^(X^(X^(X^(X^X))))", "X + W"), kLinear);
    EXPECT_EQ(Cp1251ToUtf8(refused.Refusal),
              "Выведенная формула theta(z, P) (метод «Линеаризация») требует 9 регистров сопроцессора, а их 8; "
              "упростите уравнения системы.");
    // A refusal empties all five formulas, including tau, which comes before the refused theta.
    for (const std::string& formula : refused.Formulas) EXPECT_EQ(formula, "");
}

TEST(StructureDerivation, RefusalsNameWhatAndWhere) {
    const struct {
        TStudyInput Study;
        const char* Constant;  // a constant of this name, or none
        TDerivation Method;
        // The last two cases differ in this flag alone: the same formula of 13131 characters is
        // refused under the limit of 2047 and accepted without it.
        bool LimitLength;
        const char* Refusal;
    } cases[] = {
        {InitialStudy(), "p", kUnscented, true,
         "Постоянная p названа так же, как аргумент структурных функций (z, P, s, Q): выведенные формулы читали бы "
         "её вместо аргумента. Переименуйте постоянную."},
        {InitialStudy(), "S", kLinear, true, nullptr},  // any case
        {System("0.2*X*", "X"), nullptr, kLinear, true,
         "Структурные функции не выведены: ошибка в формуле a(X, V): Синтаксическая ошибка (7)."},
        {System("X", "+X"), nullptr, kLinear, true,
         "Структурные функции не выведены: ошибка в формуле b(X, W): Синтаксическая ошибка."},
        {System("X + ln(V)", "X + W"), nullptr, kLinear, true,
         "Выведенная формула tau(z, P) (метод «Линеаризация») не получена: Деление на ноль."},
        {System("X*V*V*sin(X*V)", "X + W"), nullptr, Hermite(10), true,
         "Выведенная формула tau(z, P) (метод «Гаусс — Эрмит, M = 10») длиннее 2047 символов (13131): файл "
         "исследования её не сохранит. Возьмите меньшее M."},
        {System("X*V*V*sin(X*V)", "X + W"), nullptr, Hermite(10), false, ""},  // nothing to save: no limit
    };
    for (const auto& c : cases) {
        TSSList constants;
        // The clash is one of names, compared without regard to case: p hides P and S hides s. The
        // value plays no part.
        if (c.Constant) constants.Add(new TScalar(c.Constant, 1));
        const TDerivedStructure derived = DeriveStructure(c.Study, constants, c.Method, c.LimitLength);
        // A null Refusal accepts any text as long as there is one; an empty string demands
        // success, and the formulas are then not checked for emptiness.
        if (c.Refusal) {
            EXPECT_EQ(Cp1251ToUtf8(derived.Refusal), c.Refusal);
        } else {
            EXPECT_NE(derived.Refusal, "");
        }
        if (!derived.Refusal.empty())
            for (const std::string& formula : derived.Formulas) EXPECT_EQ(formula, "");
    }
}

TEST(StructureDerivation, MethodNamesAreTheCommandLines) {
    // Names are matched with their case, and a bare gauss-hermite means five nodes. A count must
    // lie between 2 and 10 and be written plainly: a leading zero, a sign, trailing characters or
    // a number too large for an int give no derivation.
    const struct {
        const char* Name;
        std::optional<TDerivation> Derivation;
    } cases[] = {
        {"linear", kLinear},
        {"unscented", kUnscented},
        {"gauss-hermite", Hermite(5)},
        {"gauss-hermite:2", Hermite(2)},
        {"gauss-hermite:10", Hermite(10)},
        {"gauss-hermite:1", std::nullopt},
        {"gauss-hermite:11", std::nullopt},
        {"gauss-hermite:05", std::nullopt},
        {"gauss-hermite:", std::nullopt},
        {"gauss-hermite:3x", std::nullopt},
        {"Linear", std::nullopt},
        {"", std::nullopt},
        {"gauss-hermite:-3", std::nullopt},
        {"gauss-hermite:99999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<TDerivation> got = DerivationFromName(c.Name);
        ASSERT_EQ(got.has_value(), c.Derivation.has_value()) << c.Name;
        if (got) {
            EXPECT_EQ(got->Method, c.Derivation->Method) << c.Name;
            // The node count has a meaning for Gauss–Hermite alone, so it is not compared for the
            // other methods.
            if (got->Method == dmGaussHermite) EXPECT_EQ(got->Nodes, c.Derivation->Nodes) << c.Name;
        }
    }
}

}  // namespace

namespace {

// Each example's system written here in C++, with its derivatives by hand.
struct TExampleSystem {
    const char* File;
    // A is the object function, AX and AV its derivatives by the state and by the noise; k is the
    // step number.
    std::function<double(double x, double v, double k)> A, AX, AV;
    // The same three for the measurement, with the noise w.
    std::function<double(double x, double w, double k)> B, BX, BW;
};

// Each entry repeats the equations of the example file it names, so a change to an example's
// system has to be made here as well.
const TExampleSystem kExampleSystems[] = {
    {"initial.sfd", [](double x, double v, double) { return 0.2 * x * x + 0.8 * v; },
     [](double x, double, double) { return 0.4 * x; }, [](double, double, double) { return 0.8; },
     [](double x, double w, double) { return x + 0.25 * w; }, [](double, double, double) { return 1.0; },
     [](double, double, double) { return 0.25; }},
    {"linear-gaussian.sfd", [](double x, double v, double) { return 0.9 * x + 0.5 * v; },
     [](double, double, double) { return 0.9; }, [](double, double, double) { return 0.5; },
     [](double x, double w, double) { return x + 0.5 * w; }, [](double, double, double) { return 1.0; },
     [](double, double, double) { return 0.5; }},
    {"nonlinear-sine.sfd", [](double x, double v, double) { return 2 * std::sin(x) + 0.5 * v; },
     [](double x, double, double) { return 2 * std::cos(x); }, [](double, double, double) { return 0.5; },
     [](double x, double w, double) { return x + 0.3 * w; }, [](double, double, double) { return 1.0; },
     [](double, double, double) { return 0.3; }},
    {"growth-model.sfd",
     [](double x, double v, double k) {
         // The step number enters through the cosine term alone, so it drops out of the derivative
         // by x, which at x = 0 is 0.5 + 25 = 25.5.
         return 0.5 * x + 25 * x / (1 + x * x) + 8 * std::cos(1.2 * k) + 3.1622776601683795 * v;
     },
     [](double x, double, double) { return 0.5 + 25 * (1 - x * x) / ((1 + x * x) * (1 + x * x)); },
     [](double, double, double) { return 3.1622776601683795; },
     [](double x, double w, double) { return x * x / 20 + w; }, [](double x, double, double) { return x / 10; },
     [](double, double, double) { return 1.0; }},
    {"time-varying-linear.sfd",
     [](double x, double v, double k) { return (0.8 + 0.3 * std::sin(0.4 * k)) * x + 0.5 * v; },
     [](double, double, double k) { return 0.8 + 0.3 * std::sin(0.4 * k); }, [](double, double, double) { return 0.5; },
     [](double x, double w, double) { return x + 0.5 * w; }, [](double, double, double) { return 1.0; },
     [](double, double, double) { return 0.5; }},
};

struct TGaussianMoments {
    // Gain is not yet the filter's gain: multiplied by the prior variance it gives the covariance
    // of state and function, which is then divided by Variance.
    double Mean, Variance, Gain;  // Gain: Cov(x, f) / var
};

using TPointRule = std::vector<std::array<double, 3>>;  // xi, noise, weight

// The sigma points, and Gauss–Hermite with M = 5 from the published table.
const TPointRule kSigmaPoints = {{0, 0, 1.0 / 3},
                                 {std::sqrt(3.0), 0, 1.0 / 6},
                                 {-std::sqrt(3.0), 0, 1.0 / 6},
                                 {0, std::sqrt(3.0), 1.0 / 6},
                                 {0, -std::sqrt(3.0), 1.0 / 6}};
TPointRule HermiteFivePoints() {
    // Nodes are in standard deviations of a unit Gaussian, and the weights sum to one, so neither
    // needs scaling before use.
    const double nodes[] = {-2.8569700138728056, -1.3556261799742659, 0, 1.3556261799742659, 2.8569700138728056};
    const double weights[] = {0.011257411327720689, 0.22207592200561266, 0.53333333333333333, 0.22207592200561266,
                              0.011257411327720689};
    // State and noise are independent, so the plane rule is the product of two line rules: 25
    // points whose weights are products.
    TPointRule rule;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) rule.push_back({nodes[i], nodes[j], weights[i] * weights[j]});
    return rule;
}

// Computes the weighted mean first and then the moments about it. The variance v must be positive,
// because the covariance is divided by it. For f = x the deviation is xi * sqrt(v), so Variance
// comes out as v and Gain as 1.
TGaussianMoments PointMoments(const std::function<double(double, double, double)>& f, double m, double v, double k,
                              const TPointRule& rule) {
    TGaussianMoments moments{0, 0, 0};
    for (const auto& [xi, noise, weight] : rule) moments.Mean += weight * f(m + xi * std::sqrt(v), noise, k);
    for (const auto& [xi, noise, weight] : rule) {
        const double d = f(m + xi * std::sqrt(v), noise, k) - moments.Mean;
        moments.Variance += weight * d * d;
        moments.Gain += weight * xi * std::sqrt(v) * d / v;
    }
    return moments;
}

// The AOF of the engine with these moments, on the run's measurements from its
// prior. Two algebraically equal forms of a variance round differently, and
// the growth model's recursion amplifies that to about 1e-10 within 25 steps.
void ExpectTheIndependentFilter(const TModellingResults& results, const TExampleSystem& system,
                                TDerivationMethod method, const std::string& what) {
    const auto moments = [&](bool prediction, double m, double v, double k) -> TGaussianMoments {
        const auto& f = prediction ? system.A : system.B;
        if (method == dmUnscented) return PointMoments(f, m, v, k, kSigmaPoints);
        if (method == dmGaussHermite) return PointMoments(f, m, v, k, HermiteFivePoints());
        // What remains is the linear method: slopes and value are taken at zero noise, and the
        // variance is slope^2 * v plus the squared noise coefficient, whose own variance is one.
        const double slope = (prediction ? system.AX : system.BX)(m, 0, k);
        const double noise = (prediction ? system.AV : system.BW)(m, 0, k);
        return {f(m, 0, k), slope * slope * v + noise * noise, slope};
    };
    const TMatrix& y = *results.FMeasurements;
    const TMatrix& aof = *results.FResultAOF.Estimates;
    for (int i = 0; i < y.Cols(); ++i) {
        double s = results.FStateMean->GetElement(0), q = results.FStateVariance->GetElement(0);
        for (int k = 0; k < y.Rows(); ++k) {
            // The measurement of step k is used before the prediction, and both take the same k;
            // the prediction then yields the prior of step k + 1.
            const TGaussianMoments correction = moments(false, s, q, k);
            const double gain = correction.Gain * q / correction.Variance;
            const double z = s + gain * (y.GetElement(k, i) - correction.Mean);
            // Subtracts the squared covariance over the measurement's variance. For the linear
            // Gaussian example with q = 1, Variance is 1.25, the gain 0.8 and p = 0.2. Where the
            // slope is zero, as for x^2 / 20 at s = 0 in the linear method, the measurement
            // changes nothing.
            const double p = q - correction.Gain * gain * q;
            // A fatal failure leaves this function at the first mismatch, but the calling loop
            // goes on to the next method and system.
            ASSERT_NEAR(aof.GetElement(k, i), z, 1e-8 * std::max(1.0, std::fabs(z)))
                << what << " at " << k << ", " << i;
            const TGaussianMoments prediction = moments(true, z, p, k);
            s = prediction.Mean;
            q = prediction.Variance;
        }
    }
}

TEST(StructureDerivation, TheAofWithTheDerivedFunctionsIsTheIndependentExtendedUnscentedOrGaussHermiteFilter) {
    for (const TExampleSystem& system : kExampleSystems)
        for (TDerivationMethod method : {dmLinear, dmUnscented, dmGaussHermite}) {
            TStudyInput study;
            TSSList constants;
            ASSERT_TRUE(LoadStudy(fs::path(TIRLAN_EXAMPLES_DIR) / system.File, study, constants)) << system.File;
            // Only the method is given, so the default node count applies. It has to be five,
            // because the expected moments come from the five-point table.
            const TDerivedStructure derived = DeriveStructure(study, constants, {method}, true);
            ASSERT_EQ(derived.Refusal, "");
            for (int f = 0; f < 5; ++f) study.Formulas[fiTau + f] = derived.Formulas[f];
            // Capped because rounding differences grow along the recursion and must stay within
            // the 1e-8 tolerance. A shorter example keeps its own length.
            study.Steps = std::min(study.Steps, 25);
            study.Iterations = 200;
            TModellingResults results;
            ASSERT_FALSE(RunModelling(study, constants, results)) << system.File;
            ExpectTheIndependentFilter(results, system, method,
                                       std::string(system.File) + " by " + std::to_string(method));
        }
}

}  // namespace
