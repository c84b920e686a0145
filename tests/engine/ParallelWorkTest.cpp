// The pool of worlds: every item once, the fault the chunks in order meet
// first, whatever the order in time; stop requests; helpers from outside and
// retiring; generators per thread.

#include "engine/ParallelWork.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <set>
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

// A pool of the caller alone, and a helper: the phase's first chunk waits
// until the second has started, which only the helper can do meanwhile. The
// helper leaves when the pool retires, and nobody enlists after that.
TEST(ParallelWork, AnEnlistedHelperTakesChunksWithItsOwnWorldUntilThePoolRetires) {
    TMarkedWorlds worlds(2);
    TParallelWork work(worlds.Range(0, 1), nullptr, 1);
    ASSERT_EQ(work.Threads(), 1);
    ASSERT_TRUE(work.Enlist());
    EXPECT_EQ(work.Threads(), 2);
    std::thread helper([&] { work.Help(worlds[1]); });

    for (int phase = 0; phase < 3; ++phase) {
        std::atomic<int> started{0};
        std::mutex mutex;
        std::set<TModelVariables*> usedCells;
        std::vector<int> visits(2, 0);
        work.ForChunks(2, 1, [&](const TWorld& world, int first, int) {
            {
                std::lock_guard lock(mutex);
                usedCells.insert(world.Cells);
            }
            ++visits[first];
            started.fetch_add(1);
            if (first == 0) ASSERT_TRUE(WaitFor([&] { return started.load() == 2; })) << "no helper took a chunk";
        });
        EXPECT_EQ(visits, (std::vector<int>{1, 1}));
        EXPECT_EQ(usedCells, (std::set<TModelVariables*>{worlds[0].Cells, worlds[1].Cells})) << phase;
    }
    work.Retire();
    helper.join();
    EXPECT_EQ(work.Threads(), 1);
    EXPECT_FALSE(work.Enlist());
}

// The caller and a helper take the two chunks at once; the later chunk
// faults first in time, yet the earlier one's fault is reported.
TEST(ParallelWork, AHelpersFaultIsReportedInChunkOrder) {
    TMarkedWorlds worlds(2);
    TParallelWork work(worlds.Range(0, 1), nullptr, 1);
    ASSERT_TRUE(work.Enlist());
    std::thread helper([&] { work.Help(worlds[1]); });
    std::atomic<bool> laterFaulted{false};
    try {
        work.ForChunks(2, 1, [&](const TWorld&, int first, int) {
            if (first == 1) {
                laterFaulted.store(true);
                throw EZeroDivide("later chunk");
            }
            ASSERT_TRUE(WaitFor([&] { return laterFaulted.load(); }));
            throw EOverflow("earlier chunk");
        });
        FAIL() << "no fault reported";
    } catch (const EOverflow& e) {
        EXPECT_EQ(e.Message(), "earlier chunk");
    }
    work.Retire();
    helper.join();
}

// On retiring, each worker runs what comes afterwards with its own world, once;
// a second retiring changes nothing, and the pool's end waits for them.
TEST(ParallelWork, RetiringHandsEachWorkerItsWorldForWhatComesAfterwards) {
    for (int threads : {1, 2, 7}) {
        TMarkedWorlds worlds(threads);
        std::mutex mutex;
        std::multiset<TModelVariables*> afterwards;
        {
            TParallelWork work(worlds.Range(0, threads), nullptr, 1);
            work.ForChunks(100, 1, [](const TWorld&, int, int) {});
            work.Retire([&](const TWorld& world) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                std::lock_guard lock(mutex);
                afterwards.insert(world.Cells);
            });
            work.Retire([&](const TWorld&) { FAIL() << "retired twice"; });
        }
        std::multiset<TModelVariables*> expected;
        for (int index = 1; index < threads; ++index) expected.insert(worlds[index].Cells);
        EXPECT_EQ(afterwards, expected) << threads << " threads";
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
