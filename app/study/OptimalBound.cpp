#include "app/study/OptimalBound.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "app/study/AffineNoise.h"
#include "app/study/OptimalTexts.h"
#include "engine/PointMassFilter.h"
#include "engine/Statistics.h"
#include "platform/Clock.h"
#include "platform/Cores.h"
#include "platform/Exceptions.h"
#include "platform/FloatingPoint.h"

namespace {

constexpr double kPointsPerWidth = 1.25;  // lattice points per narrowest width
constexpr int kSampleSize = 64;           // realizations whose I(k) the refinement compares
constexpr double kAcceptedRefinement = 1e-4;
constexpr int kAttempts = 12;
// Blocks of tabulated terms the threads keep together (about 120 MB at most):
// a system that reads the step number needs each step's blocks again for
// every realization.
constexpr std::size_t kStoreBlocks = 65536;
// A formula's time counts in the budget as the multiply-adds of the sums that
// take as long on this machine: about one a nanosecond.
constexpr double kWorkPerNanosecond = 1.0;
// How widely and how finely a pass looks; the refinement takes twice the
// points per width and more reach.
struct TFineness {
    TPointMassReach Reach;
    double PointsPerWidth;
};
constexpr TPointMassReach kBaseReach{12.0, 32.0}, kRefinedReach{16.0, 60.0};

// A failure that makes the bound not available; carries the message.
struct TUnavailable {
    std::string Message;
};
struct TStopped {};

// What the bound may spend, shared by its threads: the multiply-adds of the
// sums, counted as each realization ends, and formula time as it is spent.
struct TBudget {
    double Max;
    const std::atomic<bool>* StopRequested;
    std::atomic<uint64_t> Sums{0};
    std::atomic<uint64_t> FormulaNanoseconds{0};
    double Spent() const {
        return static_cast<double>(Sums.load()) + kWorkPerNanosecond * static_cast<double>(FormulaNanoseconds.load());
    }
};

// One thread's own formulas and the terms they tabulate, kept from pass to pass.
struct TWorker {
    TAffineNoise Noise;
    TPointMassTerms Terms;
    TWorker(const TStudyInput& input, const TSSList& constants, TBudget& budget, TPointMassStore& store)
        : Noise(input, constants), Terms(Tabulation(budget), Noise.ReadsStep(), store) {}

private:
    TPointMassTerms::TTabulate Tabulation(TBudget& budget) {
        return [this, &budget](int step, double origin, double spacing, int count, TPointMassTable& table) {
            if (budget.StopRequested && budget.StopRequested->load()) throw TStopped{};
            if (budget.Spent() > budget.Max) throw TUnavailable{OptimalUnavailable(OptimalTexts().TooLong)};
            const uint64_t start = ThreadProcessorTime();
            std::optional<std::string> refused = Noise.Tabulate(step, origin, spacing, count, table);
            budget.FormulaNanoseconds += ThreadProcessorTime() - start;
            if (refused) throw TUnavailable{*refused};
        };
    }
};

// One pass of the filter over some realizations: the failure of the first
// realization in order that failed, or what they met.
struct TPass {
    TPointMassDiagnostics Diagnostics;
    int Failed = -1;  // that realization (its column), when one failed
    std::optional<EPointMassLost> Lost;
    std::exception_ptr Fault;
    bool Stopped = false;
};

int ThreadCount(int requested, int columns) {
    int threads = requested > 0 ? requested : UsableCores();
    return std::clamp(threads, 1, std::max(columns, 1));
}

// The posterior means and variances of some realizations.
struct TPosteriors {
    TMatrix& Estimates;
    TMatrix& Variances;
};

// Realization columns[p] of measurements goes to column p of the posteriors.
// Threads take the realizations in order; each is computed alone, so its
// doubles, and its failure, are the same whichever thread takes it. None is
// started after one that failed, so the failure kept is the serial one.
TPass RunColumns(std::vector<std::unique_ptr<TWorker>>& workers, const TFineness& fineness,
                 const std::vector<int>& columns, const TMatrix& measurements, TPosteriors posteriors,
                 TBudget& budget) {
    const int count = static_cast<int>(columns.size());
    const int threads = std::min(static_cast<int>(workers.size()), std::max(count, 1));
    const int steps = measurements.Rows();
    std::atomic<int> next{0}, firstFailed{count};
    std::vector<TPass> parts(threads);
    auto work = [&](int thread) {
        TPass& pass = parts[thread];
        TFloatingPointTraps traps;
        for (int p = next++; p < count && p < firstFailed.load(); p = next++) {
            try {
                if (budget.StopRequested && budget.StopRequested->load()) throw TStopped{};
                // A realization may take what is left: the costs of realizations differ widely.
                TPointMassLimits limits;
                limits.MaxWork = budget.Max - budget.Spent();
                if (!(limits.MaxWork > 0.0)) throw EPointMassLost{EPointMassLost::rsTooLong, 0};
                TPointMassFilter filter(workers[thread]->Terms, fineness.Reach, limits, fineness.PointsPerWidth);
                const double before = pass.Diagnostics.Work;
                filter.Run(steps, measurements.Data() + columns[p], measurements.Cols(),
                           posteriors.Estimates.Data() + p, posteriors.Variances.Data() + p,
                           posteriors.Estimates.Cols(), pass.Diagnostics);
                budget.Sums += static_cast<uint64_t>(pass.Diagnostics.Work - before);
                continue;
            } catch (const EPointMassLost& lost) {
                pass.Lost = lost;
            } catch (const TStopped&) {
                pass.Stopped = true;
            } catch (...) {
                pass.Fault = std::current_exception();
            }
            pass.Failed = columns[p];
            for (int seen = firstFailed.load(); p < seen && !firstFailed.compare_exchange_weak(seen, p);) {}
            return;
        }
    };
    std::vector<std::thread> pool;
    // Threads the system refuses leave their share to the others.
    for (int thread = 1; thread < threads; ++thread) {
        try {
            pool.emplace_back(work, thread);
        } catch (const std::system_error&) {
            break;
        }
    }
    work(0);
    for (std::thread& thread : pool) thread.join();
    TPass all;
    for (const TPass& pass : parts) {
        all.Diagnostics.Merge(pass.Diagnostics);
        if (pass.Failed >= 0 && (all.Failed < 0 || pass.Failed < all.Failed)) {
            all.Failed = pass.Failed;
            all.Lost = pass.Lost;
            all.Fault = pass.Fault;
            all.Stopped = pass.Stopped;
        }
    }
    return all;
}

std::string FaultMessage(std::exception_ptr fault) {
    const TOptimalTexts& t = OptimalTexts();
    try {
        std::rethrow_exception(fault);
    } catch (const TUnavailable& unavailable) {
        return unavailable.Message;
    } catch (const EMathError&) {
        return OptimalUnavailable(t.OwnFault, {MathFaultText(fault)});
    } catch (const std::bad_alloc&) {
    } catch (const EOutOfMemory&) {}
    return OptimalUnavailable(t.OutOfMemory);
}

std::string LostMessage(const EPointMassLost& lost, int realization, double limit) {
    const TOptimalTexts& t = OptimalTexts();
    const std::string number = std::to_string(realization + 1), step = std::to_string(lost.Step);
    switch (lost.Reason) {
        case EPointMassLost::rsEscaped: return OptimalUnavailable(t.Escaped, {number, step});
        case EPointMassLost::rsTooWide: return OptimalUnavailable(t.TooWide, {number, step});
        case EPointMassLost::rsTooLong: return OptimalUnavailable(t.TooLong);
        case EPointMassLost::rsLeftOut:
            return OptimalUnavailable(t.LeftOut, {number, step, ShortNumberText(lost.Mass), ShortNumberText(limit)});
        case EPointMassLost::rsVanished: break;
    }
    return OptimalUnavailable(t.Vanished, {number, step});
}

// I(k) = M[e]^2 + D[e] over the columns of estimates, realization columns[p] in column p.
std::vector<double> SampleCriteria(const TMatrix& states, const std::vector<int>& columns, const TMatrix& estimates) {
    const int n = states.Rows(), s = static_cast<int>(columns.size());
    std::vector<double> criteria(n);
    for (int k = 0; k < n; ++k) {
        double mean = 0.0, spread = 0.0;
        for (int p = 0; p < s; ++p) mean += states.GetElement(k, columns[p]) - estimates.GetElement(k, p);
        mean /= s;
        for (int p = 0; p < s; ++p) {
            const double deviation = states.GetElement(k, columns[p]) - estimates.GetElement(k, p) - mean;
            spread += deviation * deviation;
        }
        criteria[k] = mean * mean + spread / (s - 1);
    }
    return criteria;
}

// Without states: the largest change of a posterior mean on the finer
// lattices, over that posterior's deviation.
double EstimatesChange(const TMatrix& base, const TMatrix& variances, const std::vector<int>& columns,
                       const TMatrix& refined) {
    double change = 0.0;
    for (int k = 0; k < refined.Rows(); ++k)
        for (std::size_t p = 0; p < columns.size(); ++p) {
            const double shift = std::fabs(refined.GetElement(k, p) - base.GetElement(k, columns[p]));
            const double deviation = std::sqrt(variances.GetElement(k, columns[p]));
            change = std::max(change, deviation > 0.0 ? shift / deviation : shift > 0.0 ? 1e300 : 0.0);
        }
    return change;
}

class TBoundComputation {
public:
    // states: null for measured series, whose states are unknown.
    TBoundComputation(const TStudyInput& input, const TSSList& constants, const TMatrix* states,
                      const TMatrix& measurements, const TOptimalOptions& options)
        : FStates(states), FMeasurements(measurements), FBudget{options.MaxWork, options.StopRequested} {
        const int r = measurements.Cols();
        const int samples = std::min(r, kSampleSize);
        for (int s = 0; s < samples; ++s) FSample.push_back(static_cast<int>(static_cast<long long>(s) * r / samples));
        for (int i = 0; i < r; ++i) FAll.push_back(i);
        for (int thread = ThreadCount(options.Threads, r); thread > 0; --thread)
            FWorkers.push_back(std::make_unique<TWorker>(input, constants, FBudget, FStore));
    }

    void Compute(TOptimalBound& bound) {
        const int n = FMeasurements.Rows(), r = FMeasurements.Cols(), samples = static_cast<int>(FSample.size());
        CreateFilterResult(bound.Result, n, r);
        bound.OwnVariances = std::make_unique<TMatrix>(n, r, std::string());
        TMatrix sample(n, samples, std::string()), refined(n, samples, std::string()),
            refinedVariances(n, samples, std::string());
        for (int attempt = 0;; ++attempt) {
            const TPointMassDiagnostics main =
                Pass({kBaseReach, FPointsPerWidth}, FAll, {*bound.Result.Estimates, *bound.OwnVariances});
            bound.GridLow = main.Low;
            bound.GridHigh = main.High;
            bound.GridPoints = main.Points;
            bound.EndMass = std::max(main.EndMass, main.LostMass);
            Pass({kRefinedReach, 2 * FPointsPerWidth}, FSample, {refined, refinedVariances});
            bound.Refinement = FStates
                                   ? CriteriaChange(*bound.Result.Estimates, refined, sample)
                                   : EstimatesChange(*bound.Result.Estimates, *bound.OwnVariances, FSample, refined);
            if (bound.Refinement <= kAcceptedRefinement) break;
            if (attempt + 1 == kAttempts)
                throw TUnavailable{
                    OptimalUnavailable(FStates ? OptimalTexts().NotConverged : OptimalTexts().EstimateNotConverged,
                                       {ShortNumberText(bound.Refinement)})};
            FPointsPerWidth *= 2;
        }
        if (FStates) ComputeErrorStatistics(bound.Result, *FStates);
    }

private:
    const TMatrix* FStates;
    const TMatrix& FMeasurements;
    TBudget FBudget;
    TPointMassStore FStore{kStoreBlocks};
    std::vector<std::unique_ptr<TWorker>> FWorkers;
    std::vector<int> FSample, FAll;
    double FPointsPerWidth = kPointsPerWidth;

    // The largest relative change of I(k) on the finer lattices; sample: scratch.
    double CriteriaChange(const TMatrix& estimates, const TMatrix& refined, TMatrix& sample) const {
        for (std::size_t p = 0; p < FSample.size(); ++p)
            for (int k = 0; k < estimates.Rows(); ++k) sample.SetElement(k, p, estimates.GetElement(k, FSample[p]));
        const std::vector<double> base = SampleCriteria(*FStates, FSample, sample);
        const std::vector<double> finer = SampleCriteria(*FStates, FSample, refined);
        double change = 0.0;
        for (std::size_t k = 0; k < base.size(); ++k)
            change = std::max(change, std::fabs(finer[k] - base[k]) / base[k]);
        return change;
    }

    // A pass within what is left of the budget; its failure makes the bound not available.
    TPointMassDiagnostics Pass(const TFineness& fineness, const std::vector<int>& columns, TPosteriors posteriors) {
        const TPass pass = RunColumns(FWorkers, fineness, columns, FMeasurements, posteriors, FBudget);
        if (pass.Stopped) throw TUnavailable{OptimalUnavailable(OptimalTexts().Stopped)};
        if (pass.Fault) throw TUnavailable{FaultMessage(pass.Fault)};
        if (pass.Lost) throw TUnavailable{LostMessage(*pass.Lost, pass.Failed, TPointMassLimits{}.MaxLeftOut)};
        if (FBudget.Spent() > FBudget.Max) throw TUnavailable{OptimalUnavailable(OptimalTexts().TooLong)};
        return pass.Diagnostics;
    }
};

}  // namespace

TOptimalBound::TOptimalBound(TOptimalBound&& other) noexcept { *this = std::move(other); }

TOptimalBound& TOptimalBound::operator=(TOptimalBound&& other) noexcept {
    if (this == &other) return *this;
    ReleaseFilterResult(Result);
    Unavailable = std::move(other.Unavailable);
    Result = other.Result;
    other.Result = FilterResult{};
    OwnVariances = std::move(other.OwnVariances);
    GridLow = other.GridLow;
    GridHigh = other.GridHigh;
    GridPoints = other.GridPoints;
    Refinement = other.Refinement;
    EndMass = other.EndMass;
    return *this;
}

TOptimalBound::~TOptimalBound() { ReleaseFilterResult(Result); }

namespace {

TOptimalBound ComputeBound(const TStudyInput& input, const TSSList& constants, const TMatrix* states,
                           const TMatrix& measurements, const TOptimalOptions& options) {
    TOptimalBound bound;
    TFloatingPointTraps traps;
    try {
        TBoundComputation computation(input, constants, states, measurements, options);
        computation.Compute(bound);
    } catch (const TUnavailable& unavailable) {
        bound = TOptimalBound{};
        bound.Unavailable = unavailable.Message;
    } catch (...) {
        // FaultMessage words the faults the bound reports and passes any other on.
        std::string message = FaultMessage(std::current_exception());
        bound = TOptimalBound{};
        bound.Unavailable = std::move(message);
    }
    return bound;
}

}  // namespace

TOptimalBound ComputeOptimalBound(const TStudyInput& input, const TSSList& constants, const TMatrix& states,
                                  const TMatrix& measurements, const TOptimalOptions& options) {
    return ComputeBound(input, constants, &states, measurements, options);
}

TOptimalBound ComputeOptimalEstimates(const TStudyInput& input, const TSSList& constants, const TMatrix& measurements,
                                      const TOptimalOptions& options) {
    return ComputeBound(input, constants, nullptr, measurements, options);
}
