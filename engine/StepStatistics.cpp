#include "engine/StepStatistics.h"

#include <algorithm>

#include "engine/ColumnWork.h"

void TStepStatistics::Finished(int k) {
    if (FFinished) FFinished->fetch_add(1, std::memory_order_relaxed);
    const int end = k + 1;
    // The groups are those of the statistics over the whole matrix, so the first fault is theirs too.
    while (!FFault && FDone < end && (end - FDone >= kRowChunk || end == Steps())) {
        const int last = std::min(FDone + kRowChunk, end);
        try {
            FillErrorStatistics(FRecord, FStates, FDone, last);
        } catch (...) {
            FFault = std::current_exception();
        }
        FDone = last;
    }
}

void TStepStatistics::Complete() {
    if (FFault) std::rethrow_exception(FFault);
    FRecord.MeanError->Modified = true;
    FRecord.ErrorVariance->Modified = true;
}
