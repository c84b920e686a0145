#include "engine/ParallelWork.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <utility>

#include "platform/Cores.h"
#include "platform/FloatingPoint.h"
#include "platform/StopSignal.h"

namespace {

// Phases follow each other within tens of microseconds (a fit between them),
// and waking a thread that sleeps takes about as long again, so a waiting
// thread spins up to 100 us before it sleeps (measured against 20 and 400 us:
// the filters' many short phases ran fastest so); not at all when there are
// more threads than cores.
template <class T, class Ready>
void SpinThenWait(const std::atomic<T>& word, T seen, std::chrono::microseconds spin, Ready ready) {
    const auto until = std::chrono::steady_clock::now() + spin;
    for (int round = 0; !ready(); ++round) {
        __builtin_ia32_pause();
        if ((round & 255) == 255 && std::chrono::steady_clock::now() > until) {
            while (!ready()) word.wait(seen);
            return;
        }
    }
}

}  // namespace

int TParallelWork::ColumnChunkFor(int columns, int threads) {
    return std::clamp(columns / (4 * std::max(threads, 1)), 16, 1024);
}

TParallelWork::TParallelWork(std::vector<TWorld> worlds, TStopWatch* watch, int columnChunk)
    : FWorlds(std::move(worlds)),
      FWatch(watch),
      FColumnChunk(columnChunk),
      FSpin(static_cast<int>(FWorlds.size()) <= UsableCores() ? 100 : 0) {
    for (std::size_t index = 1; index < FWorlds.size(); ++index) {
        try {
            FThreads.emplace_back([this, index] { Work(static_cast<int>(index)); });
        } catch (const std::system_error&) {
            break;
        }
    }
}

TParallelWork::~TParallelWork() {
    Retire();
    for (std::thread& thread : FThreads) thread.join();
}

void TParallelWork::Retire(std::function<void(const TWorld&)> afterwards) {
    std::unique_lock lock(FHelpMutex);
    if (FRetired) return;
    FRetired = true;
    FAfterwards = std::move(afterwards);
    FQuit.store(true);
    FGeneration.fetch_add(1, std::memory_order_release);
    FGeneration.notify_all();
    // A helper's last step is under the lock, so the pool may go once this returns.
    FHelpersLeft.wait(lock, [&] { return FHelpers.load() == 0; });
}

bool TParallelWork::Enlist() {
    std::lock_guard lock(FHelpMutex);
    if (FRetired) return false;
    FHelpers.fetch_add(1);
    return true;
}

void TParallelWork::Help(const TWorld& world) {
    Serve(world);
    std::lock_guard lock(FHelpMutex);
    FHelpers.fetch_sub(1);
    FHelpersLeft.notify_all();
}

void TParallelWork::Work(int index) {
    TFloatingPointTraps traps;
    TWatchedThread watched(FWatch);
    Serve(FWorlds[index]);
    if (FAfterwards) FAfterwards(FWorlds[index]);
}

void TParallelWork::Serve(const TWorld& world) {
    // A thread that comes after some phases joins the one open now, if any.
    unsigned seen = 0;
    for (;;) {
        SpinThenWait(FGeneration, seen, FSpin, [&] { return FGeneration.load(std::memory_order_acquire) != seen; });
        seen = FGeneration.load(std::memory_order_acquire);
        if (FQuit.load()) return;
        // Joining and closing are both sequentially consistent: either the
        // caller sees this worker active, or the worker sees the phase closed.
        FActive.fetch_add(1);
        if (FOpen.load() == seen) RunChunks(world);
        if (FActive.fetch_sub(1) == 1) FActive.notify_one();
    }
}

void TParallelWork::RunChunks(const TWorld& world) {
    const std::atomic<bool>* stop = FWatch ? &FWatch->Requested() : nullptr;
    for (;;) {
        if (stop && stop->load(std::memory_order_relaxed)) {
            FStopped.store(true);
            return;
        }
        const int chunk = FNext.fetch_add(1, std::memory_order_relaxed);
        if (chunk >= FChunks || chunk > FFaultChunk.load()) return;
        const int first = chunk * FChunk;
        try {
            (*FPhase)(world, first, std::min(first + FChunk, FCount));
        } catch (const TStopRequest&) {
            FStopped.store(true);
            return;
        } catch (...) {
            std::lock_guard lock(FFaultMutex);
            if (chunk < FFaultChunk.load()) {
                FFaultChunk.store(chunk);
                FFault = std::current_exception();
            }
            return;
        }
    }
}

void TParallelWork::ForChunks(int count, int chunk, const TColumnPhase& phase) {
    if (count <= 0) return;
    FPhase = &phase;
    FCount = count;
    FChunk = chunk;
    FChunks = (count + chunk - 1) / chunk;
    FNext.store(0);
    FFaultChunk.store(INT_MAX);
    FFault = nullptr;
    FStopped.store(false);
    unsigned generation = FGeneration.load(std::memory_order_relaxed) + 1;
    if (generation == 0) generation = 1;  // 0 is "no phase open"
    FOpen.store(generation);
    FGeneration.store(generation, std::memory_order_release);
    FGeneration.notify_all();

    // Once the caller has no chunk left, every chunk is taken: only the
    // workers running one are waited for.
    RunChunks(FWorlds[0]);
    FOpen.store(0);
    for (int active = FActive.load(); active != 0; active = FActive.load())
        SpinThenWait(FActive, active, FSpin, [&] { return FActive.load(std::memory_order_acquire) != active; });
    FPhase = nullptr;
    if (FStopped.load()) throw TStopRequest{};
    if (FFault) std::rethrow_exception(std::exchange(FFault, nullptr));
}
