// --threads and the stop on SIGINT/SIGTERM, through the real binary.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <thread>

#include "tests/cli/BatchProcess.h"

namespace {

namespace fs = std::filesystem;

// Starts the batch program as a child process and checks its exit status, standard output and
// standard error. The thread tests take the JSON of a run with --threads 1 as the reference and
// demand the same bytes from larger counts, also when limits on stack and address space keep
// threads from starting. The signal test forks by itself, because it needs the child's pid to send
// the signal while the run is still going.
TEST(BatchThreadsTest, CountsOutsideOneTo256AreRefused) {
    // 0 and 257 lie just outside the range. "2x" and "1.5" begin with a valid digit, so a parser
    // that stops at the first odd character would let them through, and "" is a value that was
    // given but holds no number.
    for (const char* value : {"0", "-1", "257", "1000", "x", "2x", "1.5", ""}) {
        const TProcessResult batch = RunBatch({"--threads", value});
        EXPECT_EQ(batch.Status, 2) << value;
        EXPECT_EQ(batch.Err,
                  std::string("tirlan-batch: значение --threads: целое число от 1 до 256, а не «") + value + "»\n")
            << value;
        EXPECT_EQ(batch.Out, "") << value;
    }
}

// The same JSON, to the last digit, on one thread and on several.
TEST(BatchThreadsTest, EveryThreadCountPrintsTheSameResults) {
    const std::string study = (fs::path(TIRLAN_EXAMPLES_DIR) / "nonlinear-sine.sfd").string();
    const TProcessResult serial = RunBatch({study, "--threads", "1", "--json", "-"});
    // Without this stop a failed serial run would leave empty output as the reference, which a
    // parallel run failing the same way would match.
    ASSERT_EQ(serial.Status, 0) << serial.Err;
    // 256 is the largest count the option accepts, and 7 is not a power of two, so an uneven split
    // of the work is tried too.
    for (const char* threads : {"2", "7", "256"}) {
        const TProcessResult parallel = RunBatch({study, "--threads", threads, "--json", "-"});
        EXPECT_EQ(parallel.Status, 0) << threads;
        EXPECT_EQ(parallel.Out, serial.Out) << threads;
    }
}

// A system that gives the run only some of its threads (each thread's stack a
// gigabyte, the address space three) or none (each stack a terabyte) still
// gets the serial results.
TEST(BatchThreadsTest, ThreadsTheSystemRefusesLeaveTheSameResults) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit the address space limit";
#endif
    const std::string study = (fs::path(TIRLAN_EXAMPLES_DIR) / "linear-gaussian.sfd").string();
    const TProcessResult serial = RunBatch({study, "--threads", "1", "--json", "-"});
    ASSERT_EQ(serial.Status, 0) << serial.Err;
    // The shift starts from rlim_t{1} because a plain int would overflow when shifted by 40.
    const struct {
        rlim_t Stack, Space;
    } limits[] = {{rlim_t{1} << 30, rlim_t{3} << 30}, {rlim_t{1} << 40, RLIM_INFINITY}};
    // In the first case at most two stacks of 1 GiB fit into 3 GiB beside the program's own
    // memory, so 7 or 15 threads cannot all start. In the second no extra thread gets its
    // terabyte.
    for (const auto& limit : limits)
        for (const char* threads : {"1", "2", "7", "15"}) {
            const TProcessResult limited = RunBatch({study, "--threads", threads, "--json", "-"}, [&] {
                // glibc takes the default stack size of new threads from the soft stack limit at
                // program start, so the limit has to be in place before the binary starts.
                const rlimit stack{limit.Stack, RLIM_INFINITY}, space{limit.Space, RLIM_INFINITY};
                setrlimit(RLIMIT_STACK, &stack);
                setrlimit(RLIMIT_AS, &space);
            });
            EXPECT_EQ(limited.Status, 0) << limit.Stack << ", " << threads << ": " << limited.Err;
            EXPECT_EQ(limited.Out, serial.Out) << limit.Stack << ", " << threads;
        }
    // The bound's own threads as well.
    const std::vector<std::string> bound{study, "--steps", "6", "--iterations", "200", "--optimal", "--json", "-"};
    std::vector<std::string> serialBound = bound;
    // Both command lines are copies of the same list, so they differ in nothing but the thread
    // count.
    serialBound.insert(serialBound.end(), {"--threads", "1"});
    const TProcessResult serialWithBound = RunBatch(serialBound);
    ASSERT_EQ(serialWithBound.Status, 0) << serialWithBound.Err;
    for (const char* threads : {"2", "15"}) {
        std::vector<std::string> arguments = bound;
        arguments.insert(arguments.end(), {"--threads", threads});
        const TProcessResult limited = RunBatch(arguments, [] {
            const rlimit stack{rlim_t{1} << 40, RLIM_INFINITY};
            setrlimit(RLIMIT_STACK, &stack);
        });
        EXPECT_EQ(limited.Status, 0) << threads << ": " << limited.Err;
        EXPECT_EQ(limited.Out, serialWithBound.Out) << threads;
    }
}

// A run that would take hours (every call of a is seconds long) is stopped by
// the signal: no output, the run's stop text, 128 + the signal's number.
TEST(BatchThreadsTest, InterruptOrTerminateStopsTheRunAndWritesNothing) {
    // SIGINT is 2 and gives 128 + 2 = 130; SIGTERM is 15 and gives 143.
    for (const auto& [signal, status] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
        TScratchFolder folder;
        const fs::path study = folder.Path() / "slow.sfd";
        std::string text = ReadAll(fs::path(TIRLAN_EXAMPLES_DIR) / "initial.sfd");
        const std::size_t object = text.find("Object="), end = text.find('\n', object);
        // 1 + 0 * X is 1, so the power is 1 and the added term 0: the formula stays finite and
        // valid, and just its cost grows. The replaced range ends before the line feed, so the
        // next line of the study stays intact.
        text.replace(object, end - object, "Object=0.5 * X + 0.5 * V + 0 * (1 + 0 * X) ^ 2000000000");
        // The temporary stream is closed at the end of the statement, so the study is complete on
        // disk before the fork.
        std::ofstream(study) << text;
        const fs::path json = folder.Path() / "out.json", out = folder.Path() / "stdout",
                       err = folder.Path() / "stderr";
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
            dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
            execl(TIRLAN_BATCH, TIRLAN_BATCH, study.c_str(), "--json", json.c_str(), static_cast<char*>(nullptr));
            // Reached when execl fails. _exit skips the exit handlers and buffers copied from the
            // test process, and 127 matches neither expected status.
            _exit(127);
        }
        // Gives the child time to get past execl and into the run. A signal that arrived before
        // the program handles it would end the child by the default action, and WIFEXITED below
        // would be false.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        kill(child, signal);
        int waited = 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // With WNOHANG waitpid returns 0 while the child still runs, so the loop can watch the
        // deadline as well.
        while (waitpid(child, &waited, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) {
                // The child is killed and reaped before FAIL leaves the test; otherwise it would
                // go on computing for hours.
                kill(child, SIGKILL);
                waitpid(child, &waited, 0);
                FAIL() << "the run did not stop";
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(WIFEXITED(waited)) << signal;
        EXPECT_EQ(WEXITSTATUS(waited), status);
        EXPECT_EQ(ReadAll(out), "");
        EXPECT_EQ(ReadAll(err), "Моделирование остановлено пользователем.\n");
        EXPECT_FALSE(fs::exists(json));
    }
}

}  // namespace
