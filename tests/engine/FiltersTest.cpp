#include "engine/Filters.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "EngineFormulas.h"
#include "engine/Random.h"
#include "engine/Simulation.h"
#include "engine/Statistics.h"
#include "platform/Exceptions.h"
#include "platform/FloatingPoint.h"

namespace {

using namespace formulas;

struct TSimulated {
    std::unique_ptr<TMatrix> States, Measurements;
};

TSimulated Simulate(int n, int r, TCompiledFunction a, TCompiledFunction b) {
    TSimulated sim{std::make_unique<TMatrix>(n, r, ""), std::make_unique<TMatrix>(n, r, "")};
    // Restarting the generator makes the draws depend on the arguments alone, so a test gets the
    // same realizations whichever tests ran before it.
    RandomState = 0;
    SimulateSystem(StdGaussRandom, a, StdGaussRandom, b, StdGaussRandom, *sim.States, *sim.Measurements);
    return sim;
}

// The structural functions: tau, theta, h, F, G.
struct TStructure {
    // All five have the same type and RunFilter passes them on by position, so the compiler would
    // not notice two of them swapped in a brace list.
    TCompiledFunction Tau, Theta, H, F, G;
};
const TStructure kInitial{InitialTau, InitialTheta, InitialH, InitialF, One};

using TStructuralFilter = void (*)(const TMatrix&, const TMatrix&, TCompiledFunction, TCompiledFunction,
                                   TCompiledFunction, TCompiledFunction, TCompiledFunction, TMatrix&, const TFitLog&);

std::unique_ptr<TMatrix> RunFilter(TStructuralFilter filter, const TSimulated& sim, const TStructure& f) {
    auto estimates = std::make_unique<TMatrix>(sim.States->Rows(), sim.States->Cols(), "");
    // A default TFitLog neither records nor replays: the filter fits its lines on these very
    // realizations.
    filter(*sim.States, *sim.Measurements, f.Tau, f.Theta, f.H, f.F, f.G, *estimates, TFitLog());
    return estimates;
}

std::unique_ptr<TMatrix> RunDuof(const TSimulated& sim, TCompiledFunction a, TCompiledFunction b) {
    auto estimates = std::make_unique<TMatrix>(sim.States->Rows(), sim.States->Cols(), "");
    RunDUOF(*sim.States, *sim.Measurements, a, b, *estimates);
    return estimates;
}

// --- The order of the formula calls -------------------------------------------------

std::string gCalls;
// clang-format off
long double LogTau() { gCalls += 't'; return InitialTau(); }
// Capital T, because the lower-case letter already stands for tau.
long double LogTheta() { gCalls += 'T'; return InitialTheta(); }
long double LogH() { gCalls += 'h'; return InitialH(); }
long double LogF() { gCalls += 'F'; return InitialF(); }
long double LogG() { gCalls += 'G'; return One(); }
long double LogA() { gCalls += 'a'; return InitialA(); }
long double LogB() { gCalls += 'b'; return InitialB(); }
// clang-format on
const TStructure kLogged{LogTau, LogTheta, LogH, LogF, LogG};

std::string Times(int n, const std::string& s) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

struct TCallOrderCase {
    const char* Name;
    std::function<void(const TSimulated&)> Run;
    std::string Expected;  // for N = 2, R = 3
};

class FilterCallOrder : public testing::TestWithParam<TCallOrderCase> {};

TEST_P(FilterCallOrder, MatchesTheAlgorithm) {
    const TSimulated sim = Simulate(2, 3, InitialA, InitialB);
    // Emptied after the simulation and before the run, so that the string holds this filter's
    // calls and nothing left over from the previous case.
    gCalls.clear();
    GetParam().Run(sim);
    EXPECT_EQ(gCalls, GetParam().Expected);
}

const std::string kStepCorrection = Times(3, "hGF");
INSTANTIATE_TEST_SUITE_P(
    Filters, FilterCallOrder,
    testing::Values(
        // Step after step, each realization on its own; tau and theta after the
        // last step too. G once: its second use has the same cells.
        TCallOrderCase{"AOF", [](const TSimulated& s) { RunFilter(RunAOF, s, kLogged); }, Times(6, "GFhtT")},
        // In step; the prediction is fitted (theta called) only before the last
        // step. G and F of the correction serve the variance too.
        TCallOrderCase{"MAOF", [](const TSimulated& s) { RunFilter(RunMAOF, s, kLogged); },
                       kStepCorrection + "ttt" + "TTT" + kStepCorrection + "ttt"},
        TCallOrderCase{"DUOF", [](const TSimulated& s) { RunDuof(s, LogA, LogB); }, "bbbaaabbbaaa"},
        TCallOrderCase{"FOS", [](const TSimulated& s) { RunFilter(RunFOS, s, kLogged); },
                       kStepCorrection + Times(3, "tT") + kStepCorrection + Times(3, "tT")},
        TCallOrderCase{"MFOS", [](const TSimulated& s) { RunFilter(RunMFOS, s, kLogged); },
                       kStepCorrection + "ttt" + "TTT" + kStepCorrection + "ttt"}),
    [](const auto& info) { return std::string(info.param.Name); });

// --- Values --------------------------------------------------------------------------

TEST(RunAOF, WithoutGainNeverCorrects) {
    const TSimulated sim = Simulate(3, 50, InitialA, InitialB);
    const auto est = RunFilter(RunAOF, sim, {InitialTau, InitialTheta, InitialH, InitialF, Zero});
    const double m = RowMean(*sim.States, 0), v = RowVariance(*sim.States, 0);
    // With G = 0 the mean and variance of step 0 stay those of the prior, so the prediction is the
    // same number for all realizations. The sum is formed in long double and rounded to double
    // once, since the comparison below is exact.
    const double s1 = static_cast<double>(0.2L * ((long double)m * m + v));
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(est->GetElement(0, i), m);
        EXPECT_EQ(est->GetElement(1, i), s1);
    }
}

TEST(Filters, FirstStepOfTheStructureFiltersEqualsTheAbsolutelyOptimalOnes) {
    const TSimulated sim = Simulate(5, 200, InitialA, InitialB);
    const auto aof = RunFilter(RunAOF, sim, kInitial), fos = RunFilter(RunFOS, sim, kInitial);
    const auto maof = RunFilter(RunMAOF, sim, kInitial), mfos = RunFilter(RunMFOS, sim, kInitial);
    bool partFromStepOne = false;
    for (int i = 0; i < 200; ++i) {
        EXPECT_DOUBLE_EQ(fos->GetElement(0, i), aof->GetElement(0, i));
        EXPECT_DOUBLE_EQ(mfos->GetElement(0, i), maof->GetElement(0, i));
        // One differing realization is enough; it shows that the agreement at step 0 does not come
        // from both filters being the same computation.
        partFromStepOne |= fos->GetElement(1, i) != aof->GetElement(1, i);
    }
    EXPECT_TRUE(partFromStepOne);
}

TEST(Filters, EqualMeasurementsGiveEqualEstimates) {
    TSimulated sim = Simulate(6, 40, InitialA, InitialB);
    for (int k = 0; k < 6; ++k) {
        sim.Measurements->SetElement(k, 7, sim.Measurements->GetElement(k, 3));
        // The two realizations share their measurements but not their states, so an estimate that
        // drew on its own realization's state would differ between columns 3 and 7.
        sim.States->SetElement(k, 7, sim.States->GetElement(k, 3) + 0.5);
    }
    for (TStructuralFilter filter : {RunAOF, RunMAOF}) {
        const auto est = RunFilter(filter, sim, kInitial);
        for (int k = 0; k < 6; ++k) EXPECT_EQ(est->GetElement(k, 7), est->GetElement(k, 3)) << k;
    }
}

// With matching structural functions the AOF of a linear Gaussian system is the
// Kalman filter: D[e](k) follows the Riccati recursion. The fitted filters come
// to the same there.
TEST(Filters, LinearGaussianSystemFollowsTheRiccatiRecursion) {
    const int n = 20, r = 30000;
    const TSimulated sim = Simulate(n, r, LinearA, LinearB);
    const TStructure linear{LinearTau, LinearTheta, LinearH, LinearF, One};
    std::vector<double> riccati(n);
    double q = RowVariance(*sim.States, 0);
    for (int k = 0; k < n; ++k) {
        // Correction, then prediction: q is the variance before the measurement, 0.25 the variance
        // of either noise and 0.81 the squared factor of the state. From q = 1 the error variance
        // is 1 - 1 / 1.25 = 0.2, and the next q is 0.162 + 0.25 = 0.412.
        riccati[k] = q - q * q / (q + 0.25);
        q = 0.81 * riccati[k] + 0.25;
    }
    const std::pair<const char*, std::unique_ptr<TMatrix>> runs[] = {{"AOF", RunFilter(RunAOF, sim, linear)},
                                                                     {"MAOF", RunFilter(RunMAOF, sim, linear)},
                                                                     {"DUOF", RunDuof(sim, LinearA, LinearB)},
                                                                     {"FOS", RunFilter(RunFOS, sim, linear)},
                                                                     {"MFOS", RunFilter(RunMFOS, sim, linear)}};
    for (const auto& [name, est] : runs) {
        TMatrix error(n, r, "");
        for (int k = 0; k < n; ++k)
            for (int i = 0; i < r; ++i) error.SetElement(k, i, sim.States->GetElement(k, i) - est->GetElement(k, i));
        for (int k = 0; k < n; ++k) {
            // The bounds allow for sampling error: a variance from 30000 Gaussian draws scatters
            // by about sqrt(2 / 30000) = 0.008 relative, and a mean by less than 0.5 / sqrt(30000)
            // = 0.003, as riccati[k] stays below 0.25. A smaller r needs wider bounds.
            EXPECT_NEAR(RowVariance(error, k) / riccati[k], 1.0, 0.04) << name << " step " << k;
            EXPECT_NEAR(RowMean(error, k), 0.0, 0.02) << name << " step " << k;
        }
    }
}

// With exact measurements (y = x) every estimate of step 0 is a straight line
// of the state, so the structure filters hand the prediction the state itself
// and a residual variance of 0.
std::vector<std::pair<double, double>> gThetaArguments;
long double RecordTheta() {
    // Notes the arguments in call order and then answers as InitialTheta does, so the filter's
    // course is unchanged.
    gThetaArguments.emplace_back(C().Z, C().P);
    return InitialTheta();
}
long double ExactB() { return C().X; }

TEST(Filters, ExactLineHandsThePredictionTheStateAndNoVariance) {
    const TSimulated sim = Simulate(2, 100, InitialA, ExactB);
    const TStructure recorded{InitialTau, RecordTheta, InitialH, InitialF, One};
    for (TStructuralFilter filter : {RunFOS, RunMFOS}) {
        gThetaArguments.clear();
        RunFilter(filter, sim, recorded);
        // Stops the test before the loop could index past the end. The first 100 entries belong to
        // step 0, in the order of the realizations; FOS adds another 100 after the last step, MFOS
        // does not.
        ASSERT_GE(gThetaArguments.size(), 100u);
        for (int i = 0; i < 100; ++i) {
            EXPECT_NEAR(gThetaArguments[i].first, sim.States->GetElement(0, i), 1e-12) << i;
            EXPECT_NEAR(gThetaArguments[i].second, 0.0, 1e-12) << i;
        }
    }
}

// --- Faults --------------------------------------------------------------------------

template <class Fault>
void ExpectFault(const char* what, const std::function<void()>& run) {
    // The traps turn a floating-point fault into an exception; they must be in force while run()
    // executes, or a division by zero would just yield an infinity or NaN.
    TFloatingPointTraps traps;
    EXPECT_THROW(run(), Fault) << what;
}

TEST(Filters, ZeroVarianceOfAFitIsAFault) {
    const TSimulated sim = Simulate(4, 30, InitialA, InitialB);
    const TStructure noGain{InitialTau, InitialTheta, InitialH, InitialF, Zero};
    const TStructure zeroF{InitialTau, InitialTheta, InitialH, Zero, One};
    // Without gain the AOF runs on, while the fitted corrections have nothing to fit.
    {
        TFloatingPointTraps traps;
        EXPECT_NO_THROW(RunFilter(RunAOF, sim, noGain));
    }
    // All correction terms are 0, so the slope is covariance 0 over variance 0, an invalid
    // operation and not a division by zero.
    ExpectFault<EInvalidOp>("RunMAOF noGain", [&] { RunFilter(RunMAOF, sim, noGain); });
    ExpectFault<EInvalidOp>("RunMFOS noGain", [&] { RunFilter(RunMFOS, sim, noGain); });
    // Here G is 1 and the divisor F is 0; a nonzero number over 0 raises the other fault.
    ExpectFault<EZeroDivide>("RunAOF zeroF", [&] { RunFilter(RunAOF, sim, zeroF); });
    ExpectFault<EZeroDivide>("RunMAOF zeroF", [&] { RunFilter(RunMAOF, sim, zeroF); });
    ExpectFault<EZeroDivide>("RunFOS zeroF", [&] { RunFilter(RunFOS, sim, zeroF); });
    ExpectFault<EZeroDivide>("RunMFOS zeroF", [&] { RunFilter(RunMFOS, sim, zeroF); });
}

// Without gain every FOS estimate of step 0 is the prior mean; with a mean that
// sums exactly, their variance is exactly 0 and the state has nothing to be
// fitted on.
TEST(RunFOS, EstimatesAllAlikeLeaveNothingToFit) {
    TSimulated sim = Simulate(4, 30, InitialA, InitialB);
    // The sum 435 and the mean 435 / 30 = 14.5 are exact in binary, so no rounding leaves a tiny
    // variance that would let the fit go through.
    for (int i = 0; i < 30; ++i) sim.States->SetElement(0, i, i);  // mean 14.5
    ExpectFault<EInvalidOp>("RunFOS noGain", [&] {
        RunFilter(RunFOS, sim, {InitialTau, InitialTheta, InitialH, InitialF, Zero});
    });
}

// The MAOF squares G * Q before it calls F for the variance: a square too large
// for a double ends the filter there, and F is not called again.
int gFCalls = 0;
long double HugeG() { return 1e200L; }
// As large as HugeG, so that G / F is 1 and step 0 gets through its correction; the square, about
// 1e400, is what exceeds the double range of about 1.8e308.
long double CountedHugeF() {
    ++gFCalls;
    return 1e200L;
}

TEST(RunMAOF, SquareOfTheGainTermOverflowsBeforeFIsCalled) {
    const TSimulated sim = Simulate(3, 20, InitialA, InitialB);
    gFCalls = 0;
    ExpectFault<EOverflow>("RunMAOF huge G", [&] {
        RunFilter(RunMAOF, sim, {InitialTau, InitialTheta, InitialH, CountedHugeF, HugeG});
    });
    // One call per realization; a 21st would mean that F was reached after the overflowing square.
    EXPECT_EQ(gFCalls, 20);  // the correction terms of step 0 only
}

long double NoiseOnlyA() { return 0.8L * C().V; }

TEST(RunDUOF, ConstantPredictionStopsInTheFirstPredictionFit) {
    // This a ignores the state, so the predictions are alike in all realizations and their
    // variance, the divisor of the slope, is 0.
    const TSimulated sim = Simulate(4, 30, NoiseOnlyA, InitialB);
    TMatrix est(4, 30, "");
    {
        TFloatingPointTraps traps;
        EXPECT_THROW(RunDUOF(*sim.States, *sim.Measurements, NoiseOnlyA, InitialB, est), EInvalidOp);
    }
    // Step 0 is written: the least-squares line of x(0) on y(0).
    TMatrix e0(1, 30, "");
    for (int i = 0; i < 30; ++i) e0.SetElement(0, i, est.GetElement(0, i));
    // A least-squares line e = slope * y + offset has Cov(x, e) = slope * Cov(x, y) = slope^2 *
    // Var(y) = Var(e). With Cov(x, y) = 0.5 and Var(y) = 2 the slope is 0.25 and both sides are
    // 0.125.
    EXPECT_NEAR(RowCovariance(*sim.States, 0, e0, 0), RowVariance(e0, 0), 1e-12);
    // The fault came before step 1 was written, so its row still holds the initial zeros.
    for (int i = 0; i < 30; ++i) EXPECT_EQ(est.GetElement(1, i), 0.0);
}

TEST(RunDUOF, ConstantMeasurementsStopAtStepZero) {
    // Every measurement is the same number, so the very first fit, x(0) on y(0), has a regressor
    // without variance.
    const TSimulated sim = Simulate(4, 30, InitialA, One);
    TMatrix est(4, 30, "");
    TFloatingPointTraps traps;
    EXPECT_THROW(RunDUOF(*sim.States, *sim.Measurements, InitialA, One, est), EInvalidOp);
}

TEST(RunDUOF, DoesNotDependOnTheStructuralFunctions) {
    // Nothing but a and b goes in; the estimates of step 0 are the fit of x(0) on y(0).
    const TSimulated sim = Simulate(5, 100, InitialA, InitialB);
    const auto est = RunDuof(sim, InitialA, InitialB);
    TMatrix e0(1, 100, "");
    for (int i = 0; i < 100; ++i) e0.SetElement(0, i, est->GetElement(0, i));
    // A fitted line passes through the point of the means, hence the estimates average to the mean
    // of the states.
    EXPECT_NEAR(RowMean(e0, 0), RowMean(*sim.States, 0), 1e-12);
    EXPECT_NEAR(RowCovariance(*sim.States, 0, e0, 0), RowVariance(e0, 0), 1e-12);
}

}  // namespace
