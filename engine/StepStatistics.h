#pragma once
// A filter's error statistics taken as it goes: each group of kRowChunk steps
// as soon as the filter has finished them, while their rows are in the cache,
// so that its estimates may be a window of the latest kRowChunk steps. The
// doubles are those of ComputeErrorStatistics. A fault of the statistics waits
// until the filter has succeeded: the serial run meets the filter's own first.

#include <atomic>
#include <exception>

#include "core/Matrix.h"
#include "engine/FilterResult.h"

class TStepStatistics {
public:
    // The record's MeanError and ErrorVariance (one element per step) are
    // filled from its Estimates: every step, or a window of the latest
    // kRowChunk of them (step k in row k mod kRowChunk). Each finished step
    // also adds one to finished, when given (relaxed: a progress display reads it).
    TStepStatistics(FilterResult& record, const TMatrix& states, std::atomic<int>* finished = nullptr)
        : FRecord(record), FStates(states), FFinished(finished) {}

    int Steps() const { return FRecord.MeanError->Rows(); }
    // Steps 0 .. k are final; called for k = 0, 1, ... in order.
    void Finished(int k);
    // After the filter has succeeded: ends with the statistics' fault, if any.
    void Complete();

private:
    FilterResult& FRecord;
    const TMatrix& FStates;
    std::atomic<int>* FFinished;
    int FDone = 0;  // the steps whose statistics are taken
    std::exception_ptr FFault;
};
