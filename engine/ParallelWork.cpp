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
template <class Ready>
void SpinUntil(std::chrono::microseconds spin, Ready ready) {
    if (spin.count() == 0) return;
    const auto until = std::chrono::steady_clock::now() + spin;
    for (int round = 0; !ready(); ++round) {
        __builtin_ia32_pause();
        if ((round & 255) == 255 && std::chrono::steady_clock::now() > until) return;
    }
}

}  // namespace

struct TParallelWork::TPhase {
    TPhase(const TColumnPhase& body, int count, int chunk)
        : Body(body), Count(count), Chunk(chunk), Chunks((count + chunk - 1) / chunk) {}

    // No chunk is left to take.
    bool Exhausted() const {
        const int next = Next.load(std::memory_order_relaxed);
        return Stopped.load(std::memory_order_relaxed) || next >= Chunks || next > FaultChunk.load();
    }

    const TColumnPhase& Body;
    const int Count, Chunk, Chunks;
    std::atomic<int> Next{0};
    std::atomic<int> FaultChunk{INT_MAX};
    std::atomic<bool> Stopped{false};
    // Threads other than its owner inside it; changed under the pool's mutex.
    std::atomic<int> Running{0};
    std::condition_variable Done;  // Running reached 0
    std::mutex FaultMutex;
    std::exception_ptr Fault;
};

class TParallelWork::TLane : public TColumnWork {
public:
    TLane(TParallelWork& pool, const TWorld& world, int columnChunk)
        : FPool(pool), FWorld(world), FColumnChunk(columnChunk) {}
    void ForChunks(int count, int chunk, const TColumnPhase& phase) override {
        FPool.RunPhase(FWorld, count, chunk, phase);
    }
    int ColumnChunk() const override { return FColumnChunk; }

private:
    TParallelWork& FPool;
    const TWorld& FWorld;
    int FColumnChunk;
};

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
    {
        std::lock_guard lock(FMutex);
        FQuit = true;
    }
    FWake.notify_all();
    for (std::thread& thread : FThreads) thread.join();
}

std::unique_ptr<TColumnWork> TParallelWork::Columns(int realizations) {
    return std::make_unique<TLane>(*this, FWorlds[0], ColumnChunkFor(realizations, Threads()));
}

void TParallelWork::ForChunks(int count, int chunk, const TColumnPhase& phase) {
    RunPhase(FWorlds[0], count, chunk, phase);
}

TParallelWork::TPhase* TParallelWork::Busiest() const {
    TPhase* busiest = nullptr;
    int most = 0;
    for (TPhase* phase : FOpen) {
        const int left = phase->Chunks - phase->Next.load(std::memory_order_relaxed);
        if (!phase->Exhausted() && left > most) busiest = phase, most = left;
    }
    return busiest;
}

bool TParallelWork::Help(std::unique_lock<std::mutex>& lock, const TWorld& world, bool single) {
    TPhase* phase = Busiest();
    if (!phase) return false;
    phase->Running.fetch_add(1);
    lock.unlock();
    RunChunks(*phase, world, single);
    lock.lock();
    if (phase->Running.fetch_sub(1) == 1) phase->Done.notify_one();
    return true;
}

void TParallelWork::RunChunks(TPhase& phase, const TWorld& world, bool single) {
    const std::atomic<bool>* stop = FWatch ? &FWatch->Requested() : nullptr;
    for (;;) {
        if (stop && stop->load(std::memory_order_relaxed)) {
            phase.Stopped.store(true);
            return;
        }
        const int chunk = phase.Next.fetch_add(1, std::memory_order_relaxed);
        if (chunk >= phase.Chunks || chunk > phase.FaultChunk.load()) return;
        const int first = chunk * phase.Chunk;
        try {
            phase.Body(world, first, std::min(first + phase.Chunk, phase.Count));
        } catch (const TStopRequest&) {
            phase.Stopped.store(true);
            return;
        } catch (...) {
            std::lock_guard lock(phase.FaultMutex);
            if (chunk < phase.FaultChunk.load()) {
                phase.FaultChunk.store(chunk);
                phase.Fault = std::current_exception();
            }
            return;
        }
        if (single) return;
    }
}

void TParallelWork::RunPhase(const TWorld& world, int count, int chunk, const TColumnPhase& body) {
    if (count <= 0) return;
    TPhase phase(body, count, chunk);
    {
        std::lock_guard lock(FMutex);
        FOpen.push_back(&phase);
    }
    FOpened.fetch_add(1, std::memory_order_release);
    FWake.notify_all();

    RunChunks(phase, world, false);
    // Every chunk is taken: no thread joins the phase any more, those in it are
    // waited for, meanwhile taking other phases' chunks one at a time.
    std::unique_lock lock(FMutex);
    FOpen.erase(std::find(FOpen.begin(), FOpen.end(), &phase));
    while (phase.Running.load() != 0) {
        if (Help(lock, world, true)) continue;
        const unsigned opened = FOpened.load(std::memory_order_acquire);
        lock.unlock();
        SpinUntil(FSpin, [&] {
            return phase.Running.load(std::memory_order_acquire) == 0 ||
                   FOpened.load(std::memory_order_acquire) != opened;
        });
        lock.lock();
        if (FOpened.load() == opened) phase.Done.wait(lock, [&] { return phase.Running.load() == 0; });
    }
    lock.unlock();
    if (phase.Stopped.load()) throw TStopRequest{};
    if (phase.Fault) std::rethrow_exception(phase.Fault);
}

void TParallelWork::Serve(std::unique_lock<std::mutex>& lock, const TWorld& world, bool tasks,
                          const std::function<bool()>& done) {
    while (!done()) {
        if (tasks && TaskWaiting()) {
            const int index = FTaskNext++;
            lock.unlock();
            RunTask(index, world);
            lock.lock();
            continue;
        }
        if (Help(lock, world, false)) continue;
        const unsigned opened = FOpened.load(std::memory_order_acquire);
        lock.unlock();
        SpinUntil(FSpin, [&] { return FOpened.load(std::memory_order_acquire) != opened; });
        lock.lock();
        if (FOpened.load() == opened && !done() && !(tasks && TaskWaiting())) FWake.wait(lock);
    }
}

void TParallelWork::Work(int index) {
    TFloatingPointTraps traps;
    TWatchedThread watched(FWatch);
    std::unique_lock lock(FMutex);
    Serve(lock, FWorlds[index], true, [this] { return FQuit; });
}

void TParallelWork::RunTask(int index, const TWorld& world) {
    TLane lane(*this, world, FColumnChunk);
    std::exception_ptr fault;
    try {
        (*FTask)(lane, index);
    } catch (...) {
        fault = std::current_exception();
    }
    std::lock_guard lock(FMutex);
    FTaskFaults[index] = fault;
    if (--FTasksLeft == 0) {
        FOpened.fetch_add(1, std::memory_order_release);  // wakes a spinning caller
        FWake.notify_all();
    }
}

void TParallelWork::RunTasks(int count, const TTask& task) {
    if (count <= 0) return;
    std::unique_lock lock(FMutex);
    FTask = &task;
    FTaskCount = count;
    FTaskNext = 0;
    FTasksLeft = count;
    FTaskFaults.assign(count, nullptr);
    FWake.notify_all();
    Serve(lock, FWorlds[0], true, [this] { return FTasksLeft == 0; });
    FTask = nullptr;
    FTaskCount = FTaskNext = 0;
    for (std::exception_ptr& fault : FTaskFaults)
        if (fault) std::rethrow_exception(std::exchange(fault, nullptr));
}
