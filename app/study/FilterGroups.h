#pragma once
// The five filters at once. They only read the states and measurements, so a
// run on several threads splits them into groups that run side by side on one
// pool, each group its filters in order; the phases of all groups are open at
// once and every thread takes chunks of any of them, so the fits of different
// filters overlap and no thread waits for a group that is not its own. The
// outcome is the serial one: the filters that succeed give the same doubles,
// and the failure reported is that of the first failing filter in run order
// (a group stops at its own first).

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "app/study/ModellingRun.h"
#include "engine/FilterFits.h"
#include "engine/World.h"

class TParallelWork;
class TStopWatch;

// The filters first .. first + count - 1.
struct TFilterGroup {
    int First, Count;
};
// At most one group per thread; groups balanced by the filters' usual cost.
std::vector<TFilterGroup> PlanFilterGroups(int threads);

// The work over worlds first .. first + count - 1, for realizations columns:
// serial on one world, else on their threads, the first being the caller's.
std::unique_ptr<TColumnWork> MakeColumnWork(const std::vector<TWorld>& worlds, int first, int count, TStopWatch& watch,
                                            int realizations);

// What a run asks of each filter besides its statistics.
struct TFilterOptions {
    // Without them the record's Estimates are left empty: the statistics are
    // taken step by step on a window of the latest steps, which saves the matrix.
    bool KeepEstimates = true;
    // Each step a filter finishes adds one here, when given.
    std::atomic<int>* FinishedSteps = nullptr;
};

// One filter (0..4 = AOF..MFOS) on the given realizations with its error
// statistics into record; what it fits goes through log.
void RunFilterOn(TColumnWork& work, int index, const TMatrix& states, const TMatrix& measurements, FilterResult& record,
                 const TFitLog& log, const TFilterOptions& options = {});
// One filter on the run's realizations into results.Filter(index); with fits
// given, what it fitted is kept there (which changes none of its doubles).
void RunFilter(TColumnWork& work, int index, TModellingResults& results, TTrainedFits* fits = nullptr,
               const TFilterOptions& options = {});

// Runs every filter in its group, the groups as tasks of pool. shown(index)
// is called, under a lock, with the first filter not yet finished each time
// that changes. Ends with the failure of the first failing filter, or
// TStopRequest; failed says at which filter.
void RunFilterGroups(TParallelWork& pool, TStopWatch& watch, TModellingResults& results, TTrainedFits* fits,
                     const TFilterOptions& options, const std::function<void(int index)>& shown, int& failed);
