#pragma once
// SIGINT and SIGTERM during a run of tirlan-batch: while an object lives they
// only ask the run to stop (the run then ends as stopped, with no results);
// afterwards the previous handling is back. The command writes no output of a
// stopped run and exits with 128 + the signal's number (130, 143).

#include <atomic>

class TInterruptStop {
public:
    explicit TInterruptStop(std::atomic<bool>& stopRequested);
    ~TInterruptStop();
    TInterruptStop(const TInterruptStop&) = delete;
    TInterruptStop& operator=(const TInterruptStop&) = delete;

    // The first signal that came, 0 if none.
    int Signal() const;
    int ExitStatus() const { return 128 + Signal(); }
};
