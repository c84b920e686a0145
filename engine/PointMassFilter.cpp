#include "engine/PointMassFilter.h"

#include <algorithm>
#include <cmath>

namespace {

// A kernel term below this (relative to its peak) is left out: the window
// holds the posterior down to far larger values, so the sums cannot see it.
constexpr double kKernelCutoff = 1e-40;
// A window grows while the density at an end exceeds this fraction of its peak.
constexpr double kEndDensity = 1e-16;
// Ends below this fraction of the peak are dropped before the next step.
constexpr double kTrimDensity = 1e-30;
// The bulk of a posterior, where its narrowest width is looked for.
constexpr double kBulkDensity = 1e-8;

}  // namespace

void TPointMassTable::Prepare() {
    const int n = Points();
    Width.assign(n, 1e300);
    LogAbsR.resize(n);
    InvAbsG.resize(n);
    for (int i = 0; i < n; ++i) {
        LogAbsR[i] = std::log(std::fabs(R[i]));
        InvAbsG[i] = 1.0 / std::fabs(G[i]);
        if (i == 0 || i + 1 == n) continue;
        const double fSlope = std::fabs(F[i + 1] - F[i - 1]) / (2 * Spacing);
        const double hSlope = std::fabs(H[i + 1] - H[i - 1]) / (2 * Spacing);
        if (fSlope * 1e300 > std::fabs(G[i])) Width[i] = std::min(Width[i], std::fabs(G[i]) / fSlope);
        if (hSlope * 1e300 > std::fabs(R[i])) Width[i] = std::min(Width[i], std::fabs(R[i]) / hSlope);
    }
    if (n > 2) {
        Width[0] = Width[1];
        Width[n - 1] = Width[n - 2];
    }
}

void TPointMassDiagnostics::Merge(const TPointMassDiagnostics& other) {
    EndMass = std::max(EndMass, other.EndMass);
    Narrowest = std::min(Narrowest, other.Narrowest);
    Clipped = Clipped || other.Clipped;
    LargestWindow = std::max(LargestWindow, other.LargestWindow);
    Work += other.Work;
}

TPointMassFilter::TPointMassFilter(const TPointMassTable& table, TPointMassReach reach, TPointMassLimits limits)
    : FTable(table), FReach(reach), FLimits(limits) {}

void TPointMassFilter::Run(int steps, const double* measurements, int measurementStride, double* estimates,
                           int estimateStride, TPointMassDiagnostics& diagnostics) {
    FInitial = true;
    FWork = 0.0;
    for (int k = 0; k < steps; ++k)
        Step(measurements[static_cast<std::size_t>(k) * measurementStride], k,
             estimates[static_cast<std::size_t>(k) * estimateStride], diagnostics);
    diagnostics.Work += FWork;
}

// The predictive density (up to a common factor) at count points from first.
// Each kernel term is a Gaussian in x sampled on a uniform row, so from its
// nearest point outward it follows a recurrence of products: three
// exponentials per term instead of one per point.
void TPointMassFilter::Predictive(int first, int count, double* out) {
    const TPointMassTable& t = FTable;
    if (FInitial) {
        for (int i = 0; i < count; ++i) {
            const double x = t.X(first + i);
            out[i] = std::exp(-0.5 * x * x);
        }
        return;
    }
    std::fill(out, out + count, 0.0);
    FWork += static_cast<double>(FPrior.size()) * count;
    if (FWork > FLimits.MaxWork) throw EPointMassLost{EPointMassLost::TooLong, -1};
    const double x0 = t.X(first);
    for (std::size_t p = 0; p < FPrior.size(); ++p) {
        const int j = FPriorFirst + static_cast<int>(p);
        const double inv = t.InvAbsG[j];
        const double step = t.Spacing * inv;
        const double centre = std::clamp(std::nearbyint((t.F[j] - x0) / t.Spacing), 0.0, count - 1.0);
        const int c = static_cast<int>(centre);
        const double d = (x0 + c * t.Spacing - t.F[j]) * inv;
        const double peak = std::exp(-0.5 * d * d);
        if (peak < kKernelCutoff) continue;
        const double amp = FPrior[p] * inv;
        const double shrink = std::exp(-step * step);
        out[c] += amp * peak;
        // Each ratio is taken only where it has points: the other one of a
        // kernel centred beyond the row would be huge.
        if (c + 1 < count) {
            double value = peak, ratio = std::exp(-d * step - 0.5 * step * step);
            for (int i = c + 1; i < count && value >= kKernelCutoff; ++i) {
                value *= ratio;
                ratio *= shrink;
                out[i] += amp * value;
            }
        }
        if (c > 0) {
            double value = peak, ratio = std::exp(d * step - 0.5 * step * step);
            for (int i = c - 1; i >= 0 && value >= kKernelCutoff; --i) {
                value *= ratio;
                ratio *= shrink;
                out[i] += amp * value;
            }
        }
    }
}

double TPointMassFilter::LogLikelihood(int i) const {
    const double z = (FY - FTable.H[i]) / FTable.R[i];
    return -0.5 * z * z - FTable.LogAbsR[i];
}

// Predictive times likelihood, relative to FLogLikelihood[0] (the step's reference).
void TPointMassFilter::Posterior(int first, int count, double* out) {
    Predictive(first, count, out);
    const double reference = FLogLikelihood[0];
    for (int i = 0; i < count; ++i) {
        if (out[i] <= 0.0) continue;
        const double exponent = std::log(out[i]) + LogLikelihood(first + i) - reference;
        if (exponent > 600.0) throw EPointMassLost{EPointMassLost::Vanished, -1};
        out[i] = std::exp(exponent);
    }
}

void TPointMassFilter::Step(double y, int step, double& estimate, TPointMassDiagnostics& diagnostics) {
    const TPointMassTable& t = FTable;
    FY = y;
    const int last = t.Points() - 1;
    try {
        // The predictive moments, exact on the table.
        double mean = 0.0, spread = 1.0;
        if (!FInitial) {
            double m = 0.0, second = 0.0;
            for (std::size_t p = 0; p < FPrior.size(); ++p) m += FPrior[p] * t.F[FPriorFirst + p];
            for (std::size_t p = 0; p < FPrior.size(); ++p) {
                const int j = FPriorFirst + static_cast<int>(p);
                const double deviation = t.F[j] - m;
                second += FPrior[p] * (t.G[j] * t.G[j] + deviation * deviation);
            }
            mean = m;
            spread = std::sqrt(second);
        }
        // Where predictive (taken as Gaussian) and likelihood leave mass: the first window.
        const double reachLow = (mean - FReach.PredictiveSpread * spread - t.Origin) / t.Spacing;
        const double reachHigh = (mean + FReach.PredictiveSpread * spread - t.Origin) / t.Spacing;
        if (!(reachHigh >= 0.0 && reachLow <= last)) throw EPointMassLost{EPointMassLost::Escaped, step};
        const int lo = static_cast<int>(std::floor(std::max(reachLow, 0.0)));
        const int hi = static_cast<int>(std::ceil(std::min(reachHigh, static_cast<double>(last))));
        if (hi - lo + 1 > 4 * FLimits.MaxWindow) throw EPointMassLost{EPointMassLost::TooWide, step};
        FScratch.resize(hi - lo + 1);
        double best = -1e300;
        for (int i = lo; i <= hi; ++i) {
            const double z = (t.X(i) - mean) / spread;
            FScratch[i - lo] = LogLikelihood(i) - 0.5 * z * z;
            best = std::max(best, FScratch[i - lo]);
        }
        int first = lo, lastIn = hi;
        while (FScratch[first - lo] < best - FReach.WindowNats) ++first;
        while (FScratch[lastIn - lo] < best - FReach.WindowNats) --lastIn;
        double reference = -1e300;
        for (int i = first; i <= lastIn; ++i) reference = std::max(reference, LogLikelihood(i));
        FLogLikelihood.assign(1, reference);

        // The exact posterior on the window, grown until both ends are negligible.
        FPosterior.resize(lastIn - first + 1);
        Posterior(first, lastIn - first + 1, FPosterior.data());
        for (;;) {
            const double peak = *std::max_element(FPosterior.begin(), FPosterior.end());
            if (!(peak > 0.0)) throw EPointMassLost{EPointMassLost::Vanished, step};
            const int count = static_cast<int>(FPosterior.size());
            const int grow = std::max(4, count / 4);
            bool grew = false;
            if (FPosterior.front() > kEndDensity * peak) {
                if (first == 0) {
                    diagnostics.Clipped = true;
                } else {
                    const int add = std::min(grow, first);
                    FScratch.resize(add);
                    Posterior(first - add, add, FScratch.data());
                    FPosterior.insert(FPosterior.begin(), FScratch.begin(), FScratch.end());
                    first -= add;
                    grew = true;
                }
            }
            if (FPosterior.back() > kEndDensity * peak) {
                if (first + static_cast<int>(FPosterior.size()) - 1 == last) {
                    diagnostics.Clipped = true;
                } else {
                    const int end = first + static_cast<int>(FPosterior.size());
                    const int add = std::min(grow, last - end + 1);
                    FScratch.resize(add);
                    Posterior(end, add, FScratch.data());
                    FPosterior.insert(FPosterior.end(), FScratch.begin(), FScratch.end());
                    grew = true;
                }
            }
            if (static_cast<int>(FPosterior.size()) > FLimits.MaxWindow) throw EPointMassLost{EPointMassLost::TooWide, step};
            if (!grew) break;
        }

        double total = 0.0;
        for (double u : FPosterior) total += u;
        if (!(total > 0.0) || !std::isfinite(total)) throw EPointMassLost{EPointMassLost::Vanished, step};
        diagnostics.EndMass = std::max(diagnostics.EndMass, (FPosterior.front() + FPosterior.back()) / total);
        diagnostics.LargestWindow = std::max(diagnostics.LargestWindow, static_cast<int>(FPosterior.size()));

        // Normalize, drop the negligible ends, and take the moments.
        const double peak = *std::max_element(FPosterior.begin(), FPosterior.end());
        std::size_t from = 0, to = FPosterior.size();
        while (FPosterior[from] < kTrimDensity * peak) ++from;
        while (FPosterior[to - 1] < kTrimDensity * peak) --to;
        FPriorFirst = first + static_cast<int>(from);
        FPrior.assign(FPosterior.begin() + from, FPosterior.begin() + to);
        for (double& w : FPrior) w /= total;
        double m = 0.0;
        for (std::size_t p = 0; p < FPrior.size(); ++p) m += FPrior[p] * t.X(FPriorFirst + static_cast<int>(p));
        double variance = 0.0, narrowest = 1e300;
        const double bulk = kBulkDensity * peak / total;
        for (std::size_t p = 0; p < FPrior.size(); ++p) {
            const int i = FPriorFirst + static_cast<int>(p);
            const double deviation = t.X(i) - m;
            variance += FPrior[p] * deviation * deviation;
            if (FPrior[p] >= bulk) narrowest = std::min(narrowest, t.Width[i]);
        }
        diagnostics.Narrowest = std::min({diagnostics.Narrowest, narrowest, std::sqrt(variance)});
        estimate = m;
        FInitial = false;
    } catch (EPointMassLost& lost) {
        lost.Step = step;
        throw;
    }
}
