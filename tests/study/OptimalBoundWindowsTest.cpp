// The bound's per-realization windows: checked against a dense-grid Bayes
// filter written here on the growth model, whose posteriors have small modes
// far from the main one; a realization that does not fit is named with its
// step; the budget counts the formulas' time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "app/study/ModellingRun.h"
#include "app/study/OptimalBound.h"
#include "SystemStudy.h"
#include "platform/Cp1251.h"

namespace {

// x(k+1) = f(x) + G·V, y = h(x) + R·W, x(0) ~ N(0, 1), on every point of
// [-Reach, Reach] at Spacing: every pair of points summed with std::exp.
struct TDenseGrid {
    std::function<double(double)> F, H;
    double G, R;
    double Reach = 50.0, Spacing = 0.05;

    // The posterior means of one realization, and at each step the posterior
    // mass on the other side of 0 from the mean.
    void Run(const TMatrix& measurements, int column, std::vector<double>& means, std::vector<double>& across) const {
        const int points = static_cast<int>(std::lround(2 * Reach / Spacing)) + 1;
        std::vector<double> x(points), fx(points), density(points), predictive(points);
        for (int i = 0; i < points; ++i) {
            x[i] = -Reach + i * Spacing;
            fx[i] = F(x[i]);
            density[i] = std::exp(-0.5 * x[i] * x[i]);
        }
        means.clear();
        across.clear();
        for (int k = 0; k < measurements.Rows(); ++k) {
            if (k > 0) {
                const double peak = *std::max_element(density.begin(), density.end());
                std::fill(predictive.begin(), predictive.end(), 0.0);
                for (int j = 0; j < points; ++j) {
                    if (density[j] < 1e-35 * peak) continue;
                    for (int i = 0; i < points; ++i) {
                        const double z = (x[i] - fx[j]) / G;
                        if (z * z < 200) predictive[i] += density[j] * std::exp(-0.5 * z * z);
                    }
                }
                density = predictive;
            }
            const double y = measurements.GetElement(k, column);
            double total = 0.0, mean = 0.0, largest = -1e300;
            std::vector<double> log(points);
            for (int i = 0; i < points; ++i) {
                const double z = (y - H(x[i])) / R;
                log[i] = -0.5 * z * z;
                largest = std::max(largest, log[i]);
            }
            for (int i = 0; i < points; ++i) {
                density[i] *= std::exp(log[i] - largest);
                total += density[i];
                mean += density[i] * x[i];
            }
            mean /= total;
            double other = 0.0;
            for (int i = 0; i < points; ++i)
                if (x[i] * mean < 0) other += density[i];
            for (double& value : density) value /= total;
            means.push_back(mean);
            across.push_back(other / total);
        }
    }
};

// The growth model with a constant drive, whose measurement x²/20 cannot tell
// the sign of x: a posterior often keeps a small mode at the mirror point.
TStudyInput GrowthStudy(int steps, int iterations, uint32_t seed) {
    TStudyInput input =
        SystemStudy("0.5 * X + 25 * X / (1 + X * X) + 1 + 3.1622776601683795 * V", "X * X / 20 + W", steps, iterations);
    input.Formulas[fiTau] = "0.5 * z + 25 * z / (1 + z * z) + 1";
    input.Formulas[fiTheta] = "P + 10";
    input.Seed = seed;
    return input;
}

// The bound on a run of the study, its realizations in results.
TOptimalBound BoundOfRun(const TStudyInput& input, TModellingResults& results, const TOptimalOptions& options = {}) {
    const TSSList constants;
    if (RunModelling(input, constants, results)) ADD_FAILURE() << "the run failed";
    return ComputeOptimalBound(input, constants, *results.FStates, *results.FMeasurements, options);
}

const TDenseGrid kGrowthGrid{[](double x) { return 0.5 * x + 25 * x / (1 + x * x) + 1; },
                             [](double x) { return x * x / 20; }, 3.1622776601683795, 1.0};

// The posterior means agree with the dense grid, small mirror modes included,
// and so does I(k) over the realizations. On this sample a window once sought
// around the predictive's mean and deviation alone lost a mirror mode, and
// I(k) moved by 4e-4.
TEST(OptimalBoundWindows, SmallSeparatedModesAreKept) {
    const TStudyInput input = GrowthStudy(50, 10, 28);
    TModellingResults results;
    const TOptimalBound bound = BoundOfRun(input, results);
    ASSERT_TRUE(bound.Available()) << Cp1251ToUtf8(bound.Unavailable);
    EXPECT_LE(bound.EndMass, 1e-9);
    const TMatrix& states = *results.FStates;
    const int realizations = 10;
    double smallMirror = 0.0;  // the largest mirror mode below 1e-3, far from 0
    std::vector<double> boundSquares(input.Steps), denseSquares(input.Steps);
    for (int i = 0; i < realizations; ++i) {
        std::vector<double> means, across;
        kGrowthGrid.Run(*results.FMeasurements, i, means, across);
        for (int k = 0; k < input.Steps; ++k) {
            const double estimate = bound.Result.Estimates->GetElement(k, i);
            // Relative to the posterior's own scale: a mean near 0 between two
            // modes is a difference of large parts.
            const double scale = 1 + std::fabs(means[k]) + std::sqrt(bound.OwnVariance(k, i));
            EXPECT_NEAR(estimate, means[k], 1e-9 * scale) << "realization " << i << " step " << k;
            if (across[k] < 1e-3 && std::fabs(means[k]) > 8) smallMirror = std::max(smallMirror, across[k]);
            boundSquares[k] += std::pow(states.GetElement(k, i) - estimate, 2);
            denseSquares[k] += std::pow(states.GetElement(k, i) - means[k], 2);
        }
    }
    // The case the windows once missed: a small mirror mode far from the main one.
    EXPECT_GT(smallMirror, 1e-5);
    for (int k = 0; k < input.Steps; ++k)
        EXPECT_NEAR(boundSquares[k], denseSquares[k], 1e-9 * denseSquares[k]) << "step " << k;
}

// Whether the bound is available does not depend on the other realizations:
// this sample of 10 was once refused as a whole because one posterior asked
// for a window the common table could not give.
TEST(OptimalBoundWindows, ASampleOnceRefusedIsAvailable) {
    TModellingResults results;
    const TOptimalBound bound = BoundOfRun(GrowthStudy(50, 10, 19), results);
    ASSERT_TRUE(bound.Available()) << Cp1251ToUtf8(bound.Unavailable);
    EXPECT_LE(bound.EndMass, 1e-9);
    EXPECT_LE(bound.Refinement, 1e-8);
}

// A posterior that cannot be carried is named by its realization (from 1)
// and step (from 0); the other realizations do not change the verdict.
TEST(OptimalBoundWindows, ARealizationThatDoesNotFitIsNamedWithItsStep) {
    const TStudyInput input = SystemStudy("0.9 * X + 0.5 * V", "X + 0.5 * W", 10, 20);
    TSSList constants;
    TModellingResults results;
    ASSERT_FALSE(RunModelling(input, constants, results));
    // A measurement the system cannot give, in realization 3 at step 5 and in
    // realization 12 at step 2.
    TMatrix& measurements = *results.FMeasurements;
    measurements.SetElement(5, 2, 1e9);
    measurements.SetElement(2, 11, 1e9);
    for (int threads : {1, 4}) {
        const TOptimalBound bound =
            ComputeOptimalBound(input, constants, *results.FStates, measurements, {threads, nullptr});
        EXPECT_EQ(Cp1251ToUtf8(bound.Unavailable),
                  "Оптимальный фильтр недоступен: апостериорная плотность реализации 3 на шаге 5 не представима на "
                  "сетке.")
            << threads;
    }
}

// Each call of a(X, V) takes a million multiplications: the budget, set small
// here, counts their time and ends the bound with its message.
TEST(OptimalBoundWindows, TheBudgetCountsTheFormulasTime) {
    TOptimalOptions options;
    options.MaxWork = 1e8;
    TModellingResults results;
    const TOptimalBound bound =
        BoundOfRun(SystemStudy("0.9 * X + 0.5 * V * (1 + 0 * X)^1000000", "X + 0.5 * W", 2, 10), results, options);
    EXPECT_EQ(Cp1251ToUtf8(bound.Unavailable),
              "Оптимальный фильтр недоступен: расчёт на нужной сетке занял бы слишком много времени.");
}

}  // namespace
