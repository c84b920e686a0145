// The pool of worlds: every item once, the fault the chunks in order meet
// first, whatever the order in time; stop requests; tasks side by side with
// their lanes; generators per thread.

#include "engine/ParallelWork.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/Random.h"
#include "platform/Exceptions.h"
#include "platform/FloatingPoint.h"
#include "platform/StopSignal.h"

namespace {

std::vector<TWorld> Worlds(int count) { return std::vector<TWorld>(count, TWorld{}); }

TEST(ParallelWork, EveryItemOnceForEverySpread) {
    for (int threads : {1, 2, 3, 7})
        for (int count : {0, 1, 17, 1000})
            for (int chunk : {1, 16, 512}) {
                TParallelWork work(Worlds(threads), nullptr, chunk);
                std::vector<int> visits(count, 0);
                work.ForChunks(count, chunk, [&](const TWorld&, int first, int last) {
                    ASSERT_LE(last - first, chunk);
                    for (int i = first; i < last; ++i) ++visits[i];
                });
                for (int i = 0; i < count; ++i)
                    ASSERT_EQ(visits[i], 1) << threads << " threads, " << count << " items, chunk " << chunk;
            }
}

// Phases that follow each other at once, with more threads than cores: a
// worker that wakes late must neither run a chunk of a phase already over nor
// take one of the next phase twice.
TEST(ParallelWork, BackToBackPhasesRunEachItemOnceInTheirOwnPhase) {
    for (int threads : {2, 7, 64}) {
        TParallelWork work(Worlds(threads), nullptr, 1);
        for (int phase = 0; phase < 2000; ++phase) {
            const int count = 1 + phase % 5;
            std::vector<std::atomic<int>> visits(count);
            work.ForChunks(count, 1, [&, phase](const TWorld&, int first, int last) {
                for (int i = first; i < last; ++i) visits[i].fetch_add(1 + phase);
            });
            for (int i = 0; i < count; ++i)
                ASSERT_EQ(visits[i].load(), 1 + phase) << threads << " threads, phase " << phase << ", item " << i;
        }
    }
}

// A later chunk faults at once, an earlier one only after a while: the
// earlier one's fault is reported, and no chunk after it is started.
TEST(ParallelWork, TheEarliestChunksFaultWinsOverAnEarlierOneInTime) {
    TParallelWork work(Worlds(4), nullptr, 1);
    std::vector<std::atomic<int>> started(40);
    try {
        work.ForChunks(40, 1, [&](const TWorld&, int first, int) {
            started[first] = 1;
            if (first == 9) throw EOverflow("later chunk");
            if (first == 3) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                throw EZeroDivide("earlier chunk");
            }
        });
        FAIL() << "no fault reported";
    } catch (const EZeroDivide& e) {
        EXPECT_EQ(e.Message(), "earlier chunk");
    }
    for (int chunk = 0; chunk <= 3; ++chunk) EXPECT_EQ(started[chunk], 1) << chunk;
    // The pool goes on working after a fault.
    int sum = 0;
    work.ForChunks(1, 1, [&](const TWorld&, int, int) { sum = 1; });
    EXPECT_EQ(sum, 1);
}

// A fault raised by the floating-point unit inside a worker reaches the caller.
TEST(ParallelWork, HardwareFaultsOfWorkersReachTheCaller) {
    TFloatingPointTraps traps;
    TParallelWork work(Worlds(3), nullptr, 1);
    volatile double zero = 0.0;
    std::vector<double> out(30);
    EXPECT_THROW(
        work.ForChunks(30, 1, [&](const TWorld&, int first, int) { out[first] = first == 20 ? 1.0 / zero : first; }),
        EZeroDivide);
    EXPECT_EQ(X87StackDepth(), 0);
}

TEST(ParallelWork, AStopRequestEndsThePhase) {
    std::atomic<bool> stop{true};
    TStopWatch watch(stop);
    TParallelWork work(Worlds(3), &watch, 1);
    int ran = 0;
    EXPECT_THROW(work.ForChunks(100, 1, [&](const TWorld&, int, int) { ++ran; }), TStopRequest);
    EXPECT_EQ(ran, 0);
}

// Worlds told apart by their cells.
struct TMarkedWorlds {
    std::vector<TModelVariables> Cells;
    explicit TMarkedWorlds(int count) : Cells(count) {}
    TWorld operator[](int index) { return TWorld{&Cells[index]}; }
    std::vector<TWorld> Range(int first, int count) {
        std::vector<TWorld> worlds;
        for (int index = first; index < first + count; ++index) worlds.push_back((*this)[index]);
        return worlds;
    }
};

// Waits until ready() or a few seconds have passed; says which.
template <class Ready>
bool WaitFor(Ready ready) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (; !ready(); std::this_thread::yield())
        if (std::chrono::steady_clock::now() > until) return false;
    return true;
}

// Which worlds a chunk body is inside now: two chunks inside one world at
// once would share its cells.
struct TWorldUse {
    explicit TWorldUse(TMarkedWorlds& worlds) : Worlds(worlds), Busy(worlds.Cells.size()) {}
    void Enter(const TWorld& world) {
        ASSERT_FALSE(Busy[world.Cells - Worlds.Cells.data()].exchange(true)) << "a world used by two chunks at once";
    }
    void Leave(const TWorld& world) { Busy[world.Cells - Worlds.Cells.data()].store(false); }
    TMarkedWorlds& Worlds;
    std::vector<std::atomic<bool>> Busy;
};

// Tasks that each run phases through their lanes at once: every task once,
// every phase's items once, no world in two chunks at once, whatever the
// thread and task counts.
TEST(ParallelWork, TasksRunTheirPhasesSideBySideEachChunkOnAWorldOfItsOwn) {
    for (int threads : {1, 2, 3, 5, 7, 16})
        for (int tasks : {1, 3, 5}) {
            TMarkedWorlds worlds(threads);
            TWorldUse use(worlds);
            TParallelWork work(worlds.Range(0, threads), nullptr, 3);
            std::vector<std::atomic<int>> ran(tasks);
            work.RunTasks(tasks, 3, [&](TColumnWork& lane, int task) {
                ran[task].fetch_add(1);
                for (int phase = 0; phase < 300; ++phase) {
                    const int count = 1 + (phase * 7 + task) % 40;
                    std::vector<std::atomic<int>> visits(count);
                    lane.ForChunks(count, 1 + phase % 4, [&](const TWorld& world, int first, int last) {
                        use.Enter(world);
                        for (int i = first; i < last; ++i) visits[i].fetch_add(1);
                        use.Leave(world);
                    });
                    for (int i = 0; i < count; ++i) ASSERT_EQ(visits[i].load(), 1) << task << " " << phase;
                }
            });
            for (int task = 0; task < tasks; ++task) EXPECT_EQ(ran[task].load(), 1) << threads << " " << task;
        }
}

// Every task's phase faults in several chunks at once, the later ones first
// in time: each lane gets its own phase's earliest fault,
// and the pool goes on. A task that ends with an exception has it
// reported after every task has ended, the first task's in index order first.
TEST(ParallelWork, FaultsInSeveralLanesAtOnceEachReachTheirOwnLane) {
    for (int threads : {2, 3, 7}) {
        TParallelWork work(Worlds(threads), nullptr, 1);
        constexpr int kTasks = 4;
        std::array<std::string, kTasks> caught;
        std::atomic<int> ended{0};
        try {
            work.RunTasks(kTasks, 1, [&](TColumnWork& lane, int task) {
                const int earliest = 5 + task;
                try {
                    lane.ForChunks(60, 1, [&](const TWorld&, int first, int) {
                        if (first == earliest + 3 * task + 3) throw EOverflow("later " + std::to_string(task));
                        if (first == earliest + 1) throw EOverflow("next " + std::to_string(task));
                        if (first == earliest) {
                            std::this_thread::sleep_for(std::chrono::milliseconds(20));
                            throw EZeroDivide("earliest " + std::to_string(task));
                        }
                    });
                } catch (const EZeroDivide& e) {
                    caught[task] = e.Message();
                }
                ended.fetch_add(1);
                if (task >= 2) throw EOverflow("task " + std::to_string(task));
            });
            FAIL() << "no task's exception reported";
        } catch (const EOverflow& e) {
            EXPECT_EQ(e.Message(), "task 2");
        }
        EXPECT_EQ(ended.load(), kTasks);
        for (int task = 0; task < kTasks; ++task) {
            EXPECT_EQ(caught[task], "earliest " + std::to_string(task)) << threads;
        }
        std::atomic<int> sum{0};
        work.RunTasks(3, 1, [&](TColumnWork& lane, int) {
            lane.ForChunks(10, 1, [&](const TWorld&, int, int) { sum.fetch_add(1); });
        });
        EXPECT_EQ(sum.load(), 30) << threads;
    }
}

// A stop requested from inside a chunk, at different moments of different
// lanes' phases (at once, while others wait for their last chunks, between
// phases): every lane's phase after it ends with TStopRequest, no task hangs,
// and no chunk starts in a phase opened after the request was seen.
TEST(ParallelWork, AStopAtAnyMomentEndsEveryLanesPhases) {
    for (int threads : {1, 2, 3, 7, 16})
        for (int moment : {0, 1, 7, 33, 150, 299}) {
            std::atomic<bool> stop{false};
            TStopWatch watch(stop);
            TParallelWork work(Worlds(threads), &watch, 1);
            constexpr int kTasks = 5;
            std::array<std::atomic<int>, kTasks> stopped{};
            std::atomic<int> lateChunks{0};
            work.RunTasks(kTasks, 1, [&](TColumnWork& lane, int task) {
                // With a thread per task, until the lane has met the stop: every
                // task is then still running when it is requested.
                const int phases = threads >= kTasks ? 1000000 : 100;
                for (int phase = 0; phase < phases && stopped[task].load() == 0; ++phase) {
                    const bool seen = stop.load();
                    try {
                        lane.ForChunks(3 + task, 1, [&](const TWorld&, int first, int) {
                            if (seen) lateChunks.fetch_add(1);
                            if (task == moment % kTasks && phase * 3 + first == moment) stop.store(true);
                            if (first == 0 && task == 1) std::this_thread::sleep_for(std::chrono::microseconds(50));
                        });
                    } catch (const TStopRequest&) {
                        stopped[task].fetch_add(1);
                    }
                }
            });
            EXPECT_EQ(lateChunks.load(), 0) << threads << " threads, moment " << moment;
            EXPECT_TRUE(stop.load());
            if (threads >= kTasks)
                for (int task = 0; task < kTasks; ++task)
                    EXPECT_EQ(stopped[task].load(), 1) << threads << " " << moment;
        }
}

TEST(JumpAhead, EqualsStepByStep) {
    for (uint32_t start : {0u, 1u, 0xDEADBEEFu})
        for (uint64_t steps : {0ull, 1ull, 2ull, 100ull, 12345ull}) {
            uint32_t state = start;
            for (uint64_t s = 0; s < steps; ++s) state = state * 134775813u + 1u;
            EXPECT_EQ(JumpAhead(start, steps), state) << start << " + " << steps;
        }
    // The generator's period is 2^32.
    EXPECT_EQ(JumpAhead(12345u, uint64_t{1} << 32), 12345u);
}

// A scope's draws are those of RandomState from the same state, and leave RandomState alone.
TEST(TGeneratorScope, DrawsAsTheProcessGeneratorWithoutTouchingIt) {
    RandomState = 77;
    std::vector<double> expected;
    for (int d = 0; d < 100; ++d) expected.push_back(GaussRandom(0.0, 1.0));
    const uint32_t after = RandomState;
    RandomState = 5;
    std::thread other([&] {
        TGeneratorScope scope(77);
        for (int d = 0; d < 100; ++d) ASSERT_EQ(GaussRandom(0.0, 1.0), expected[d]) << d;
        EXPECT_EQ(scope.State, after);
    });
    other.join();
    EXPECT_EQ(RandomState, 5u);
}

}  // namespace
