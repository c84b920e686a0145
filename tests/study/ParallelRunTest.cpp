// The run on several threads against the run on one: the same doubles, the
// same failure, for every thread count; and stop requests at awkward moments.

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/study/ModellingRun.h"
#include "app/study/RunTexts.h"
#include "app/study/StudyFile.h"
#include "compiler/TermTree.h"
#include "engine/ModelVariables.h"
#include "engine/Random.h"
#include "platform/Cp1251.h"
#include "platform/FloatingPoint.h"
#include "platform/LowMemory.h"
#include "tests/study/FailingStudies.h"
#include "tests/study/SameResults.h"
#include "tests/study/StopFromAnotherThread.h"

namespace {

namespace fs = std::filesystem;

// Low memory in use, after the cells made once for the whole process.
std::size_t LowBlocksInUse() {
    ModelVariables();
    PowerScratch();
    return LowLiveBlocks();
}

// 0 is every core the process may use.
constexpr int kThreadCounts[] = {2, 3, 7, 0};

struct TOutcome {
    std::optional<TRunFailure> Failure;
    uint32_t StateAfter = 0;
};

TOutcome RunOn(int threads, const TStudyInput& input, const TSSList& constants, TModellingResults& results,
               bool keepEstimates = true) {
    TRunControl control;
    control.Threads = threads;
    control.KeepEstimates = keepEstimates;
    TOutcome outcome;
    outcome.Failure = RunModelling(input, constants, results, control);
    outcome.StateAfter = RandomState;
    return outcome;
}

// Results without the filters' estimates: all else as in full.
bool SameWithoutEstimates(const TModellingResults& full, TModellingResults& without) {
    for (int f = 0; f < kFilterCount; ++f) {
        if (without.Filter(f).Estimates) return false;
        without.Filter(f).Estimates = full.Filter(f).Estimates;
    }
    const bool same = SameResults(full, without);
    for (int f = 0; f < kFilterCount; ++f) without.Filter(f).Estimates = nullptr;
    return same;
}

// Runs on one thread, then on each other count, and on every count without
// keeping the estimates (the statistics are then taken on a window of steps):
// everything equal, or the same failure and nothing left.
void ExpectTheSameOnEveryThreadCount(const TStudyInput& input, const TSSList& constants) {
    TModellingResults serial;
    const TOutcome expected = RunOn(1, input, constants, serial);
    std::vector<std::pair<int, bool>> runs;
    for (int threads : kThreadCounts) runs.push_back({threads, true});
    for (int threads : {1, 2, 3, 7, 0}) runs.push_back({threads, false});
    for (const auto& [threads, keep] : runs) {
        const std::string run = std::to_string(threads) + " threads" + (keep ? "" : ", no estimates kept");
        TModellingResults parallel;
        const TOutcome got = RunOn(threads, input, constants, parallel, keep);
        if (expected.Failure) {
            ASSERT_TRUE(got.Failure) << run;
            EXPECT_EQ(Cp1251ToUtf8(got.Failure->Stage), Cp1251ToUtf8(expected.Failure->Stage)) << run;
            EXPECT_EQ(Cp1251ToUtf8(got.Failure->Message), Cp1251ToUtf8(expected.Failure->Message)) << run;
            EXPECT_TRUE(Empty(parallel)) << run;
        } else {
            ASSERT_FALSE(got.Failure) << run << ": " << Cp1251ToUtf8(got.Failure->Message);
            EXPECT_TRUE(parallel.Complete()) << run;
            EXPECT_TRUE(keep ? SameResults(serial, parallel) : SameWithoutEstimates(serial, parallel)) << run;
            EXPECT_EQ(got.StateAfter, expected.StateAfter) << run;
        }
        EXPECT_EQ(X87StackDepth(), 0);
    }
}

class ExampleStudies : public testing::TestWithParam<const char*> {};

TEST_P(ExampleStudies, SameResultsOnEveryThreadCount) {
    TStudyInput input;
    TSSList constants;
    LoadStudy(fs::path(TIRLAN_EXAMPLES_DIR) / GetParam(), input, constants);
    input.Fixing = true;
    ExpectTheSameOnEveryThreadCount(input, constants);
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleStudies,
                         testing::Values("initial.sfd", "linear-gaussian.sfd", "nonlinear-sine.sfd", "growth-model.sfd",
                                         "time-varying-linear.sfd"),
                         [](const auto& info) {
                             // "linear-gaussian.sfd" is LinearGaussian.
                             std::string name;
                             bool wordStart = true;
                             for (const char* c = info.param; *c && *c != '.'; ++c) {
                                 if (*c != '-') name += wordStart ? static_cast<char>(std::toupper(*c)) : *c;
                                 wordStart = *c == '-';
                             }
                             return name;
                         });

class FailingStudies : public testing::TestWithParam<TFailureCase> {};

TEST_P(FailingStudies, SameFailureOnEveryThreadCount) {
    const TFailureCase& c = GetParam();
    TStudyInput input = InitialStudy();
    input.Formulas[c.Formula] = Cp1251(c.Text);
    input.Steps = c.Steps;
    input.Iterations = c.Iterations;
    const std::size_t lowBlocks = LowBlocksInUse();
    TSSList constants;
    ExpectTheSameOnEveryThreadCount(input, constants);
    EXPECT_LE(LowBlocksInUse(), lowBlocks);
}

INSTANTIATE_TEST_SUITE_P(Table, FailingStudies, testing::ValuesIn(kFailingStudies),
                         [](const auto& info) { return std::string(info.param.Name); });

// Faults of two kinds in realizations of many chunks; the serial order meets
// the kind given first (checked), so a chunk that faults earlier in time, or
// any chunk but the first faulting one, could be told by the other kind.
struct TChunkFaults {
    const char* Name;
    TFormulaIndex Formula;
    const char* Text;
    const char* Message;  // the serial run's, UTF-8
};

class FaultsInSeveralChunks : public testing::TestWithParam<TChunkFaults> {};

TEST_P(FaultsInSeveralChunks, ReportTheFirstInRealizationOrder) {
    TStudyInput input = InitialStudy();
    input.Formulas[GetParam().Formula] = Cp1251(GetParam().Text);
    input.Steps = 8;
    input.Iterations = 3000;
    TSSList constants;
    TModellingResults results;
    const TOutcome serial = RunOn(1, input, constants, results);
    ASSERT_TRUE(serial.Failure);
    EXPECT_EQ(Cp1251ToUtf8(serial.Failure->Message), GetParam().Message);
    ExpectTheSameOnEveryThreadCount(input, constants);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FaultsInSeveralChunks,
                         testing::Values(
                             // V > 3.3: invalid root; V < -2.73, seven times as likely: overflow.
                             TChunkFaults{
                                 "Simulation", fiObject, "0.5 * X + sqrt(3.3 - V) + exp(0 - 260 * V)",
                                 "Ошибка в операциях с плавающей точкой на этапе моделирования работы системы\n"
                                 "Формула a(X, V), шаг 3, реализация 31, X = 2.707909615790642, V = "
                                 "3.369040844504197"},
                             // z < -1.5: invalid root; z > 2.35: a result too large for a double.
                             TChunkFaults{"Filter", fiTau, "0.2 * (z * z + P) + 0 * sqrt(z + 1.5) + exp(600 * z - 700)",
                                          "Вещественное переполнение на этапе синтеза АОФ\nФормула tau(z, P), шаг 2, "
                                          "реализация 3, z = 19593899243284928, P = 0.05704910040907718"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// --- Stop requests --------------------------------------------------------------

// A formula call that takes seconds: |n| - 1 multiplications of a base that stays 1.
const char* const kSlowObject = "0.5 * X + 0.5 * V + 0 * (1 + 0 * X) ^ 2000000000";

struct TStopCase {
    const char* Name;
    int Threads;
};

class StopRequests : public testing::TestWithParam<TStopCase> {};

// What a stopped run must leave as it found: the FPU settings and low memory.
struct TSettingsBefore {
    uint16_t ControlWord = ReadControlWord();
    uint32_t Mxcsr = ReadMxcsr();
    std::size_t LowBlocks = LowBlocksInUse();
};

void ExpectStoppedAndUsable(const std::optional<TRunFailure>& failure, const TModellingResults& results,
                            const TSettingsBefore& before) {
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Message, RunTexts().Stopped);
    EXPECT_TRUE(Empty(results));
    EXPECT_EQ(X87StackDepth(), 0);
    EXPECT_TRUE(SameControlWord(ReadControlWord(), before.ControlWord));
    EXPECT_EQ(ReadMxcsr() & ~0x3Fu, before.Mxcsr & ~0x3Fu);
    EXPECT_LE(LowBlocksInUse(), before.LowBlocks);
    TSSList constants;
    TModellingResults next;
    EXPECT_FALSE(RunModelling(InitialStudy(), constants, next));
    EXPECT_TRUE(next.Complete());
}

TEST_P(StopRequests, BeforeTheStart) {
    TRunControl control;
    control.Threads = GetParam().Threads;
    control.StopRequested = true;
    const TSettingsBefore before;
    TSSList constants;
    TModellingResults results;
    const auto failure = RunModelling(InitialStudy(), constants, results, control);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Stage, RunTexts().Initialization);
    ExpectStoppedAndUsable(failure, results, before);
}

// The request comes from another thread as soon as the run shows the given stage.
std::optional<TRunFailure> StopAtStage(TRunControl& control, const std::string& stage, const TStudyInput& input,
                                       TModellingResults& results, std::chrono::milliseconds delay) {
    return RunStoppedWhen(
        control, input, results, [&] { return control.Stage.load() == &stage; }, delay);
}

// theta is long enough to take a while to compile in every world; the stop is
// seen between two copies or at the next formula.
TEST_P(StopRequests, DuringTheCompilation) {
    TStudyInput input = InitialStudy();
    input.Formulas[fiTheta] = Cp1251("z");
    for (int term = 0; term < 20000; ++term) input.Formulas[fiTheta] += Cp1251(" + 0.5 * P");
    TRunControl control;
    control.Threads = GetParam().Threads;
    const TSettingsBefore before;
    TModellingResults results;
    const auto failure =
        StopAtStage(control, RunTexts().Compiling[fiTheta], input, results, std::chrono::milliseconds(0));
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->Stage, RunTexts().Simulation);
    ExpectStoppedAndUsable(failure, results, before);
}

// Every thread is inside one call of seconds when the request comes, in the
// simulation (a) or in the filters, which then run side by side (tau); the stop
// must end the run long before the call would (the bound only keeps a broken
// stop from hanging the suite).
TEST_P(StopRequests, DuringALongFormulaCall) {
    const struct {
        TFormulaIndex Formula;
        const char* Text;
        const std::string& Stage;
    } slow[] = {{fiObject, kSlowObject, RunTexts().Simulation},
                {fiTau, "0.2 * z + 0 * (1 + 0 * z) ^ 2000000000", RunTexts().Filters[0]}};
    for (const auto& c : slow) {
        TStudyInput input = InitialStudy();
        input.Formulas[c.Formula] = Cp1251(c.Text);
        input.Iterations = 1000;
        TRunControl control;
        control.Threads = GetParam().Threads;
        const TSettingsBefore before;
        TModellingResults results;
        const auto start = std::chrono::steady_clock::now();
        const auto failure = StopAtStage(control, c.Stage, input, results, std::chrono::milliseconds(100));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->Stage, c.Stage);
        ExpectStoppedAndUsable(failure, results, before);
    }
}

// As the window calls it: the run on a thread of its own, the stop from the
// caller's thread once the run shows the simulation; the run's thread is left
// with its settings and the next run on it works.
TEST_P(StopRequests, OfARunOnAnotherThread) {
    TStudyInput input = InitialStudy();
    input.Formulas[fiObject] = Cp1251(kSlowObject);
    input.Iterations = 1000;
    TRunControl control;
    control.Threads = GetParam().Threads;
    std::optional<TRunFailure> failure;
    bool settingsKept = false, nextRunWorks = false;
    std::thread run([&] {
        const TSettingsBefore before;
        TSSList constants;
        TModellingResults results;
        failure = RunModelling(input, constants, results, control);
        settingsKept = X87StackDepth() == 0 && SameControlWord(ReadControlWord(), before.ControlWord) &&
                       (ReadMxcsr() & ~0x3Fu) == (before.Mxcsr & ~0x3Fu) && Empty(results);
        TModellingResults next;
        nextRunWorks = !RunModelling(InitialStudy(), constants, next) && next.Complete();
    });
    while (control.Stage.load() != &RunTexts().Simulation) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    control.StopRequested = true;
    run.join();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Stage, RunTexts().Simulation);
    EXPECT_EQ(failure->Message, RunTexts().Stopped);
    EXPECT_TRUE(settingsKept);
    EXPECT_TRUE(nextRunWorks);
}

INSTANTIATE_TEST_SUITE_P(Threads, StopRequests,
                         testing::Values(TStopCase{"OneThread", 1}, TStopCase{"SevenThreads", 7},
                                         TStopCase{"EveryCore", 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
