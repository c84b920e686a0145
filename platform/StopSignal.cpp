/*
 * Breaks off running computations by a signal to their threads. The watcher thread of a TStopWatch
 * polls the request flag and, once it is set, signals the registered threads repeatedly until the
 * watch is destroyed. The handler throws TStopRequest only where the predicate given to
 * SetUnwindableCode accepts the interrupted address; elsewhere it returns and a later signal tries
 * again.
 */
#include "platform/StopSignal.h"

#include <signal.h>
#include <ucontext.h>

#include <chrono>
#include <cstring>
#include <system_error>

#include "platform/Cp1251.h"
#include "platform/Exceptions.h"
#include "platform/FloatingPoint.h"

namespace {

std::atomic<TUnwindableCode> gUnwindable{nullptr};
// Watches whose stop is pending: a signal that arrives late, when none is, is ignored.
std::atomic<int> gStopping{0};

int StopSignalNumber() { return SIGRTMIN + 2; }

void OnStopSignal(int, siginfo_t*, void* context) {
    if (gStopping.load() == 0) return;
    const TUnwindableCode inside = gUnwindable.load();
    const auto* machine = &static_cast<ucontext_t*>(context)->uc_mcontext;
    // The exception unwinds from this interrupted instruction, so its address decides whether a
    // throw is possible.
    const auto address = static_cast<uintptr_t>(machine->gregs[REG_RIP]);
    if (!inside || !inside(address)) return;
    // Leaving by a throw skips the kernel's restoring of the FPU state, so the trap settings are
    // loaded by hand.
    asm volatile("fnclex");
    const uint16_t cw = kTrapControlWord;
    const uint32_t mxcsr = kTrapMxcsr;
    asm volatile("fldcw %0" : : "m"(cw));
    asm volatile("ldmxcsr %0" : : "m"(mxcsr));
    throw TStopRequest{};
}

void InstallStopSignal() {
    static const bool installed = [] {
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_sigaction = OnStopSignal;
        // NODEFER: the handler may be left by a throw; RESTART: waits elsewhere go on.
        action.sa_flags = SA_SIGINFO | SA_NODEFER | SA_RESTART;
        sigemptyset(&action.sa_mask);
        return sigaction(StopSignalNumber(), &action, nullptr) == 0;
    }();
    if (!installed) throw Exception(Cp1251("Не удалось установить обработчик остановки вычислений."));
}

}  // namespace

void SetUnwindableCode(TUnwindableCode inside) { gUnwindable.store(inside); }

TStopWatch::TStopWatch(const std::atomic<bool>& requested) : FRequested(requested) {
    InstallStopSignal();
    // Without the watcher (the system refuses the thread) a stop is seen at the checks only.
    try {
        FWatcher = std::thread([this] { Run(); });
    } catch (const std::system_error&) {}
}

TStopWatch::~TStopWatch() {
    {
        std::lock_guard lock(FMutex);
        FEnded = true;
    }
    FWake.notify_one();
    if (FWatcher.joinable()) FWatcher.join();
}

void TStopWatch::Watch(pthread_t thread) {
    std::lock_guard lock(FMutex);
    FThreads.push_back(thread);
}

// Run holds the same mutex while signalling, so once this returns the watch sends the thread no
// further signal and it may end.
void TStopWatch::Forget(pthread_t thread) {
    std::lock_guard lock(FMutex);
    for (auto it = FThreads.begin(); it != FThreads.end(); ++it)
        if (pthread_equal(*it, thread)) {
            FThreads.erase(it);
            return;
        }
}

void TStopWatch::Run() {
    using namespace std::chrono_literals;
    bool stopping = false;
    std::unique_lock lock(FMutex);
    while (!FEnded) {
        // Waiting releases the mutex, which lets threads register and leave between rounds.
        FWake.wait_for(lock, stopping ? 5ms : 20ms);
        if (FEnded || !FRequested.load()) continue;
        // Counted once per watch and before its first signal, since the handler ignores signals at
        // zero. Being a count, it stays above zero while another watch is still stopping.
        if (!stopping) gStopping.fetch_add(1);
        stopping = true;
        for (pthread_t thread : FThreads) pthread_kill(thread, StopSignalNumber());
    }
    if (stopping) gStopping.fetch_sub(1);
}

// Must be destroyed on the thread that created it, as both ends use pthread_self. A null watch
// makes it do nothing.
TWatchedThread::TWatchedThread(TStopWatch* watch) : FWatch(watch) {
    if (FWatch) FWatch->Watch(pthread_self());
}

TWatchedThread::~TWatchedThread() {
    if (FWatch) FWatch->Forget(pthread_self());
}
