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
#include "platform/Cores.h"
#include "platform/Exceptions.h"
#include "platform/FloatingPoint.h"

namespace {

constexpr double kPointsPerWidth = 1.25;    // table points per narrowest width
constexpr int kMaxTablePoints = 2'000'000;  // 6 doubles each: under 100 MB
constexpr int kSampleSize = 64;             // realizations that find the spacing and check it
constexpr double kAcceptedRefinement = 1e-4;
constexpr int kAttempts = 12;
// How widely and how finely a pass looks; the refinement takes twice the
// points per width on a table of half the spacing, and more reach. The windows
// skip table points down to their own spacing, so only more points per width
// make them finer.
struct TFineness {
    TPointMassReach Reach;
    double PointsPerWidth;
};
constexpr TPointMassReach kBaseReach{12.0, 32.0}, kRefinedReach{16.0, 60.0};

// A failure that makes the bound not available; carries the message.
struct TUnavailable {
    std::string Message;
};

struct TGrid {
    double Low, High, Spacing;
};

// One pass of the filter over some realizations: the first failure in
// realization order, or what they met.
struct TPass {
    TPointMassDiagnostics Diagnostics;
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
// The realizations are independent, so chunks give the same doubles in any split.
TPass RunColumns(const TPointMassTable& table, const TFineness& fineness, const std::vector<int>& columns,
                 const TMatrix& measurements, TPosteriors posteriors, const TOptimalOptions& options, double budget) {
    const int count = static_cast<int>(columns.size());
    const int threads = ThreadCount(options.Threads, count);
    const int steps = measurements.Rows();
    TPointMassLimits limits;
    limits.MaxWork = budget / std::max(count, 1);
    std::vector<TPass> chunks(threads);
    auto work = [&](int chunk) {
        TPass& pass = chunks[chunk];
        TFloatingPointTraps traps;
        try {
            TPointMassFilter filter(table, fineness.Reach, limits, fineness.PointsPerWidth);
            for (int p = count * chunk / threads; p < count * (chunk + 1) / threads; ++p) {
                if (options.StopRequested && options.StopRequested->load()) {
                    pass.Stopped = true;
                    return;
                }
                filter.Run(steps, measurements.Data() + columns[p], measurements.Cols(),
                           posteriors.Estimates.Data() + p, posteriors.Variances.Data() + p,
                           posteriors.Estimates.Cols(), pass.Diagnostics);
            }
        } catch (const EPointMassLost& lost) {
            pass.Lost = lost;
        } catch (...) {
            pass.Fault = std::current_exception();
        }
    };
    std::vector<std::thread> pool;
    // Chunks whose thread the system refuses run on this one after its own.
    std::vector<int> unstarted;
    for (int chunk = 1; chunk < threads; ++chunk) {
        try {
            pool.emplace_back(work, chunk);
        } catch (const std::system_error&) {
            unstarted.push_back(chunk);
        }
    }
    work(0);
    for (int chunk : unstarted) work(chunk);
    for (std::thread& thread : pool) thread.join();
    TPass all;
    for (const TPass& pass : chunks) {
        all.Diagnostics.Merge(pass.Diagnostics);
        if (all.Lost || all.Fault || all.Stopped) continue;
        all.Lost = pass.Lost;
        all.Fault = pass.Fault;
        all.Stopped = pass.Stopped;
    }
    return all;
}

std::string FaultMessage(std::exception_ptr fault) {
    const TOptimalTexts& t = OptimalTexts();
    try {
        std::rethrow_exception(fault);
    } catch (const EMathError&) {
        return OptimalUnavailable(t.OwnFault, {MathFaultText(fault)});
    } catch (const std::bad_alloc&) {
    } catch (const EOutOfMemory&) {}
    return OptimalUnavailable(t.TooManyPoints, {std::to_string(kMaxTablePoints)});
}

std::string LostMessage(const EPointMassLost& lost) {
    const TOptimalTexts& t = OptimalTexts();
    const std::string step = std::to_string(lost.Step);
    switch (lost.Reason) {
        case EPointMassLost::rsEscaped: return OptimalUnavailable(t.Escaped, {step});
        case EPointMassLost::rsTooWide: return OptimalUnavailable(t.TooWide, {step});
        case EPointMassLost::rsTooLong: return OptimalUnavailable(t.TooLong);
        case EPointMassLost::rsVanished: break;
    }
    return OptimalUnavailable(t.Vanished, {step});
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

class TBoundComputation {
public:
    TBoundComputation(const TStudyInput& input, const TSSList& constants, const TMatrix& states,
                      const TMatrix& measurements, const TOptimalOptions& options)
        : FNoise(input, constants), FStates(states), FMeasurements(measurements), FOptions(options) {
        const int n = states.Rows(), r = states.Cols();
        const double* data = states.Data();
        const auto [low, high] = std::minmax_element(data, data + static_cast<std::size_t>(n) * r);
        FLow = *low;
        FHigh = *high;
        double spread = 0.0;
        for (int k = 0; k < n; ++k) spread = std::max(spread, RowVariance(states, k));
        FMargin = 8.0 * (1.0 + std::sqrt(spread));
        const int samples = std::min(r, kSampleSize);
        for (int s = 0; s < samples; ++s) FSample.push_back(static_cast<int>(static_cast<long long>(s) * r / samples));
        for (int i = 0; i < r; ++i) FAll.push_back(i);
    }

    void Compute(TOptimalBound& bound) {
        FindSpacing();
        CreateFilterResult(bound.Result, FStates.Rows(), FStates.Cols());
        TMatrix sample(FStates.Rows(), static_cast<int>(FSample.size()), std::string());
        for (int attempt = 0;; ++attempt) {
            bound.OwnVariances = std::make_unique<TMatrix>(FStates.Rows(), FStates.Cols(), std::string());
            const TPointMassDiagnostics main = RunAll({*bound.Result.Estimates, *bound.OwnVariances});
            bound.GridLow = FTable.X(0);
            bound.GridHigh = FTable.X(FTable.Points() - 1);
            bound.GridPoints = FTable.Points();
            bound.EndMass = main.EndMass;
            for (std::size_t p = 0; p < FSample.size(); ++p)
                for (int k = 0; k < FStates.Rows(); ++k)
                    sample.SetElement(k, static_cast<int>(p), bound.Result.Estimates->GetElement(k, FSample[p]));
            const std::vector<double> base = SampleCriteria(FStates, FSample, sample);
            const std::vector<double> refined = Refined(sample);
            bound.Refinement = 0.0;
            for (std::size_t k = 0; k < base.size(); ++k)
                bound.Refinement = std::max(bound.Refinement, std::fabs(refined[k] - base[k]) / base[k]);
            if (bound.Refinement <= kAcceptedRefinement) break;
            if (attempt + 1 == kAttempts)
                throw TUnavailable{
                    OptimalUnavailable(OptimalTexts().NotConverged, {ShortNumberText(bound.Refinement)})};
            FPointsPerWidth *= 2;
            FGrid.Spacing /= 2;
            Build(FGrid, FTable);
        }
        ComputeErrorStatistics(bound.Result, FStates);
    }

private:
    TAffineNoise FNoise;
    const TMatrix& FStates;
    const TMatrix& FMeasurements;
    const TOptimalOptions& FOptions;
    double FLow = 0.0, FHigh = 0.0, FMargin = 0.0;
    std::vector<int> FSample, FAll;
    TGrid FGrid{};
    double FPointsPerWidth = kPointsPerWidth;
    double FWork = 0.0;  // multiply-adds spent so far
    TPointMassTable FTable, FRefinedTable;

    TFineness Base() const { return {kBaseReach, FPointsPerWidth}; }

    void Build(const TGrid& grid, TPointMassTable& table) {
        const double span = (grid.High - grid.Low) / grid.Spacing;
        if (!(span < kMaxTablePoints))
            throw TUnavailable{OptimalUnavailable(OptimalTexts().TooManyPoints, {std::to_string(kMaxTablePoints)})};
        const int points = static_cast<int>(std::ceil(span)) + 1;
        if (auto refused = FNoise.Tabulate(grid.Low, grid.Spacing, std::max(points, 3), table))
            throw TUnavailable{*refused};
    }

    TGrid Spanning(double margin, double spacing) const { return {FLow - margin, FHigh + margin, spacing}; }

    // The failures of a pass that no other table can mend.
    TPass Checked(TPass pass) const {
        if (pass.Stopped) throw TUnavailable{OptimalUnavailable(OptimalTexts().Stopped)};
        if (pass.Fault) throw TUnavailable{FaultMessage(pass.Fault)};
        if (pass.Lost && pass.Lost->Reason != EPointMassLost::rsEscaped) throw TUnavailable{LostMessage(*pass.Lost)};
        return pass;
    }

    // A pass within what is left of the budget.
    TPass Pass(const TPointMassTable& table, const TFineness& fineness, const std::vector<int>& columns,
               TPosteriors posteriors) {
        TPass pass =
            RunColumns(table, fineness, columns, FMeasurements, posteriors, FOptions, FOptions.MaxWork - FWork);
        FWork += pass.Diagnostics.Work;
        return Checked(std::move(pass));
    }

    bool Escaped(const TPass& pass) const { return pass.Diagnostics.Clipped || pass.Lost.has_value(); }

    // The spacing and margin the sample asks for: wider while a posterior
    // reaches an end of the table, finer while a width is below two spacings.
    void FindSpacing() {
        TMatrix estimates(FStates.Rows(), static_cast<int>(FSample.size()), std::string());
        TMatrix variances(FStates.Rows(), static_cast<int>(FSample.size()), std::string());
        double spacing = 1.0 / (2 * kPointsPerWidth);
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            FGrid = Spanning(FMargin, spacing);
            Build(FGrid, FTable);
            const TPass pass = Pass(FTable, Base(), FSample, {estimates, variances});
            if (Escaped(pass)) {
                if (pass.Lost && attempt + 1 == kAttempts) throw TUnavailable{LostMessage(*pass.Lost)};
                FMargin *= 2;
                continue;
            }
            const double needed = pass.Diagnostics.Narrowest / FPointsPerWidth;
            if (spacing <= needed * 1.001 && spacing >= needed / 2) {
                const double work = pass.Diagnostics.Work / FSample.size() * FStates.Cols();
                if (work > FOptions.MaxWork - FWork) throw TUnavailable{OptimalUnavailable(OptimalTexts().TooLong)};
                return;
            }
            // Coarser too: on a grid far too coarse a posterior collapses onto a
            // point or two and looks far narrower than it is.
            spacing = std::clamp(needed * 0.95, spacing / 16, spacing * 16);
        }
        throw TUnavailable{OptimalUnavailable(OptimalTexts().TooManyPoints, {std::to_string(kMaxTablePoints)})};
    }

    // Every realization; a realization narrower or wider than the sample
    // showed makes the table finer or wider, and the pass is repeated.
    TPointMassDiagnostics RunAll(TPosteriors posteriors) {
        for (int attempt = 0;; ++attempt) {
            const TPass pass = Pass(FTable, Base(), FAll, posteriors);
            const bool escaped = Escaped(pass);
            const double needed = pass.Diagnostics.Narrowest / FPointsPerWidth;
            const bool coarse = FGrid.Spacing > needed * 1.25;
            if (!escaped && !coarse) return pass.Diagnostics;
            if (attempt + 1 == kAttempts) {
                if (pass.Lost) throw TUnavailable{LostMessage(*pass.Lost)};
                throw TUnavailable{OptimalUnavailable(OptimalTexts().TooManyPoints, {std::to_string(kMaxTablePoints)})};
            }
            if (escaped) FMargin *= 2;
            FGrid = Spanning(FMargin, coarse ? needed * 0.95 : FGrid.Spacing);
            Build(FGrid, FTable);
        }
    }

    // The sample once more on half the spacing, a wider table and more reach.
    std::vector<double> Refined(const TMatrix& like) {
        Build(Spanning(FMargin * 1.5, FGrid.Spacing / 2), FRefinedTable);
        TMatrix estimates(like.Rows(), like.Cols(), std::string()), variances(like.Rows(), like.Cols(), std::string());
        const TPass pass = Pass(FRefinedTable, {kRefinedReach, 2 * FPointsPerWidth}, FSample, {estimates, variances});
        if (pass.Lost) throw TUnavailable{LostMessage(*pass.Lost)};
        return SampleCriteria(FStates, FSample, estimates);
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

TOptimalBound ComputeOptimalBound(const TStudyInput& input, const TSSList& constants, const TMatrix& states,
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
