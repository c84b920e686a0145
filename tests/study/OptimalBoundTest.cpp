#include "app/study/OptimalBound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "app/study/ModellingRun.h"
#include "LinearKalman.h"
#include "SystemStudy.h"
#include "platform/Cp1251.h"

namespace {

TStudyInput LinearStudy(int steps, int iterations) {
    TStudyInput input = SystemStudy("0.9 * X + 0.5 * V", "X + 0.5 * W", steps, iterations);
    input.Formulas[fiTau] = "0.9 * z";
    input.Formulas[fiTheta] = "0.81 * P + 0.25";
    input.Formulas[fiH] = "s";
    input.Formulas[fiF] = "Q + 0.25";
    input.Formulas[fiG] = "1";
    return input;
}

TEST(OptimalBound, LinearGaussianIsTheKalmanFilter) {
    // Precise measurements give posteriors 40 times narrower than the first
    // grid tried: collapsed onto a point there, they must not make the grid
    // needlessly fine (it once overran the point limit this way).
    const struct {
        const char* Measure;
        double R;
    } cases[] = {{"X + 0.5 * W", 0.5}, {"X + 0.01 * W", 0.01}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Measure);
        TStudyInput input = LinearStudy(30, 3000);
        input.Formulas[fiMeasure] = c.Measure;
        TSSList constants;
        TModellingResults results;
        ASSERT_FALSE(RunModelling(input, constants, results));
        const TOptimalBound bound = ComputeOptimalBound(input, constants, *results.FStates, *results.FMeasurements);
        ASSERT_TRUE(bound.Available()) << Cp1251ToUtf8(bound.Unavailable);
        TKalman kalman{0.0, 1.0, c.R, {}};
        std::vector<double> estimates;
        double worst = 0.0, worstVariance = 0.0;
        for (int i = 0; i < input.Iterations; ++i) {
            kalman.Run(*results.FMeasurements, i, estimates);
            for (int k = 0; k < input.Steps; ++k) {
                worst = std::max(worst, std::fabs(bound.Result.Estimates->GetElement(k, i) - estimates[k]));
                worstVariance = std::max(worstVariance,
                                         std::fabs(bound.OwnVariance(k, i) - kalman.Variance[k]) / kalman.Variance[k]);
            }
        }
        EXPECT_LE(worst, 1e-9);
        EXPECT_LE(worstVariance, 1e-9);
        // The sample variance of the error has a standard error of P·sqrt(2 / (R - 1)).
        for (int k = 0; k < input.Steps; ++k) {
            const double p = kalman.Variance[k];
            EXPECT_NEAR(bound.Result.ErrorVariance->GetElement(k), p, 4 * p * std::sqrt(2.0 / (input.Iterations - 1)))
                << "step " << k;
        }
        EXPECT_LE(bound.Refinement, 1e-8);
        EXPECT_LE(bound.EndMass, 1e-12);
        EXPECT_LT(bound.GridLow, bound.GridHigh);
        EXPECT_GT(bound.GridPoints, 10);
    }
}

// I(k) of the bound stays under each filter's within three paired standard
// errors, and a refined grid changes it at the level of rounding.
TEST(OptimalBound, LiesUnderTheFiveFiltersOnSmoothStudies) {
    // clang-format off
    const TStudyInput studies[] = {
        LinearStudy(20, 2000),
        SystemStudy("0.2 * X * X + 0.8 * V", "X + 0.25 * W", 9, 2000),  // the initial study
        SystemStudy("0.8 * X + cos(X) + 0.4 * V", "X * X * X / 10 + 0.5 * W", 20, 2000),
        SystemStudy("0.9 * X + 0.3 * (1 + 0.5 * sin(X)) * V", "X + 0.5 * W", 15, 2000),  // multiplicative noise
    };
    // clang-format on
    for (const TStudyInput& input : studies) {
        SCOPED_TRACE(input.Formulas[fiObject] + " / " + input.Formulas[fiMeasure]);
        TSSList constants;
        TModellingResults results;
        ASSERT_FALSE(RunModelling(input, constants, results));
        const TOptimalBound bound = ComputeOptimalBound(input, constants, *results.FStates, *results.FMeasurements);
        ASSERT_TRUE(bound.Available()) << Cp1251ToUtf8(bound.Unavailable);
        EXPECT_LE(bound.Refinement, 1e-8);
        const TMatrix& states = *results.FStates;
        const int r = input.Iterations;
        for (int f = 0; f < kFilterCount; ++f)
            for (int k = 0; k < input.Steps; ++k) {
                double sum = 0.0, square = 0.0;
                for (int i = 0; i < r; ++i) {
                    const double opt = states.GetElement(k, i) - bound.Result.Estimates->GetElement(k, i);
                    const double other = states.GetElement(k, i) - results.Filter(f).Estimates->GetElement(k, i);
                    const double d = opt * opt - other * other;
                    sum += d;
                    square += d * d;
                }
                const double mean = sum / r;
                const double error = std::sqrt((square / r - mean * mean) / (r - 1));
                EXPECT_LE(mean, 3 * error + 1e-12) << FilterName(f) << " step " << k;
            }
    }
}

// A kink in f (|X|) makes the sums converge only as the square of the spacing:
// a refinement that fails must be mended by finer windows, not by a finer table
// that the windows skip over (that once halved the table to no effect and gave up).
TOptimalBound KinkStudyBound(const TOptimalOptions& options = {}) {
    const TStudyInput input = SystemStudy("0.6 * X + 0.3 * abs(X) + 0.5 * V", "X + 0.5 * W", 10, 300);
    TSSList constants;
    TModellingResults results;
    if (RunModelling(input, constants, results)) ADD_FAILURE() << "the run failed";
    return ComputeOptimalBound(input, constants, *results.FStates, *results.FMeasurements, options);
}

TEST(OptimalBound, AFailedRefinementMakesTheWindowsFiner) {
    const TOptimalBound bound = KinkStudyBound();
    ASSERT_TRUE(bound.Available()) << Cp1251ToUtf8(bound.Unavailable);
    EXPECT_LE(bound.Refinement, 1e-4);
}

// The budget of work holds for all passes together: each pass of this study
// fits in it (the largest takes about 4e7 multiply-adds), the sum of the
// passes (about 1e8) does not. A budget per pass once let a heavy-tailed
// system run for minutes before it was not available.
TEST(OptimalBound, TheWorkBudgetHoldsForAllPassesTogether) {
    TOptimalOptions options;
    options.MaxWork = 6e7;
    EXPECT_EQ(Cp1251ToUtf8(KinkStudyBound(options).Unavailable),
              "Оптимальный фильтр недоступен: расчёт на нужной сетке занял бы слишком много времени.");
}

// A sample made by hand: the bound's verdict on these comes from the formulas
// and the states' range, not from the five filters.
void FillSample(TMatrix& states, TMatrix& measurements, double growth) {
    for (int k = 0; k < states.Rows(); ++k)
        for (int i = 0; i < states.Cols(); ++i) {
            const double x = std::pow(growth, k) * std::sin(1.0 + i + 3.0 * k);
            states.SetElement(k, i, x);
            measurements.SetElement(k, i, x + 0.1 * std::cos(2.0 * i + k));
        }
}

TEST(OptimalBound, NotAvailableSaysWhichFormulaAndWhy) {
    struct TCase {
        const char* A;
        const char* B;
        int Steps;
        double Growth;
        const char* Message;
    } cases[] = {
        {"X * V * V", "X + 0.5 * W", 8, 1.0, "a(X, V) не аффинна по V при X = "},
        {"0.9 * X + 0.5 * V", "sin(W)", 8, 1.0, "b(X, W) не аффинна по W при X = "},
        {"0.9 * X + 0 * V", "X + 0.5 * W", 8, 1.0, "коэффициент при V в a(X, V) обращается в ноль при X = "},
        {"0.9 * X + 0.5 * V", "X + 0 * W", 8, 1.0, "коэффициент при W в b(X, W) обращается в ноль при X = "},
        // Fine on the states, too large on the grid's margin.
        {"0.9 * X + 0.5 * V", "X + 0.5 * W + exp(100 * X - 690)", 8, 1.0,
         "вещественное переполнение при вычислении b(X, W) при X = "},
        {"0.9 * X + 0.5 * V + 1 / (X - X)", "X + 0.5 * W", 8, 1.0, "деление на ноль при вычислении a(X, V) при X = "},
        // Explosive: measurements that 3·X + V cannot give leave no posterior.
        {"3 * X + V", "X + 0.5 * W", 100, 3.0,
         "апостериорная плотность реализации 1 на шаге 4 не представима на сетке."},
        // Lost below the rounding of f(x) near 1e300, the noise coefficient is 0.
        {"exp(690) * X + 0.5 * V", "X + 0.5 * W", 8, 1.0, "коэффициент при V в a(X, V) обращается в ноль при X = "},
        // A kernel 1e-304 wide: its variance underflows to 0 and the window search divides by it.
        {"exp(-700) * V", "X + 0.5 * W", 8, 1.0, "деление на ноль в вычислениях оптимального фильтра."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.A + std::string(" / ") + c.B);
        const TStudyInput input = SystemStudy(c.A, c.B, c.Steps, 50);
        TSSList constants;
        TMatrix states(c.Steps, 50, std::string()), measurements(c.Steps, 50, std::string());
        FillSample(states, measurements, c.Growth);
        const TOptimalBound bound = ComputeOptimalBound(input, constants, states, measurements);
        ASSERT_FALSE(bound.Available());
        const std::string message = Cp1251ToUtf8(bound.Unavailable);
        EXPECT_EQ(message.rfind("Оптимальный фильтр недоступен: ", 0), 0u) << message;
        EXPECT_NE(message.find(c.Message), std::string::npos) << message;
        EXPECT_EQ(bound.Result.Estimates, nullptr);
    }
}

// The bound's own fault, met by every chunk at once, is the same message for
// every thread count; a stop request ends it as not available.
TEST(OptimalBound, FaultsAndStopsAreTheBoundsForEveryThreadCount) {
    const TStudyInput input = SystemStudy("exp(-700) * V", "X + 0.5 * W", 8, 300);
    TSSList constants;
    TMatrix states(8, 300, std::string()), measurements(8, 300, std::string());
    FillSample(states, measurements, 1.0);
    const std::atomic<bool> stop{true};
    for (int threads : {1, 2, 5, 16}) {
        const TOptimalBound faulty = ComputeOptimalBound(input, constants, states, measurements, {threads, nullptr});
        EXPECT_EQ(Cp1251ToUtf8(faulty.Unavailable),
                  "Оптимальный фильтр недоступен: деление на ноль в вычислениях оптимального фильтра.");
        const TOptimalBound stopped = ComputeOptimalBound(SystemStudy("0.9 * X + 0.5 * V", "X + 0.5 * W", 8, 300),
                                                          constants, states, measurements, {threads, &stop});
        EXPECT_EQ(Cp1251ToUtf8(stopped.Unavailable), "Оптимальный фильтр недоступен: расчёт остановлен.");
    }
}

// The second system's powers move their exponents through a cell: each
// thread's formulas have one of their own.
TEST(OptimalBound, SameDoublesForEveryThreadCount) {
    for (const auto& [a, b] :
         {std::pair{"0.8 * X + cos(X) + 0.4 * V", "X * X * X / 10 + 0.5 * W"},
          std::pair{"0.8 * X + 0.5 * X ^ 2 / (1 + X ^ 2) + 0.4 * V", "X + X ^ 3 / (10 + X ^ 2) + 0.5 * W"}}) {
        SCOPED_TRACE(a);
        const TStudyInput input = SystemStudy(a, b, 12, 500);
        TSSList constants;
        TModellingResults results;
        ASSERT_FALSE(RunModelling(input, constants, results));
        const TOptimalBound serial =
            ComputeOptimalBound(input, constants, *results.FStates, *results.FMeasurements, {1, nullptr});
        ASSERT_TRUE(serial.Available()) << Cp1251ToUtf8(serial.Unavailable);
        for (int threads : {2, 3, 7, 16}) {
            const TOptimalBound parallel =
                ComputeOptimalBound(input, constants, *results.FStates, *results.FMeasurements, {threads, nullptr});
            ASSERT_TRUE(parallel.Available());
            const TMatrix& x = *serial.Result.Estimates;
            const TMatrix& y = *parallel.Result.Estimates;
            EXPECT_EQ(std::memcmp(x.Data(), y.Data(), sizeof(double) * x.Rows() * x.Cols()), 0) << threads;
            EXPECT_EQ(serial.Refinement, parallel.Refinement);
            EXPECT_EQ(serial.EndMass, parallel.EndMass);
        }
    }
}

}  // namespace
