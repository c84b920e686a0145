#pragma once
// Phases on a pool of threads: one world per thread, the calling thread being
// the first. Chunks are handed out in increasing order; a fault ends its
// chunk, no chunk after the earliest faulted one is started, and every chunk
// before it runs to its end, so the fault reported is the one the chunks in
// order meet first. A phase ends when its chunks are taken and the workers
// that joined it are done: a worker that wakes only after that (on a busy
// machine, often) does not hold it up. Each worker keeps the floating-point
// trap settings for its whole life and is watched by the stop watch, if any.
//
// Threads from outside may help: one that enlists takes chunks of the phases
// like a worker, with a world of its own that no other thread uses meanwhile,
// until the pool retires. Which thread runs a chunk changes none of its doubles.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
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

    void ForChunks(int count, int chunk, const TColumnPhase& phase) override;
    int ColumnChunk() const override { return FColumnChunk; }
    // A chunk size that gives every thread several chunks to balance.
    static int ColumnChunkFor(int columns, int threads);

    // The threads taking this pool's chunks: the caller's, the workers and the helpers.
    int Threads() const { return 1 + static_cast<int>(FThreads.size()) + FHelpers.load(); }
    // A thread that is let in (true; never once the pool retires) calls Help
    // next, which returns when the pool retires.
    bool Enlist();
    void Help(const TWorld& world);
    // No phase follows: the helpers leave (this returns when they have), and
    // each worker runs afterwards with its world, then ends. The destructor
    // retires a pool that has not yet retired, and waits for its workers.
    void Retire(std::function<void(const TWorld&)> afterwards = {});

private:
    void Work(int index);
    void Serve(const TWorld& world);
    void RunChunks(const TWorld& world);

    std::vector<TWorld> FWorlds;
    TStopWatch* FWatch;
    int FColumnChunk;
    std::chrono::microseconds FSpin;  // how long a waiting thread spins before it sleeps
    std::vector<std::thread> FThreads;

    // The phase now running: written while no worker is in a phase, read by the
    // workers that join it.
    const TColumnPhase* FPhase = nullptr;
    int FCount = 0, FChunk = 1, FChunks = 0;

    std::atomic<bool> FQuit{false};
    // Moves on with each phase; idle workers wait for it.
    std::atomic<unsigned> FGeneration{0};
    // The generation of the phase workers may still join, 0 when none.
    std::atomic<unsigned> FOpen{0};
    // Workers inside the open phase (or checking whether they may join it).
    std::atomic<int> FActive{0};
    std::atomic<int> FNext{0};
    std::atomic<int> FFaultChunk{0};
    std::atomic<bool> FStopped{false};
    std::mutex FFaultMutex;
    std::exception_ptr FFault;

    // Set before FQuit, read by the workers once they see it.
    std::function<void(const TWorld&)> FAfterwards;
    std::atomic<int> FHelpers{0};
    std::mutex FHelpMutex;
    std::condition_variable FHelpersLeft;
    bool FRetired = false;  // under FHelpMutex
};
