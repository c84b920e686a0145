// Many runs in one process, stopped at random moments from another thread:
// each ends whole (the serial doubles) or with nothing, and none leaves a
// thread or a mapping behind.

#include <gtest/gtest.h>
#include <malloc.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "app/study/ModellingRun.h"
#include "app/study/RunTexts.h"
#include "app/study/StudyFile.h"
#include "platform/FloatingPoint.h"
#include "tests/study/SameResults.h"
#include "tests/study/StopFromAnotherThread.h"

namespace {

std::size_t CountEntries(const char* directory) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory)) ++count;
    return count;
}

std::size_t CountLines(const char* file) {
    std::ifstream in(file);
    std::size_t count = 0;
    for (std::string line; std::getline(in, line);) ++count;
    return count;
}

std::optional<TRunFailure> RunOn(int threads, const TStudyInput& input, TModellingResults& results,
                                 std::chrono::microseconds stopAfter) {
    TRunControl control;
    control.Threads = threads;
    const auto until = std::chrono::steady_clock::now() + stopAfter;
    return RunStoppedWhen(control, input, results, [&] { return std::chrono::steady_clock::now() >= until; });
}

TEST(RepeatedRuns, StoppedAtRandomMomentsEndWholeOrEmptyAndLeaveNothingBehind) {
    // One allocator arena: how many more threads would map depends on their timing.
    mallopt(M_ARENA_MAX, 1);
    TStudyInput input = InitialStudy();
    input.Iterations = 3000;
    TSSList constants;
    TModellingResults serial;
    ASSERT_FALSE(RunModelling(input, constants, serial));
    const uint16_t controlWord = ReadControlWord();
    const uint32_t mxcsr = ReadMxcsr();

    const int threads[] = {2, 3, 7, 15, 64};
    // One run of each count first: the allocator's arenas and the thread stack cache settle.
    for (int t : threads) {
        TModellingResults results;
        ASSERT_FALSE(RunOn(t, input, results, std::chrono::hours(1)));
    }
    const std::size_t tasks = CountEntries("/proc/self/task");
    [[maybe_unused]] const std::size_t mappings = CountLines("/proc/self/maps");

    std::mt19937 random(11);
    int stopped = 0;
    for (int round = 0; round < 60; ++round) {
        const int t = threads[round % std::size(threads)];
        const auto after = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 40000)(random));
        TModellingResults results;
        const auto failure = RunOn(t, input, results, after);
        if (failure) {
            ++stopped;
            EXPECT_EQ(failure->Message, RunTexts().Stopped) << round;
            EXPECT_TRUE(Empty(results)) << round;
        } else {
            EXPECT_TRUE(SameResults(serial, results)) << round;
        }
        EXPECT_EQ(X87StackDepth(), 0) << round;
        EXPECT_TRUE(SameControlWord(ReadControlWord(), controlWord)) << round;
        EXPECT_EQ(ReadMxcsr() & ~0x3Fu, mxcsr & ~0x3Fu) << round;
        TModellingResults next;
        ASSERT_FALSE(RunOn(t, input, next, std::chrono::hours(1))) << round;
        EXPECT_TRUE(SameResults(serial, next)) << round;
    }
    EXPECT_GT(stopped, 0);
    EXPECT_EQ(CountEntries("/proc/self/task"), tasks);
#if !defined(__SANITIZE_ADDRESS__)
    // The sanitizer's allocator maps as it pleases.
    EXPECT_LE(CountLines("/proc/self/maps"), mappings);
#endif
}

}  // namespace
