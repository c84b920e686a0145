/*
 * Runs SimulateSystem with function pointers for the noise sources and the model, then inspects
 * the two matrices it fills, one column per realization. A counting source exposes the order of
 * the draws, and real generators check the values, repeatability and overflow handling. The draw
 * counter and RandomState are globals, so each test resets the one it uses.
 */
#include "engine/Simulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "EngineFormulas.h"
#include "engine/Random.h"
#include "platform/Exceptions.h"
#include "platform/FloatingPoint.h"

namespace {

using namespace formulas;

// A source that numbers its draws 0, 1, 2, ...: the matrices then show which
// draw went where.
int gDraw = 0;
long double Counter() { return gDraw++; }
// These return their input unchanged, so the matrices hold the draw numbers themselves.
long double PassV() { return C().V; }
long double PassW() { return C().W; }

struct TDrawOrderCase {
    int Steps, Realizations;
};

class SimulationDrawOrder : public testing::TestWithParam<TDrawOrderCase> {};

TEST_P(SimulationDrawOrder, TrajectoryFirstThenMeasurementsRealizationAfterRealization) {
    const auto [n, r] = GetParam();
    TMatrix states(n, r, ""), measurements(n, r, "");
    gDraw = 0;
    SimulateSystem(Counter, PassV, Counter, PassW, Counter, states, measurements);
    // Each realization takes n draws for the trajectory, its start included, and n for the
    // measurements.
    EXPECT_EQ(gDraw, 2 * n * r);
    for (int i = 0; i < r; ++i) {
        // With n = 8, realization 1 starts at draw 16: states take 16 to 23, measurements 24 to
        // 31.
        const int first = 2 * n * i;
        EXPECT_EQ(states.GetElement(0, i), first);
        for (int k = 1; k < n; ++k) EXPECT_EQ(states.GetElement(k, i), first + k) << k << "," << i;
        for (int k = 0; k < n; ++k) EXPECT_EQ(measurements.GetElement(k, i), first + n + k) << k << "," << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SimulationDrawOrder, testing::Values(TDrawOrderCase{2, 3}, TDrawOrderCase{8, 4}));

TEST(SimulateSystem, InitialStudyFromStateZero) {
    RandomState = 0;
    // Eight draws make the first trajectory, so the ninth, draws[8], is the noise of the first
    // measurement.
    double draws[9];
    for (double& d : draws) d = GaussRandom(0.0, 1.0);

    TMatrix states(8, 10, ""), measurements(8, 10, "");
    RandomState = 0;
    SimulateSystem(StdGaussRandom, InitialA, StdGaussRandom, InitialB, StdGaussRandom, states, measurements);
    EXPECT_EQ(states.GetElement(0, 0), draws[0]);
    const long double x0 = draws[0];
    // Computed in long double and rounded once, at the end; rounding earlier could change the last
    // bit.
    EXPECT_EQ(states.GetElement(1, 0), static_cast<double>(0.2L * x0 * x0 + 0.8L * draws[1]));
    EXPECT_EQ(measurements.GetElement(0, 0), static_cast<double>(x0 + 0.25L * draws[8]));
}

TEST(SimulateSystem, FixedSeedGivesIdenticalMatrices) {
    TMatrix s1(20, 100, ""), m1(20, 100, ""), s2(20, 100, ""), m2(20, 100, "");
    RandomState = 0;
    SimulateSystem(StdGaussRandom, LinearA, StdGaussRandom, LinearB, StdGaussRandom, s1, m1);
    RandomState = 0;
    SimulateSystem(StdGaussRandom, LinearA, StdGaussRandom, LinearB, StdGaussRandom, s2, m2);
    // Compares the bytes of all 20 * 100 elements, so even a differing sign of zero would fail.
    EXPECT_EQ(std::memcmp(s1.Data(), s2.Data(), sizeof(double) * 2000), 0);
    EXPECT_EQ(std::memcmp(m1.Data(), m2.Data(), sizeof(double) * 2000), 0);
}

// The factor 1e400 fits an 80-bit long double but not a double, so the overflow comes when the
// result is narrowed.
long double Explodes() { return C().X * 1e200L * 1e200L; }

TEST(SimulateSystem, ResultTooLargeForADoubleIsTheOverflowFault) {
    TMatrix states(4, 10, ""), measurements(4, 10, "");
    RandomState = 0;
    // Stays in scope over both calls, so the second runs under the same settings as the one that
    // threw.
    TFloatingPointTraps traps;
    EXPECT_THROW(
        SimulateSystem(StdGaussRandom, Explodes, StdGaussRandom, InitialB, StdGaussRandom, states, measurements),
        EOverflow);
    // The next computation works.
    EXPECT_NO_THROW(
        SimulateSystem(StdGaussRandom, InitialA, StdGaussRandom, InitialB, StdGaussRandom, states, measurements));
}

}  // namespace
