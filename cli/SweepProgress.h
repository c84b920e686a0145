#pragma once
// The progress line of a sweep on standard error, only when that is a
// terminal: points done, failures and the time left, rewritten in place.

#include <chrono>

class TSweepProgress {
public:
    explicit TSweepProgress(long long points);
    ~TSweepProgress();  // ends the line
    TSweepProgress(const TSweepProgress&) = delete;
    TSweepProgress& operator=(const TSweepProgress&) = delete;

    void PointDone(bool failed);

private:
    void Show() const;

    bool FShown;
    long long FPoints, FDone = 0, FFailed = 0;
    std::chrono::steady_clock::time_point FStart;
};
