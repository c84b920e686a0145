#include "engine/PointMassFilter.h"

#include <algorithm>
#include <cmath>

namespace {

// A kernel term below this (relative to its peak) is left out: the window
// holds the posterior down to far larger values, so the sums cannot see it.
constexpr double kKernelCutoff = 1e-40;
// A window grows while the density at an end exceeds this fraction of its peak.
constexpr double kEndDensity = 1e-14;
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
    Work += other.Work;
}

TPointMassFilter::TPointMassFilter(const TPointMassTable& table, TPointMassReach reach, TPointMassLimits limits,
                                   double pointsPerWidth)
    : FTable(table), FReach(reach), FLimits(limits), FPointsPerWidth(pointsPerWidth) {}

void TPointMassFilter::Run(int steps, const double* measurements, int measurementStride, double* estimates,
                           double* variances, int outputStride, TPointMassDiagnostics& diagnostics) {
    FInitial = true;
    FWork = 0.0;
    for (int k = 0; k < steps; ++k) {
        const std::size_t output = static_cast<std::size_t>(k) * outputStride;
        Step(measurements[static_cast<std::size_t>(k) * measurementStride], k, estimates[output], variances[output],
             diagnostics);
    }
    diagnostics.Work += FWork;
}

// The predictive density (up to a common factor) at count points from first,
// stride apart. Each kernel term is a Gaussian in x sampled on a uniform row,
// so from its nearest point outward it follows a recurrence of products: two
// or three exponentials per term instead of one per point.
void TPointMassFilter::Predictive(int first, int stride, int count, double* out) {
    const TPointMassTable& t = FTable;
    const double spacing = stride * t.Spacing;
    if (FInitial) {
        for (int i = 0; i < count; ++i) {
            const double x = t.X(first + i * stride);
            out[i] = std::exp(-0.5 * x * x);
        }
        return;
    }
    std::fill(out, out + count, 0.0);
    FWork += static_cast<double>(FPrior.Values.size()) * count;
    if (FWork > FLimits.MaxWork) throw EPointMassLost{EPointMassLost::rsTooLong, -1};
    const double x0 = t.X(first);
    double lastInverse = 0.0, shrink = 0.0;
    for (std::size_t p = 0; p < FPrior.Values.size(); ++p) {
        const int j = FPrior.Index(p);
        const double inv = t.InvAbsG[j];
        const double step = spacing * inv;
        const double centre = std::clamp(std::nearbyint((t.F[j] - x0) / spacing), 0.0, count - 1.0);
        const int c = static_cast<int>(centre);
        const double d = (x0 + c * spacing - t.F[j]) * inv;
        const double peak = std::exp(-0.5 * d * d);
        if (peak < kKernelCutoff) continue;
        // Additive noise repeats the kernel's width from term to term.
        if (inv != lastInverse) {
            shrink = std::exp(-step * step);
            lastInverse = inv;
        }
        const double amp = FPrior.Values[p] * inv;
        out[c] += amp * peak;
        // Outward both ways in one loop: two independent product chains keep
        // the multiplier busy. A ratio is taken only where it has points: the
        // other one of a kernel centred beyond the row would be huge, and the
        // two first ratios multiply to shrink (a division is cheaper than an
        // exponential).
        const bool up = c + 1 < count, down = c > 0;
        double upRatio = up ? std::exp(-d * step - 0.5 * step * step) : 0.0;
        double downRatio = !down                   ? 0.0
                           : up && shrink > 1e-280 ? shrink / upRatio
                                                   : std::exp(d * step - 0.5 * step * step);
        double upValue = up ? peak : 0.0, downValue = down ? peak : 0.0;
        for (int above = c + 1, below = c - 1; upValue >= kKernelCutoff || downValue >= kKernelCutoff;
             ++above, --below) {
            if (upValue >= kKernelCutoff) {
                upValue *= upRatio;
                upRatio *= shrink;
                out[above] += amp * upValue;
                if (above + 1 == count) upValue = 0.0;
            }
            if (downValue >= kKernelCutoff) {
                downValue *= downRatio;
                downRatio *= shrink;
                out[below] += amp * downValue;
                if (below == 0) downValue = 0.0;
            }
        }
    }
}

double TPointMassFilter::LogLikelihood(int i) const {
    const double z = (FY - FTable.H[i]) / FTable.R[i];
    return -0.5 * z * z - FTable.LogAbsR[i];
}

// Predictive times likelihood, relative to the step's reference; the
// log-likelihoods of the points when the caller has them already.
void TPointMassFilter::Posterior(int first, int stride, int count, double* out, const double* logLikelihoods) {
    Predictive(first, stride, count, out);
    for (int i = 0; i < count; ++i) {
        const double exponent = (logLikelihoods ? logLikelihoods[i] : LogLikelihood(first + i * stride)) - FReference;
        if (exponent > 600.0) throw EPointMassLost{EPointMassLost::rsVanished, -1};
        out[i] *= std::exp(exponent);
    }
}

void TPointMassFilter::FillPosterior(double mean, double spread, int stride, int step,
                                     TPointMassDiagnostics& diagnostics) {
    const TPointMassTable& t = FTable;
    const int last = t.Points() - 1;
    // Where predictive (taken as Gaussian) and likelihood leave mass: the first window.
    const double reachLow = (mean - FReach.PredictiveSpread * spread - t.Origin) / t.Spacing;
    const double reachHigh = (mean + FReach.PredictiveSpread * spread - t.Origin) / t.Spacing;
    if (!(reachHigh >= 0.0 && reachLow <= last)) throw EPointMassLost{EPointMassLost::rsEscaped, step};
    const int lo = static_cast<int>(std::floor(std::max(reachLow, 0.0)));
    const int hi = static_cast<int>(std::ceil(std::min(reachHigh, static_cast<double>(last))));
    const int candidates = (hi - lo) / stride + 1;
    if (candidates > 4 * FLimits.MaxWindow) throw EPointMassLost{EPointMassLost::rsTooWide, step};
    FLogLikelihoods.resize(candidates);
    FScratch.resize(candidates);
    double best = -1e300;
    for (int m = 0; m < candidates; ++m) {
        const int i = lo + m * stride;
        const double z = (t.X(i) - mean) / spread;
        FLogLikelihoods[m] = LogLikelihood(i);
        FScratch[m] = FLogLikelihoods[m] - 0.5 * z * z;
        best = std::max(best, FScratch[m]);
    }
    int from = 0, to = candidates - 1;
    while (FScratch[from] < best - FReach.WindowNats) ++from;
    while (FScratch[to] < best - FReach.WindowNats) --to;
    FReference = *std::max_element(FLogLikelihoods.begin() + from, FLogLikelihoods.begin() + to + 1);

    TWindow& w = FPosterior;
    w.First = lo + from * stride;
    w.Stride = stride;
    w.Values.resize(to - from + 1);
    Posterior(w.First, stride, to - from + 1, w.Values.data(), FLogLikelihoods.data() + from);
    for (;;) {
        const double peak = *std::max_element(w.Values.begin(), w.Values.end());
        if (!(peak > 0.0)) throw EPointMassLost{EPointMassLost::rsVanished, step};
        const int count = static_cast<int>(w.Values.size());
        const int grow = std::max(4, count / 4);
        bool grew = false;
        if (w.Values.front() > kEndDensity * peak) {
            const int room = w.First / stride;
            if (room == 0) {
                diagnostics.Clipped = true;
            } else {
                const int add = std::min(grow, room);
                FScratch.resize(add);
                Posterior(w.First - add * stride, stride, add, FScratch.data());
                w.Values.insert(w.Values.begin(), FScratch.begin(), FScratch.end());
                w.First -= add * stride;
                grew = true;
            }
        }
        if (w.Values.back() > kEndDensity * peak) {
            const int end = w.Index(w.Values.size());
            const int room = end > last ? 0 : (last - end) / stride + 1;
            if (room == 0) {
                diagnostics.Clipped = true;
            } else {
                const int add = std::min(grow, room);
                FScratch.resize(add);
                Posterior(end, stride, add, FScratch.data());
                w.Values.insert(w.Values.end(), FScratch.begin(), FScratch.end());
                grew = true;
            }
        }
        if (static_cast<int>(w.Values.size()) > FLimits.MaxWindow)
            throw EPointMassLost{EPointMassLost::rsTooWide, step};
        if (!grew) break;
    }
}

void TPointMassFilter::Step(double y, int step, double& estimate, double& posteriorVariance,
                            TPointMassDiagnostics& diagnostics) {
    const TPointMassTable& t = FTable;
    FY = y;
    try {
        // The predictive moments, exact on the table.
        double mean = 0.0, spread = 1.0;
        if (!FInitial) {
            double m = 0.0, second = 0.0;
            for (std::size_t p = 0; p < FPrior.Values.size(); ++p) m += FPrior.Values[p] * t.F[FPrior.Index(p)];
            for (std::size_t p = 0; p < FPrior.Values.size(); ++p) {
                const int j = FPrior.Index(p);
                const double deviation = t.F[j] - m;
                second += FPrior.Values[p] * (t.G[j] * t.G[j] + deviation * deviation);
            }
            mean = m;
            spread = std::sqrt(second);
        }
        // The stride the predictive allows (a posterior is at least 1/sqrt(2) of
        // the narrower of predictive and likelihood when both are Gaussian);
        // finer while the posterior turns out narrower than that.
        const double unit = FPointsPerWidth * t.Spacing;
        int stride = static_cast<int>(std::clamp(std::floor(spread / std::sqrt(2.0) / unit), 1.0, 1e6));
        double total = 0.0, m = 0.0, variance = 0.0, narrowest = 1e300;
        for (;;) {
            FillPosterior(mean, spread, stride, step, diagnostics);
            const std::vector<double>& u = FPosterior.Values;
            total = 0.0;
            for (double value : u) total += value;
            if (!(total > 0.0) || !std::isfinite(total)) throw EPointMassLost{EPointMassLost::rsVanished, step};
            const double peak = *std::max_element(u.begin(), u.end());
            m = 0.0;
            for (std::size_t p = 0; p < u.size(); ++p) m += u[p] / total * t.X(FPosterior.Index(p));
            variance = 0.0;
            narrowest = 1e300;
            for (std::size_t p = 0; p < u.size(); ++p) {
                const int i = FPosterior.Index(p);
                const double deviation = t.X(i) - m;
                variance += u[p] / total * deviation * deviation;
                if (u[p] >= kBulkDensity * peak) narrowest = std::min(narrowest, t.Width[i]);
            }
            narrowest = std::min(narrowest, std::sqrt(variance));
            if (stride == 1 || narrowest >= stride * unit) break;
            stride = std::clamp(static_cast<int>(std::floor(narrowest / unit)), 1, stride - 1);
        }
        const std::vector<double>& u = FPosterior.Values;
        diagnostics.Narrowest = std::min(diagnostics.Narrowest, narrowest);
        diagnostics.EndMass = std::max(diagnostics.EndMass, (u.front() + u.back()) / total);

        // The next step's prior: normalized, without the negligible ends.
        const double peak = *std::max_element(u.begin(), u.end());
        std::size_t from = 0, to = u.size();
        while (u[from] < kTrimDensity * peak) ++from;
        while (u[to - 1] < kTrimDensity * peak) --to;
        FPrior.First = FPosterior.Index(from);
        FPrior.Stride = FPosterior.Stride;
        FPrior.Values.assign(u.begin() + from, u.begin() + to);
        for (double& weight : FPrior.Values) weight /= total;
        estimate = m;
        posteriorVariance = variance;
        FInitial = false;
    } catch (EPointMassLost& lost) {
        lost.Step = step;
        throw;
    }
}
