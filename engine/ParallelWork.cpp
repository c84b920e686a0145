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
template <class T>
void SpinThenWait(const std::atomic<T>& word, T seen, std::chrono::microseconds spin) {
    const auto until = std::chrono::steady_clock::now() + spin;
    for (int round = 0; word.load(std::memory_order_acquire) == seen; ++round) {
        __builtin_ia32_pause();
        if ((round & 255) == 255 && std::chrono::steady_clock::now() > until) {
            word.wait(seen);
            return;
        }
    }
}

}  // namespace

// A thread's open phase. Its fields are set before Body, and stay until Body
// is null again and no other thread is inside: the owner waits for that
// before it returns. Joining (Running up, then Body read) and closing (Body
// null, then Running read) are sequentially consistent: either the owner
// sees the other thread inside, or that thread sees the phase closed.
struct alignas(64) TParallelWork::TSlot {
    std::atomic<const TColumnPhase*> Body{nullptr};
    std::atomic<int> Count{0}, Chunk{1}, Chunks{0};
    std::atomic<int> Next{0};
    std::atomic<int> FaultChunk{INT_MAX};
    std::atomic<bool> Stopped{false};
    std::atomic<int> Running{0};  // other threads inside (or looking whether they may be)
    std::mutex FaultMutex;
    std::exception_ptr Fault;

    // Chunks left to take; 0 when none (a fault or a stop leaves none).
    int Left() const {
        const int next = Next.load(std::memory_order_relaxed);
        if (Stopped.load(std::memory_order_relaxed) || next > FaultChunk.load(std::memory_order_relaxed)) return 0;
        return std::max(Chunks.load(std::memory_order_relaxed) - next, 0);
    }
};

class TParallelWork::TLane : public TColumnWork {
public:
    TLane(TParallelWork& pool, int index, int columnChunk) : FPool(pool), FIndex(index), FColumnChunk(columnChunk) {}
    void ForChunks(int count, int chunk, const TColumnPhase& phase) override {
        FPool.RunPhase(FIndex, count, chunk, phase);
    }
    int ColumnChunk() const override { return FColumnChunk; }

private:
    TParallelWork& FPool;
    int FIndex;
    int FColumnChunk;
};

int TParallelWork::ColumnChunkFor(int columns, int threads) {
    return std::clamp(columns / (4 * std::max(threads, 1)), 16, 1024);
}

TParallelWork::TParallelWork(std::vector<TWorld> worlds, TStopWatch* watch, int columnChunk)
    : FWorlds(std::move(worlds)),
      FWatch(watch),
      FColumnChunk(columnChunk),
      FSpin(static_cast<int>(FWorlds.size()) <= UsableCores() ? 100 : 0),
      FSlots(std::make_unique<TSlot[]>(FWorlds.size())) {
    for (std::size_t index = 1; index < FWorlds.size(); ++index) {
        try {
            FThreads.emplace_back([this, index] { Work(static_cast<int>(index)); });
        } catch (const std::system_error&) {
            break;
        }
    }
}

TParallelWork::~TParallelWork() {
    FQuit.store(true);
    FWakes.fetch_add(1);
    FWakes.notify_all();
    for (std::thread& thread : FThreads) thread.join();
}

std::unique_ptr<TColumnWork> TParallelWork::Columns(int realizations) {
    return std::make_unique<TLane>(*this, 0, ColumnChunkFor(realizations, Threads()));
}

void TParallelWork::ForChunks(int count, int chunk, const TColumnPhase& phase) { RunPhase(0, count, chunk, phase); }

void TParallelWork::RunChunks(TSlot& slot, const TColumnPhase& body, const TWorld& world, bool single) {
    const std::atomic<bool>* stop = FWatch ? &FWatch->Requested() : nullptr;
    const int count = slot.Count.load(std::memory_order_relaxed), size = slot.Chunk.load(std::memory_order_relaxed),
              chunks = slot.Chunks.load(std::memory_order_relaxed);
    for (;;) {
        if (stop && stop->load(std::memory_order_relaxed)) {
            slot.Stopped.store(true);
            return;
        }
        const int chunk = slot.Next.fetch_add(1, std::memory_order_relaxed);
        if (chunk >= chunks || chunk > slot.FaultChunk.load()) return;
        const int first = chunk * size;
        try {
            body(world, first, std::min(first + size, count));
        } catch (const TStopRequest&) {
            slot.Stopped.store(true);
            return;
        } catch (...) {
            std::lock_guard lock(slot.FaultMutex);
            if (chunk < slot.FaultChunk.load()) {
                slot.FaultChunk.store(chunk);
                slot.Fault = std::current_exception();
            }
            return;
        }
        if (single) return;
    }
}

bool TParallelWork::HelpBusiest(int index, bool single) {
    const int threads = static_cast<int>(FWorlds.size());
    int busiest = -1, most = 0;
    for (int other = 0; other < threads; ++other) {
        const TSlot& slot = FSlots[other];
        if (other == index || !slot.Body.load(std::memory_order_relaxed)) continue;
        if (const int left = slot.Left(); left > most) busiest = other, most = left;
    }
    if (busiest < 0) return false;
    TSlot& slot = FSlots[busiest];
    slot.Running.fetch_add(1);
    const TColumnPhase* body = slot.Body.load();
    if (body) RunChunks(slot, *body, FWorlds[index], single);
    if (slot.Running.fetch_sub(1) == 1) slot.Running.notify_all();
    return body != nullptr;
}

void TParallelWork::RunPhase(int index, int count, int chunk, const TColumnPhase& body) {
    if (count <= 0) return;
    TSlot& slot = FSlots[index];
    slot.Count.store(count, std::memory_order_relaxed);
    slot.Chunk.store(chunk, std::memory_order_relaxed);
    slot.Chunks.store((count + chunk - 1) / chunk, std::memory_order_relaxed);
    slot.Next.store(0, std::memory_order_relaxed);
    slot.FaultChunk.store(INT_MAX, std::memory_order_relaxed);
    slot.Stopped.store(false, std::memory_order_relaxed);
    slot.Fault = nullptr;
    slot.Body.store(&body);
    FWakes.fetch_add(1);
    FWakes.notify_all();

    RunChunks(slot, body, FWorlds[index], false);
    // Every chunk is taken: the phase closes, and the threads still in it are
    // waited for, meanwhile taking other phases' chunks one at a time.
    slot.Body.store(nullptr);
    for (int running = slot.Running.load(); running != 0; running = slot.Running.load())
        if (!HelpBusiest(index, true)) SpinThenWait(slot.Running, running, FSpin);
    if (slot.Stopped.load()) throw TStopRequest{};
    if (slot.Fault) std::rethrow_exception(std::exchange(slot.Fault, nullptr));
}

bool TParallelWork::TakeTask(int index) {
    if (!FTaskWaiting.load()) return false;
    int task = 0;
    const TTask* run = nullptr;
    int columnChunk = 1;
    {
        std::lock_guard lock(FTaskMutex);
        if (FTaskNext >= FTaskCount) return false;
        task = FTaskNext++;
        if (FTaskNext == FTaskCount) FTaskWaiting.store(false);
        run = FTask;
        columnChunk = FTaskChunk;
    }
    TLane lane(*this, index, columnChunk);
    std::exception_ptr fault;
    try {
        (*run)(lane, task);
    } catch (...) {
        fault = std::current_exception();
    }
    {
        std::lock_guard lock(FTaskMutex);
        FTaskFaults[task] = fault;
    }
    if (FTasksLeft.fetch_sub(1) == 1) {
        FWakes.fetch_add(1);
        FWakes.notify_all();
    }
    return true;
}

template <class Done>
void TParallelWork::Serve(int index, Done done) {
    for (;;) {
        const unsigned seen = FWakes.load();
        if (done()) return;
        if (TakeTask(index) || HelpBusiest(index, false)) continue;
        SpinThenWait(FWakes, seen, FSpin);
    }
}

void TParallelWork::Work(int index) {
    TFloatingPointTraps traps;
    TWatchedThread watched(FWatch);
    Serve(index, [this] { return FQuit.load(); });
}

void TParallelWork::RunTasks(int count, int columnChunk, const TTask& task) {
    if (count <= 0) return;
    {
        std::lock_guard lock(FTaskMutex);
        FTask = &task;
        FTaskChunk = columnChunk;
        FTaskCount = count;
        FTaskNext = 0;
        FTaskFaults.assign(count, nullptr);
    }
    FTasksLeft.store(count);
    FTaskWaiting.store(true);
    FWakes.fetch_add(1);
    FWakes.notify_all();
    Serve(0, [this] { return FTasksLeft.load() == 0; });
    std::vector<std::exception_ptr> faults;
    {
        std::lock_guard lock(FTaskMutex);
        FTask = nullptr;
        FTaskCount = FTaskNext = 0;
        faults.swap(FTaskFaults);
    }
    for (const std::exception_ptr& fault : faults)
        if (fault) std::rethrow_exception(fault);
}
