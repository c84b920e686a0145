#pragma once
// Phases on a pool of threads: one world per thread, the calling thread being
// the first. Chunks are handed out in increasing order; a fault ends its
// chunk, no chunk after the earliest faulted one is started, and every chunk
// before it runs to its end, so the fault reported is the one the chunks in
// order meet first. Each worker keeps the floating-point trap settings for its
// whole life and is watched by the stop watch, if any.
//
// Several phases may be open at once: tasks run side by side on the pool's
// threads (RunTasks), each giving its phases through a lane of its own with
// its thread's world. A thread without chunks of its own takes those of the
// open phase with the most left; a lane whose last chunks run elsewhere takes
// other phases' chunks one at a time meanwhile, and sleeps when there are none.
// Which thread runs a chunk changes none of its doubles.

#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/ColumnWork.h"

class TStopWatch;

class TParallelWork : public TColumnWork {
public:
    // Starts worlds.size() - 1 worker threads (fewer when the system refuses
    // more); phases over columns go in chunks of columnChunk.
    TParallelWork(std::vector<TWorld> worlds, TStopWatch* watch, int columnChunk);
    ~TParallelWork() override;
    TParallelWork(const TParallelWork&) = delete;
    TParallelWork& operator=(const TParallelWork&) = delete;

    // On the caller's world.
    void ForChunks(int count, int chunk, const TColumnPhase& phase) override;
    int ColumnChunk() const override { return FColumnChunk; }
    // A chunk size that gives every thread several chunks to balance.
    static int ColumnChunkFor(int columns, int threads);

    // The threads taking this pool's chunks: the caller's and the workers.
    int Threads() const { return 1 + static_cast<int>(FThreads.size()); }
    // The caller's work over columns of that many realizations, with chunks for them.
    std::unique_ptr<TColumnWork> Columns(int realizations);

    // Runs task(lane, index) for every index in [0, count) on the pool's
    // threads, each task on one thread from start to end (a task per thread
    // while there are threads, the caller's among them), its lane's phases
    // over columns in chunks of columnChunk; returns when all are done. Ends
    // with the exception of the first task in index order that ended with one.
    using TTask = std::function<void(TColumnWork& lane, int index)>;
    void RunTasks(int count, int columnChunk, const TTask& task);

private:
    struct TSlot;
    class TLane;

    void Work(int index);
    // Takes tasks and chunks on thread index, sleeping when there are none, until done().
    template <class Done>
    void Serve(int index, Done done);
    // The phase of thread index's lane.
    void RunPhase(int index, int count, int chunk, const TColumnPhase& phase);
    // Runs chunks of slot's phase until none is left to take, or only one when single.
    void RunChunks(TSlot& slot, const TColumnPhase& body, const TWorld& world, bool single);
    // Takes chunks of the open phase of another thread with the most left, if any.
    bool HelpBusiest(int index, bool single);
    // Runs the next task not yet taken on thread index, if any.
    bool TakeTask(int index);

    std::vector<TWorld> FWorlds;
    TStopWatch* FWatch;
    int FColumnChunk;
    std::chrono::microseconds FSpin;  // how long a waiting thread spins before it sleeps
    std::unique_ptr<TSlot[]> FSlots;  // by thread: the phase its lane has open
    std::vector<std::thread> FThreads;

    // Moves on with every phase opened, task given out or ended, and the end:
    // idle threads wait for it.
    std::atomic<unsigned> FWakes{0};
    std::atomic<bool> FQuit{false};

    std::mutex FTaskMutex;
    const TTask* FTask = nullptr;                       // under FTaskMutex, while RunTasks runs
    int FTaskCount = 0, FTaskNext = 0, FTaskChunk = 1;  // under FTaskMutex
    std::atomic<bool> FTaskWaiting{false};              // some task is not yet taken
    std::atomic<int> FTasksLeft{0};
    std::vector<std::exception_ptr> FTaskFaults;  // by task, under FTaskMutex
};
