#pragma once
// Stopping a computation from another thread, even in the middle of one long
// compiled formula call.
//
// Code that may be stopped checks a flag at its own boundaries and throws
// TStopRequest. That is not enough while a single call of compiled code runs
// for seconds, so a TStopWatch also sends each watched thread a signal, again
// and again while the stop is pending. Its handler throws TStopRequest only when
// the thread was interrupted inside code that may be left that way (compiled
// formulas: they hold no lock and no object, and carry unwind entries, as for
// the floating-point faults); anywhere else it returns and the flag is seen at
// the next check. Leaving by a throw keeps the handler's fresh FPU state, so the
// handler loads the trap settings first: afterwards the x87 stack is empty and
// the traps are as the computation had them.

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>
#include <condition_variable>

struct TStopRequest {};

// Says whether an interrupted instruction address lies in code that a throw
// may leave. Called inside the signal handler: async-signal-safe, no locks.
using TUnwindableCode = bool (*)(uintptr_t address);
void SetUnwindableCode(TUnwindableCode inside);

// Watches a stop flag for as long as it lives and, once the flag is set,
// interrupts the watched threads every few milliseconds.
class TStopWatch {
public:
    explicit TStopWatch(const std::atomic<bool>& requested);
    ~TStopWatch();
    TStopWatch(const TStopWatch&) = delete;
    TStopWatch& operator=(const TStopWatch&) = delete;

    const std::atomic<bool>& Requested() const { return FRequested; }
    void Watch(pthread_t thread);
    // After it returns, the thread gets no more signals from this watch.
    void Forget(pthread_t thread);

private:
    void Run();

    const std::atomic<bool>& FRequested;
    std::mutex FMutex;
    std::condition_variable FWake;
    bool FEnded = false;
    std::vector<pthread_t> FThreads;
    std::thread FWatcher;
};

// The calling thread, watched for the lifetime of the object (a null watch watches nothing).
class TWatchedThread {
public:
    explicit TWatchedThread(TStopWatch* watch);
    ~TWatchedThread();
    TWatchedThread(const TWatchedThread&) = delete;
    TWatchedThread& operator=(const TWatchedThread&) = delete;

private:
    TStopWatch* FWatch;
};
