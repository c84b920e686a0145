/*
 * Splits the filters into consecutive groups of balanced cost and runs the groups as tasks of one
 * pool, each filter writing its estimates and error statistics into its own record.
 * RunFilterGroups plans the split and calls RunFilter per index, which picks the fit log and
 * passes on to RunFilterOn. Groups share just the outcome arrays and the progress index, both
 * under a mutex; after the tasks end, a scan in run order turns the outcomes into a return or an
 * exception.
 */
#include "app/study/FilterGroups.h"

#include <algorithm>
#include <array>
#include <exception>
#include <memory>
#include <mutex>

#include "engine/FilterResult.h"
#include "engine/FilterTable.h"
#include "engine/ParallelWork.h"
#include "engine/StepStatistics.h"
#include "platform/StopSignal.h"

namespace {

// The filters' relative cost per realization and step, as measured on the
// linear study (AOF, MAOF, DUOF, FOS, MFOS).
constexpr std::array<int, kFilterCount> kFilterCost{6, 5, 3, 4, 5};

int CostOf(int first, int count) {
    int sum = 0;
    for (int f = first; f < first + count; ++f) sum += kFilterCost[f];
    return sum;
}

// Where each filter ends up, for the failure and the progress.
enum class TFilterState { fsWaiting, fsDone, fsFailed, fsStopped };

}  // namespace

std::unique_ptr<TColumnWork> MakeColumnWork(const std::vector<TWorld>& worlds, int first, int count, TStopWatch& watch,
                                            int realizations) {
    // Both kinds of work are handed a pointer into watch, so watch has to outlive the work.
    if (count == 1) return std::make_unique<TSerialWork>(worlds[first], &watch.Requested());
    std::vector<TWorld> own(worlds.begin() + first, worlds.begin() + first + count);
    return std::make_unique<TParallelWork>(std::move(own), &watch, TParallelWork::ColumnChunkFor(realizations, count));
}

std::vector<TFilterGroup> PlanFilterGroups(int threads) {
    // Zero or negative threads give one group, and more threads than filters give one filter per
    // group.
    const int groups = std::clamp(threads, 1, kFilterCount);
    // Consecutive filters, the split with the smallest largest cost.
    std::vector<TFilterGroup> best;
    int bestCost = 0;
    // Bit f set means a group ends after filter f; the last filter closes a group without a bit.
    // For two groups the largest costs are 17, 12, 14 and 18, so the cut after filter 1 wins with
    // 11 against 12.
    for (unsigned cuts = 0; cuts < (1u << (kFilterCount - 1)); ++cuts) {
        if (__builtin_popcount(cuts) != groups - 1) continue;
        std::vector<TFilterGroup> plan;
        int first = 0, largest = 0;
        for (int f = 0; f < kFilterCount; ++f)
            if (f == kFilterCount - 1 || (cuts >> f & 1u)) {
                plan.push_back({first, f + 1 - first});
                largest = std::max(largest, CostOf(first, f + 1 - first));
                first = f + 1;
            }
        // The strict comparison keeps the first of equally good plans, so the same thread count
        // gives the same plan.
        if (best.empty() || largest < bestCost) {
            best = plan;
            bestCost = largest;
        }
    }
    return best;
}

void RunFilterOn(TColumnWork& work, int index, const TMatrix& states, const TMatrix& measurements, FilterResult& record,
                 const TFitLog& log, const TFilterOptions& options) {
    // Every filter writes each of its estimates before anything reads it.
    CreateFilterResult(record, states.Rows(), states.Cols(), TMatrixFill::flWrittenBeforeRead,
                       options.KeepEstimates ? 0 : kRowChunk);
    TStepStatistics statistics(record, states, options.FinishedSteps);
    FilterTable()[index].Run(work, states, measurements, *record.Estimates, log.Measured(statistics));
    // Complete has to come before the release: the statistics are built over record, whose
    // estimates are given up next.
    statistics.Complete();
    if (!options.KeepEstimates) ReleaseObject(record.Estimates);
}

void RunFilter(TColumnWork& work, int index, TModellingResults& results, TTrainedFits* fits,
               const TFilterOptions& options) {
    // Each filter records into its own entry of fits, so groups running side by side do not write
    // to the same one.
    const TFitLog log = fits ? TFitLog::Recording((*fits)[index], results.FStates->Rows()) : TFitLog();
    RunFilterOn(work, index, *results.FStates, *results.FMeasurements, results.Filter(index), log, options);
}

void RunFilterGroups(TParallelWork& pool, TStopWatch& watch, TModellingResults& results, TTrainedFits* fits,
                     const TFilterOptions& options, const std::function<void(int index)>& shown, int& failed) {
    const std::vector<TFilterGroup> plan = PlanFilterGroups(pool.Threads());
    std::mutex mutex;
    std::array<TFilterState, kFilterCount> state{};
    std::array<std::exception_ptr, kFilterCount> failure{};
    int firstShown = 0;

    // A group's filters in order until the first that does not succeed. Chunks
    // as for the group's share of the threads: more of them only cost (measured
    // on the linear study at 15 threads: 0.057 s with 500 columns a chunk, 0.054 s with 1024).
    const int groups = static_cast<int>(plan.size());
    // With 15 threads and 5 groups, chunks are sized as for 15 / 5 + 1 = 4 threads.
    const int columnChunk = TParallelWork::ColumnChunkFor(results.FStates->Cols(), pool.Threads() / groups + 1);
    pool.RunTasks(groups, columnChunk, [&](TColumnWork& lane, int g) {
        const TFilterGroup& group = plan[g];
        for (int index = group.First; index < group.First + group.Count; ++index) {
            TFilterState outcome = TFilterState::fsDone;
            std::exception_ptr fault;
            try {
                // A stop requested between two filters takes effect here, before the next one
                // starts.
                if (watch.Requested().load()) throw TStopRequest{};
                RunFilter(lane, index, results, fits, options);
            } catch (const TStopRequest&) {
                outcome = TFilterState::fsStopped;
            } catch (...) {
                // The fault is stored and not thrown out of the task, so the other groups go on
                // and an earlier filter's failure can still be found.
                outcome = TFilterState::fsFailed;
                fault = std::current_exception();
            }
            std::lock_guard lock(mutex);
            state[index] = outcome;
            failure[index] = fault;
            while (firstShown < kFilterCount && state[firstShown] == TFilterState::fsDone) ++firstShown;
            // The callback runs under the mutex, so a slow one holds up other groups' bookkeeping.
            // If filter 2 finishes while filter 0 is running, it receives 0.
            if (firstShown < kFilterCount) shown(firstShown);
            // The group's later filters stay fsWaiting.
            if (outcome != TFilterState::fsDone) break;
        }
    });

    // The lowest filter that is not done decides. If 1 and 3 both failed, 1 is rethrown; if 1 was
    // stopped, the stop wins over 3's failure. A waiting filter is not met first, since the one
    // that ended its group has a lower index. failed is set before each throw so the caller can
    // read it.
    for (int index = 0; index < kFilterCount; ++index) {
        failed = index;
        if (state[index] == TFilterState::fsFailed) std::rethrow_exception(failure[index]);
        if (state[index] != TFilterState::fsDone) throw TStopRequest{};
    }
    failed = -1;
}
