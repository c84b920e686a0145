/*
 * Points a file-wide slot at the caller's stop flag before installing the handlers, and on
 * destruction restores the old handlers before clearing the slot; because this state is shared,
 * two objects must not be alive at once.
 */
#include "cli/InterruptStop.h"

#include <csignal>
#include <cstring>

namespace {

// A handler may only touch lock-free atomics.
std::atomic<std::atomic<bool>*> gStopRequested{nullptr};
std::atomic<int> gSignal{0};
struct sigaction gPreviousInt, gPreviousTerm;

void OnInterrupt(int signal) {
    int none = 0;
    // Succeeds only while the value is 0, so SIGINT followed by SIGTERM leaves 2.
    gSignal.compare_exchange_strong(none, signal);
    if (std::atomic<bool>* stop = gStopRequested.load()) stop->store(true);
}

}  // namespace

TInterruptStop::TInterruptStop(std::atomic<bool>& stopRequested) {
    gSignal.store(0);
    gStopRequested.store(&stopRequested);
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = OnInterrupt;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &gPreviousInt);
    sigaction(SIGTERM, &action, &gPreviousTerm);
}

TInterruptStop::~TInterruptStop() {
    sigaction(SIGINT, &gPreviousInt, nullptr);
    sigaction(SIGTERM, &gPreviousTerm, nullptr);
    gStopRequested.store(nullptr);
}

int TInterruptStop::Signal() const { return gSignal.load(); }
