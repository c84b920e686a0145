#include "app/study/FilterGroups.h"

#include <algorithm>
#include <array>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/FilterResult.h"
#include "engine/FilterTable.h"
#include "engine/ParallelWork.h"
#include "engine/StepStatistics.h"
#include "platform/FloatingPoint.h"
#include "platform/StopSignal.h"

namespace {

// The filters' relative cost per realization and step, as measured on the
// linear study (AOF, MAOF, DUOF, FOS, MFOS).
constexpr std::array<int, kFilterCount> kFilterCost{6, 5, 3, 4, 5};
// How much each filter gains from threads beyond its first, as measured on the
// whole run with every filter in a group of its own: the AOF's one phase
// scales well and is short anyway, the DUOF is its chain of fits and short
// phases, while the MAOF and MFOS, the longest, still gain up to 4-5 threads.
constexpr std::array<int, kFilterCount> kSpareThreadWeight{2, 3, 0, 1, 4};

int SumOf(const std::array<int, kFilterCount>& table, int first, int count) {
    int sum = 0;
    for (int f = first; f < first + count; ++f) sum += table[f];
    return sum;
}
int CostOf(int first, int count) { return SumOf(kFilterCost, first, count); }

// Where each filter ends up, for the failure and the progress.
enum class TFilterState { fsWaiting, fsDone, fsFailed, fsStopped };

std::unique_ptr<TParallelWork> MakePool(const std::vector<TWorld>& worlds, int first, int count, TStopWatch& watch,
                                        int columnChunk) {
    std::vector<TWorld> own(worlds.begin() + first, worlds.begin() + first + count);
    return std::make_unique<TParallelWork>(std::move(own), &watch, columnChunk);
}

// The groups' pools that threads done with their own group may help. A
// thread goes where the most is left per thread: the groups do not end at the
// same time, whatever the plan, and a thread that waits for the last of them
// is a core lost. Any group, the DUOF's too: the plan gives it no spare thread
// (its phases are short in a cheap study), but where a and b are costly its
// one thread was the run's critical path (arctg/ln/sqrt: 0.25 s of 0.25 s at
// 15 threads, 0.15 s with help).
class THelpBoard {
public:
    // The group's filters from next on are still to run on pool.
    void Open(int group, TParallelWork* pool, int next, int end) {
        std::lock_guard lock(FMutex);
        FEntries[group] = {pool, next, end};
    }
    void Next(int group, int next) {
        std::lock_guard lock(FMutex);
        FEntries[group].Next = next;
    }
    // After this no thread enlists in the group's pool.
    void Close(int group) {
        std::lock_guard lock(FMutex);
        FEntries[group] = {};
    }
    // Helps one pool after another until none is worth it.
    void Help(const TWorld& world) {
        while (TParallelWork* pool = Enlist()) pool->Help(world);
    }

private:
    struct TEntry {
        TParallelWork* Pool = nullptr;
        int Next = 0, End = 0;
    };

    TParallelWork* Enlist() {
        std::lock_guard lock(FMutex);
        TParallelWork* best = nullptr;
        double most = 0;
        for (const TEntry& entry : FEntries) {
            if (!entry.Pool) continue;
            const double left = static_cast<double>(CostOf(entry.Next, entry.End - entry.Next)) / entry.Pool->Threads();
            if (left > most) best = entry.Pool, most = left;
        }
        return best && best->Enlist() ? best : nullptr;
    }

    std::mutex FMutex;
    std::array<TEntry, kFilterCount> FEntries{};
};

}  // namespace

std::unique_ptr<TColumnWork> MakeColumnWork(const std::vector<TWorld>& worlds, int first, int count, TStopWatch& watch,
                                            int realizations) {
    if (count == 1) return std::make_unique<TSerialWork>(worlds[first], &watch.Requested());
    return MakePool(worlds, first, count, watch, TParallelWork::ColumnChunkFor(realizations, count));
}

std::vector<TFilterGroup> PlanFilterGroups(int threads) {
    const int groups = std::clamp(threads, 1, kFilterCount);
    // Consecutive filters, the split with the smallest largest cost.
    std::vector<TFilterGroup> best;
    int bestCost = 0;
    for (unsigned cuts = 0; cuts < (1u << (kFilterCount - 1)); ++cuts) {
        if (__builtin_popcount(cuts) != groups - 1) continue;
        std::vector<TFilterGroup> plan;
        int first = 0, largest = 0;
        for (int f = 0; f < kFilterCount; ++f)
            if (f == kFilterCount - 1 || (cuts >> f & 1u)) {
                plan.push_back({first, f + 1 - first, 1});
                largest = std::max(largest, CostOf(first, f + 1 - first));
                first = f + 1;
            }
        if (best.empty() || largest < bestCost) {
            best = plan;
            bestCost = largest;
        }
    }
    // The threads beyond one per group go by what they gain there, largest
    // remainder first.
    const int spare = threads - groups, total = SumOf(kSpareThreadWeight, 0, kFilterCount);
    int given = 0;
    std::vector<std::pair<int, int>> remainders;
    for (int g = 0; g < groups; ++g) {
        const int share = spare * SumOf(kSpareThreadWeight, best[g].First, best[g].Count);
        best[g].Threads += share / total;
        given += share / total;
        remainders.push_back({-(share % total), g});
    }
    std::sort(remainders.begin(), remainders.end());
    for (int i = 0; given < spare; ++i, ++given) ++best[remainders[i % groups].second].Threads;
    return best;
}

void RunFilterOn(TColumnWork& work, int index, const TMatrix& states, const TMatrix& measurements, FilterResult& record,
                 const TFitLog& log, const TFilterOptions& options) {
    // Every filter writes each of its estimates before anything reads it.
    CreateFilterResult(record, states.Rows(), states.Cols(), TMatrixFill::flWrittenBeforeRead,
                       options.KeepEstimates ? 0 : kRowChunk);
    TStepStatistics statistics(record, states, options.FinishedSteps);
    FilterTable()[index].Run(work, states, measurements, *record.Estimates, log.Measured(statistics));
    statistics.Complete();
    if (!options.KeepEstimates) ReleaseObject(record.Estimates);
}

void RunFilter(TColumnWork& work, int index, TModellingResults& results, TTrainedFits* fits,
               const TFilterOptions& options) {
    const TFitLog log = fits ? TFitLog::Recording((*fits)[index], results.FStates->Rows()) : TFitLog();
    RunFilterOn(work, index, *results.FStates, *results.FMeasurements, results.Filter(index), log, options);
}

void RunFilterGroups(const std::vector<TWorld>& worlds, TStopWatch& watch, TModellingResults& results,
                     TTrainedFits* fits, const TFilterOptions& options, const std::function<void(int index)>& shown,
                     int& failed) {
    const std::vector<TFilterGroup> plan = PlanFilterGroups(static_cast<int>(worlds.size()));
    const int realizations = results.FStates->Cols();
    std::mutex mutex;
    std::array<TFilterState, kFilterCount> state{};
    std::array<std::exception_ptr, kFilterCount> failure{};
    int firstShown = 0;

    THelpBoard board;
    // Each group's pool; they go last, once their workers are done helping.
    std::array<std::unique_ptr<TParallelWork>, kFilterCount> pools;

    // A group's filters in order until the first that does not succeed; then
    // its pool's workers help the other groups.
    const auto runGroup = [&](std::size_t g, int firstWorld) {
        const TFilterGroup& group = plan[g];
        const int end = group.First + group.Count;
        std::unique_ptr<TParallelWork>& pool = pools[g];
        for (int index = group.First; index < end; ++index) {
            TFilterState outcome = TFilterState::fsDone;
            std::exception_ptr fault;
            try {
                if (watch.Requested().load()) throw TStopRequest{};
                if (!pool) {
                    // Chunks for one thread more than its own, the helpers' share.
                    pool = MakePool(worlds, firstWorld, group.Threads, watch,
                                    TParallelWork::ColumnChunkFor(realizations, group.Threads + 1));
                    board.Open(static_cast<int>(g), pool.get(), index, end);
                } else {
                    board.Next(static_cast<int>(g), index);
                }
                RunFilter(*pool, index, results, fits, options);
            } catch (const TStopRequest&) {
                outcome = TFilterState::fsStopped;
            } catch (...) {
                outcome = TFilterState::fsFailed;
                fault = std::current_exception();
            }
            std::lock_guard lock(mutex);
            state[index] = outcome;
            failure[index] = fault;
            while (firstShown < kFilterCount && state[firstShown] == TFilterState::fsDone) ++firstShown;
            if (firstShown < kFilterCount) shown(firstShown);
            if (outcome != TFilterState::fsDone) break;
        }
        board.Close(static_cast<int>(g));
        if (pool) pool->Retire([&](const TWorld& world) { board.Help(world); });
    };

    std::vector<std::thread> threads;
    // Groups whose thread the system refuses run on this one after its own.
    std::vector<std::pair<std::size_t, int>> unstarted;
    int firstWorld = plan[0].Threads;
    for (std::size_t g = 1; g < plan.size(); ++g) {
        try {
            threads.emplace_back([&, g, firstWorld] {
                TFloatingPointTraps traps;
                TWatchedThread watched(&watch);
                runGroup(g, firstWorld);
                board.Help(worlds[firstWorld]);
            });
        } catch (const std::system_error&) {
            unstarted.push_back({g, firstWorld});
        }
        firstWorld += plan[g].Threads;
    }
    runGroup(0, 0);
    for (const auto& [g, world] : unstarted) runGroup(g, world);
    board.Help(worlds[0]);
    for (std::thread& thread : threads) thread.join();

    for (int index = 0; index < kFilterCount; ++index) {
        failed = index;
        if (state[index] == TFilterState::fsFailed) std::rethrow_exception(failure[index]);
        if (state[index] != TFilterState::fsDone) throw TStopRequest{};
    }
    failed = -1;
}
