// The vector engine. An element gets the vector form's value when that element
// alone computes cleanly in it, else the exact engine's value or fault,
// wherever its block begins; so a run's doubles are the same on every thread
// count. A failing run reports what the exact engine reports. Values agree
// with the system's own steps and with the exact engine in all but the last
// digits.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "app/study/ModellingRun.h"
#include "app/study/ReferenceRun.h"
#include "app/study/RunWorlds.h"
#include "app/study/StudyFile.h"
#include "engine/FaultPlace.h"
#include "engine/FilterTable.h"
#include "engine/FormulaPasses.h"
#include "engine/Random.h"
#include "engine/Simulation.h"
#include "platform/Cp1251.h"
#include "platform/FloatingPoint.h"
#include "tests/study/FailingStudies.h"
#include "tests/study/OnThreads.h"
#include "tests/study/SameResults.h"

namespace {

namespace fs = std::filesystem;

bool SameBytes(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

// --- One pass of a(X, V) over a block --------------------------------------------

struct TPassCase {
    const char* Name;
    const char* Formula;
    double X, V;  // the arguments of element kOdd; the others are ordinary
    bool Faults;  // the exact engine faults there (EInvalidOp)
};

constexpr int kElements = 600, kOdd = 437;

// The pass's values, or the name of the fault it ended with.
struct TPassOutcome {
    std::vector<double> Values;
    std::string Fault;
};

TPassOutcome PassOf(const TWorld& world, const std::vector<double>& x, const std::vector<double>& v, int from, int to) {
    TPassOutcome outcome{std::vector<double>(to - from), {}};
    try {
        Pass(world, fsA, 3, Each(x.data() + from), Each(v.data() + from), outcome.Values.data(), to - from);
    } catch (const EMathError& fault) {
        outcome.Fault = typeid(fault).name();
    }
    return outcome;
}

class VectorPasses : public testing::TestWithParam<TPassCase> {};

TEST_P(VectorPasses, GiveEachElementItsOwnValueWhereverTheBlockBegins) {
    const TPassCase& c = GetParam();
    TFloatingPointTraps traps;
    TRunWorlds exact(1), vector(1, feVector);
    const TSSList constants;
    exact.Compile(fiObject, c.Formula, constants, [] {});
    vector.Compile(fiObject, c.Formula, constants, [] {});
    std::vector<double> x(kElements), v(kElements);
    for (int i = 0; i < kElements; ++i) {
        x[i] = 1.5 + std::sin(0.37 * i);
        v[i] = 0.25 + std::fabs(std::cos(0.11 * i));
    }
    x[kOdd] = c.X;
    v[kOdd] = c.V;

    const TPassOutcome reference = PassOf(exact.Worlds()[0], x, v, 0, kElements);
    const TPassOutcome whole = PassOf(vector.Worlds()[0], x, v, 0, kElements);
    EXPECT_EQ(whole.Fault, reference.Fault);
    EXPECT_EQ(!whole.Fault.empty(), c.Faults);
    // One element at a time, and in blocks that begin elsewhere.
    for (int size : {1, 7, 256}) {
        TPassOutcome pieces;
        for (int from = 0; from < kElements && pieces.Fault.empty(); from += size) {
            TPassOutcome piece = PassOf(vector.Worlds()[0], x, v, from, std::min(from + size, kElements));
            pieces.Values.insert(pieces.Values.end(), piece.Values.begin(), piece.Values.end());
            pieces.Fault = piece.Fault;
        }
        EXPECT_EQ(pieces.Fault, whole.Fault) << size;
        if (whole.Fault.empty()) {
            EXPECT_TRUE(SameBytes(pieces.Values, whole.Values)) << size;
        }
    }
    if (c.Faults) return;
    for (int i = 0; i < kElements; ++i)
        EXPECT_NEAR(whole.Values[i], reference.Values[i], 1e-14 * std::fabs(reference.Values[i])) << i;
    // The odd element is the exact engine's own value.
    EXPECT_EQ(whole.Values[kOdd], reference.Values[kOdd]);
}

INSTANTIATE_TEST_SUITE_P(Elements, VectorPasses,
                         testing::Values(
                             // The product overflows a double but not the x87 register: the exact engine computes it.
                             TPassCase{"OverflowOnlyInDouble", "X * X / V", 1e200, 1e300, false},
                             // The library returns NaN for the logarithm of a negative number, with or without a flag.
                             TPassCase{"LogarithmOfANegative", "ln(X) + V", -2, 1, true},
                             TPassCase{"RootOfANegative", "sqrt(X) * V", -2, 1, true},
                             // The x87 leaves sin and cos of 2^63 or more as they are; so does the vector form.
                             TPassCase{"SineOfAHugeArgument", "sin(X) * V", 0x1p64, 1, false},
                             TPassCase{"CosineOfAHugeArgument", "cos(X) * V", -0x1p70, 2, false},
                             // "^": a whole exponent multiplies, a fractional one of a negative base faults.
                             TPassCase{"WholePowerOfANegativeBase", "X ^ V", -1.5, 7, false},
                             TPassCase{"FractionalPowerOfANegativeBase", "X ^ V", -1.5, 0.5, true},
                             TPassCase{"ZeroBase", "X ^ V + V", 0, 0.5, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

// --- The engine's blocks on several threads ---------------------------------------

// What a simulation or a filter leaves: its matrix, or its fault's kind and place.
struct TPhaseOutcome {
    std::vector<double> Values;
    std::string Fault;
    TFaultPlace Place;
};

template <class Run>
TPhaseOutcome OutcomeOf(Run run, const TMatrix& result) {
    TPhaseOutcome outcome;
    try {
        run();
        outcome.Values.assign(result.Data(), result.Data() + static_cast<std::size_t>(result.Rows()) * result.Cols());
    } catch (const EMathError& fault) {
        outcome.Fault = typeid(fault).name();
        if (const auto* placed = dynamic_cast<const EPlacedFault*>(&fault)) outcome.Place = placed->Place;
    }
    return outcome;
}

// Tau's logarithm is invalid where z < -30: measurements changed in one
// realization of a late block at step 3 and, later, in another chunk at step
// 1, so that the filters that go realization after realization and those that
// go step after step meet different faults first, or none.
TEST(VectorEngine, FaultsInLateBlocksAreTheExactEnginesOnEveryThreadCount) {
    const std::array<const char*, fiCount> formulas{
        "0.9 * X + 0.5 * V", "X + 0.5 * W", "ln(z + 30)", "exp(z) + P", "s", "Q + 1", "1"};
    constexpr int kSteps = 6, kRealizations = 3000;
    TFloatingPointTraps traps;
    TRunWorlds exact(7), vector(7, feVector);
    const TSSList constants;
    for (int f = 0; f < fiCount; ++f) {
        exact.Compile(f, formulas[f], constants, [] {});
        vector.Compile(f, formulas[f], constants, [] {});
    }
    TMatrix states(kSteps, kRealizations, ""), measurements(kSteps, kRealizations, "");
    RandomState = 5;
    OnThreads(exact.Worlds(), 1, [&](TColumnWork& work) { SimulateSystem(work, states, measurements); });
    measurements.SetElement(3, 2700, -1e6);
    measurements.SetElement(1, 2950, -1e6);

    for (int index = 0; index < kFilterCount; ++index) {
        const TFilterRun run = FilterTable()[index].Run;
        TMatrix estimates(kSteps, kRealizations, "");
        const TPhaseOutcome reference = OutcomeOf(
            [&] { OnThreads(exact.Worlds(), 1, [&](TColumnWork& w) { run(w, states, measurements, estimates, {}); }); },
            estimates);
        // The AOF goes realization after realization.
        if (index == 0) {
            ASSERT_EQ(reference.Place.Realization, 2700);
        }
        TPhaseOutcome serial;
        for (int threads : {1, 2, 3, 7}) {
            const TPhaseOutcome got = OutcomeOf(
                [&] {
                    OnThreads(vector.Worlds(), threads,
                              [&](TColumnWork& w) { run(w, states, measurements, estimates, {}); });
                },
                estimates);
            const std::string what = std::string(FilterTable()[index].Name) + ", " + std::to_string(threads);
            EXPECT_EQ(got.Fault, reference.Fault) << what;
            EXPECT_EQ(got.Place.Formula, reference.Place.Formula) << what;
            EXPECT_EQ(got.Place.Step, reference.Place.Step) << what;
            EXPECT_EQ(got.Place.Realization, reference.Place.Realization) << what;
            EXPECT_EQ(got.Place.HasArguments, reference.Place.HasArguments) << what;
            for (int a = 0; a < 2; ++a)
                EXPECT_NEAR(got.Place.Arguments[a], reference.Place.Arguments[a],
                            1e-12 * (1 + std::fabs(reference.Place.Arguments[a])))
                    << what;
            if (threads == 1) serial = got;
            EXPECT_EQ(0, std::memcmp(got.Place.Arguments, serial.Place.Arguments, sizeof got.Place.Arguments)) << what;
            EXPECT_TRUE(SameBytes(got.Values, serial.Values)) << what;
            for (std::size_t i = 0; i < got.Values.size(); ++i)
                ASSERT_NEAR(got.Values[i], reference.Values[i], 1e-12 * (1 + std::fabs(reference.Values[i]))) << what;
        }
    }
}

// --- Whole runs ----------------------------------------------------------------------

std::optional<TRunFailure> RunOn(TStudyInput input, TFormulaEngine engine, int threads, TModellingResults& results) {
    input.Engine = engine;
    TRunControl control;
    control.Threads = threads;
    return RunModelling(input, TSSList(), results, control);
}

struct TExampleCase {
    const char* File;
    // How near the exact engine's criteria the vector engine's are, relatively; 0: not compared.
    double Tolerance;
};

class VectorRunsOfExamples : public testing::TestWithParam<TExampleCase> {};

TEST_P(VectorRunsOfExamples, SameOnEveryThreadCountAndNearTheExactEngine) {
    const TExampleCase& c = GetParam();
    TStudyInput input;
    TSSList constants;
    ASSERT_TRUE(LoadStudy(fs::path(TIRLAN_EXAMPLES_DIR) / c.File, input, constants));
    input.Engine = feVector;
    TModellingResults serial, exact;
    TRunControl one;
    one.Threads = 1;
    ASSERT_FALSE(RunModelling(input, constants, serial, one));
    for (int threads : {3, 0}) {
        TModellingResults parallel;
        TRunControl control;
        control.Threads = threads;
        ASSERT_FALSE(RunModelling(input, constants, parallel, control));
        EXPECT_TRUE(SameResults(serial, parallel)) << threads << " threads";
    }
    input.Engine = feX87;
    ASSERT_FALSE(RunModelling(input, constants, exact));
    EXPECT_FALSE(SameResults(serial, exact)) << "the vector engine did not run";
    if (c.Tolerance == 0) return;
    const TMatrix& got = *serial.CriteriaData;
    const TMatrix& expected = *exact.CriteriaData;
    for (int row = 0; row < got.Rows(); ++row)
        for (int k = 0; k < got.Cols(); ++k)
            EXPECT_NEAR(got.GetElement(row, k), expected.GetElement(row, k),
                        c.Tolerance * std::fabs(expected.GetElement(row, k)))
                << "row " << row << ", step " << k;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, VectorRunsOfExamples,
    testing::Values(TExampleCase{"initial.sfd", 1e-12}, TExampleCase{"linear-gaussian.sfd", 1e-12},
                    TExampleCase{"nonlinear-sine.sfd", 1e-12}, TExampleCase{"time-varying-linear.sfd", 1e-12},
                    // Its FOS amplifies a last-digit difference to a factor of 10 in its variance by step 28.
                    TExampleCase{"growth-model.sfd", 0}),
    [](const auto& info) { return std::to_string(info.index); });

// The extended, unscented and Gauss-Hermite filters follow the engine: on the
// vector engine their estimates and own variances are the same doubles on
// every thread count and the exact engine's in all but the last digits.
TEST(VectorEngine, DerivedReferencesAreTheSameOnEveryThreadCountAndNearTheExactEngine) {
    constexpr int kDerived = 3;  // EKF, UKF, GHF lead the reference table
    for (const char* file : {"linear-gaussian.sfd", "nonlinear-sine.sfd"}) {
        SCOPED_TRACE(file);
        TStudyInput input;
        TSSList constants;
        ASSERT_TRUE(LoadStudy(fs::path(TIRLAN_EXAMPLES_DIR) / file, input, constants));
        input.Iterations = 1500;
        input.References = true;
        input.Particles = kMinParticles;
        input.Seed = 11;  // the same realizations on both engines
        const auto run = [&](TFormulaEngine engine, int threads, TModellingResults& results) {
            input.Engine = engine;
            TRunControl control;
            control.Threads = threads;
            ASSERT_FALSE(RunModelling(input, constants, results, control));
            ASSERT_TRUE(results.References);
        };
        TModellingResults exact, serial;
        run(feX87, 0, exact);
        run(feVector, 1, serial);
        for (int j = 0; j < kDerived; ++j) {
            SCOPED_TRACE(std::string(ReferenceTable()[j].Key));
            const TReferenceResult& got = serial.References->Filters[j];
            const TReferenceResult& expected = exact.References->Filters[j];
            ASSERT_TRUE(got.Available()) << Cp1251ToUtf8(got.Unavailable);
            bool differs = false;
            for (const auto& [vector, x87] : {std::pair{got.Result.Estimates, expected.Result.Estimates},
                                              std::pair{got.OwnVariance.get(), expected.OwnVariance.get()}})
                for (int k = 0; k < x87->Rows(); ++k)
                    for (int i = 0; i < x87->Cols(); ++i) {
                        const double value = vector->GetElement(k, i), reference = x87->GetElement(k, i);
                        ASSERT_NEAR(value, reference, 1e-12 * (1 + std::fabs(reference))) << k << ", " << i;
                        differs = differs || value != reference;
                    }
            EXPECT_TRUE(differs) << "the vector engine did not run";
        }
        for (int threads : {3, 0}) {
            TModellingResults parallel;
            run(feVector, threads, parallel);
            for (int j = 0; j < kDerived; ++j) {
                const TReferenceResult& got = parallel.References->Filters[j];
                const TReferenceResult& one = serial.References->Filters[j];
                EXPECT_TRUE(SameFilterResult(got.Result, one.Result) &&
                            SameMatrix(got.OwnVariance.get(), one.OwnVariance.get()))
                    << ReferenceTable()[j].Key << " on " << threads << " threads";
            }
        }
    }
}

// The sine example's system: x(k+1) = 2 sin x(k) + 0.5 V, y(k) = x(k) + 0.3 W,
// with the generator's own draws and the C library's sine.
TEST(VectorEngine, NonlinearSimulationFollowsTheSystemsOwnSteps) {
    TStudyInput input;
    TSSList constants;
    ASSERT_TRUE(LoadStudy(fs::path(TIRLAN_EXAMPLES_DIR) / "nonlinear-sine.sfd", input, constants));
    input.Engine = feVector;
    input.Iterations = 2000;
    TModellingResults results;
    ASSERT_FALSE(RunModelling(input, constants, results));
    const TMatrix& x = *results.FStates;
    const TMatrix& y = *results.FMeasurements;
    RandomState = *results.Seed;
    for (int i = 0; i < x.Cols(); ++i) {
        EXPECT_EQ(x.GetElement(0, i), static_cast<double>(StdGaussRandom()));
        for (int k = 0; k + 1 < x.Rows(); ++k) {
            const double next = 2 * std::sin(x.GetElement(k, i)) + 0.5 * static_cast<double>(StdGaussRandom());
            ASSERT_NEAR(x.GetElement(k + 1, i), next, 1e-12 * (1 + std::fabs(next))) << "step " << k << ", " << i;
        }
        for (int k = 0; k < x.Rows(); ++k) {
            const double measured = x.GetElement(k, i) + 0.3 * static_cast<double>(StdGaussRandom());
            ASSERT_NEAR(y.GetElement(k, i), measured, 1e-12 * (1 + std::fabs(measured))) << "step " << k << ", " << i;
        }
    }
}

// The exact engine runs a failing study again, so the failure is its own,
// word for word, with a fault's place and arguments, on one thread and on all.
class VectorRunFailures : public testing::TestWithParam<TFailureCase> {};

TEST_P(VectorRunFailures, AreTheExactEnginesFailures) {
    const TFailureCase& c = GetParam();
    TStudyInput input = InitialStudy();
    input.Formulas[c.Formula] = Cp1251(c.Text);
    input.Steps = c.Steps;
    input.Iterations = c.Iterations;
    for (int threads : {1, 0}) {
        TModellingResults results;
        const auto failure = RunOn(input, feVector, threads, results);
        ASSERT_TRUE(failure) << threads;
        EXPECT_EQ(Cp1251ToUtf8(failure->Stage), c.Stage) << threads;
        EXPECT_EQ(Cp1251ToUtf8(failure->Message), c.Message) << threads;
        EXPECT_TRUE(Empty(results)) << threads;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, VectorRunFailures, testing::ValuesIn(kFailingStudies),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
