#include "engine/PointMassFilter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

// A kernel term below this (relative to the largest term's peak) is left out:
// the window holds the posterior down to far larger values, so the sums
// cannot see it.
constexpr double kKernelCutoff = 1e-40;
// A window grows while the density at an end exceeds this fraction of its peak,
constexpr double kEndDensity = 1e-14;
// or while the bound on the mass beyond an end exceeds this.
constexpr double kGrowMass = 1e-15;
// Ends below this fraction of the peak are dropped before the next step.
constexpr double kTrimDensity = 1e-30;
// The bulk of a posterior, where its narrowest width is looked for.
constexpr double kBulkDensity = 1e-8;
// The likelihood beyond a window is looked at out to this many kernel
// deviations beyond the prior's points; the predictive mass farther out
// (below 1e-17) counts with the largest likelihood seen.
constexpr double kPredictiveReach = 8.5;
// Gaussian tails beyond this many deviations (below 1e-21 each) are not summed.
constexpr double kTailReach = 9.5;
// Points of the likelihood looked at on one side of a window, at most: a
// wider side is looked at on a coarser lattice.
constexpr int kMaxScan = 1024;
// Kernel widths this close (relative) share their powers.
constexpr double kSameWidth = 1e-15;
// A step's first lattice is at most this many levels coarser than the last step's.
constexpr int kLevelsBack = 2;
// Points of a kernel side carried at once (four pairs), and the points
// beyond each end of the predictive's working row for its last block.
constexpr int kKernelBlock = 8;
constexpr int kRowPadding = kKernelBlock;
// Windows stay this far inside the range where a lattice index is exact.
constexpr double kMaxIndex = 4.5e15;

// Two points of a row, the width of the processor's vector registers.
using TPair = double __attribute__((vector_size(2 * sizeof(double))));

template <int Direction>
void AddPair(double* at, TPair pair) {
    // Going down, the pair's first point is the higher address.
    if constexpr (Direction < 0) {
        at -= 1;
        pair = TPair{pair[1], pair[0]};
    }
    TPair sum;
    std::memcpy(&sum, at, sizeof sum);
    sum += pair;
    std::memcpy(at, &sum, sizeof sum);
}

// The powers of a kernel's shrink that its blocks of points take: shared by
// the terms of one width.
struct TKernelPowers {
    TPair Head[4];  // shrink^(l(l+1)/2), point l = 0 .. 7 of the first block
    TPair Step[4];  // shrink^(8l + 36): v(l + 8) / v(l) over ratio^8
    double Block;   // shrink^64: how much faster each point's ratio falls a block later

    // By squarings, so that a width of its own per term costs a few multiplies in a row.
    explicit TKernelPowers(double s) {
        const double s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16;
        Head[0] = TPair{1.0, s};
        Head[1] = TPair{s2 * s, s4 * s2};
        Head[2] = TPair{s8 * s2, s8 * s4 * s2 * s};
        Head[3] = TPair{s16 * s4 * s, s16 * s8 * s4};
        const double s36 = s32 * s4, s68 = s36 * s32;
        Step[0] = TPair{s36, s36 * s8};
        Step[1] = TPair{s36 * s16, s36 * s16 * s8};
        Step[2] = TPair{s68, s68 * s8};
        Step[3] = TPair{s68 * s16, s68 * s16 * s8};
        Block = s32 * s32;
    }
};

// Adds from[Direction·m] += v(m), m = 0, 1, ..., count - 1 (and a few points
// more into the row's padding), for the falling side of a sampled Gaussian:
//   v(m) = start · ratio^(m + 1) · shrink^(m(m + 1)/2),
// until v falls below cutoff. Eight points are carried at once, each stepping
// eight ahead with a ratio of its own: their products are independent, so
// they do not wait on each other as one chain would.
template <int Direction>
void AddKernelSide(double* from, int count, double start, double ratio, const TKernelPowers& powers, double cutoff) {
    const double ratio2 = ratio * ratio, ratio4 = ratio2 * ratio2, ratio8 = ratio4 * ratio4;
    const TPair r0{start * ratio, start * ratio2}, r1 = r0 * ratio2, r2 = r0 * ratio4, r3 = r1 * ratio4;
    // Written out so that the block stays in registers.
    TPair v0 = r0 * powers.Head[0], v1 = r1 * powers.Head[1], v2 = r2 * powers.Head[2], v3 = r3 * powers.Head[3];
    TPair s0 = ratio8 * powers.Step[0], s1 = ratio8 * powers.Step[1], s2 = ratio8 * powers.Step[2],
          s3 = ratio8 * powers.Step[3];
    const double block = powers.Block;
    for (int m = 0; m < count && v0[0] >= cutoff; m += kKernelBlock) {
        double* at = from + Direction * m;
        AddPair<Direction>(at, v0);
        AddPair<Direction>(at + 2 * Direction, v1);
        AddPair<Direction>(at + 4 * Direction, v2);
        AddPair<Direction>(at + 6 * Direction, v3);
        v0 *= s0;
        v1 *= s1;
        v2 *= s2;
        v3 *= s3;
        s0 *= block;
        s1 *= block;
        s2 *= block;
        s3 *= block;
    }
}

// P(Z < z) of a standard Gaussian Z.
double Below(double z) { return 0.5 * std::erfc(-z * 0.70710678118654752440); }

// The coarsest lattice with Spacing(level) <= spacing (a positive spacing;
// the logarithm of 0 is a division by zero).
int LevelFor(double spacing) {
    return static_cast<int>(std::clamp(std::ceil(-2.0 * std::log2(spacing)), -2000.0, 2000.0));
}

}  // namespace

void TPointMassDiagnostics::Merge(const TPointMassDiagnostics& other) {
    EndMass = std::max(EndMass, other.EndMass);
    LostMass = std::max(LostMass, other.LostMass);
    Narrowest = std::min(Narrowest, other.Narrowest);
    Low = std::min(Low, other.Low);
    High = std::max(High, other.High);
    Points = std::max(Points, other.Points);
    Work += other.Work;
}

TPointMassFilter::TPointMassFilter(TPointMassTerms& terms, TPointMassReach reach, TPointMassLimits limits,
                                   double pointsPerWidth)
    : FTerms(terms), FReach(reach), FLimits(limits), FPointsPerWidth(pointsPerWidth) {}

void TPointMassFilter::Run(int steps, const double* measurements, int measurementStride, double* estimates,
                           double* variances, int outputStride, TPointMassDiagnostics& diagnostics) {
    FInitial = true;
    FWork = 0.0;
    FLeftOut = 0.0;
    for (FStep = 0; FStep < steps; ++FStep) {
        const std::size_t output = static_cast<std::size_t>(FStep) * outputStride;
        try {
            Step(measurements[static_cast<std::size_t>(FStep) * measurementStride], estimates[output],
                 variances[output], diagnostics);
        } catch (EPointMassLost& lost) {
            lost.Step = FStep;
            throw;
        }
    }
    diagnostics.Work += FWork;
    diagnostics.LostMass = std::max(diagnostics.LostMass, FLeftOut);
}

// Each kernel term is a Gaussian in x sampled on a uniform row, so from its
// nearest point outward it follows a recurrence of products: two or three
// exponentials per term instead of one per point.
void TPointMassFilter::Predictive(int64_t first, int count, double* out) {
    const double spacing = FPosterior.Spacing;
    const double x0 = static_cast<double>(first) * spacing;
    if (FInitial) {
        for (int i = 0; i < count; ++i) {
            const double x = static_cast<double>(first + i) * spacing;
            out[i] = std::exp(-0.5 * x * x);
        }
        return;
    }
    FWork += static_cast<double>(FPrior.Values.size()) * count;
    if (FWork > FLimits.MaxWork) throw EPointMassLost{EPointMassLost::rsTooLong, -1};
    FRow.assign(count + 2 * kRowPadding, 0.0);
    double* row = FRow.data() + kRowPadding;
    double largest = 0.0;
    for (std::size_t p = 0; p < FPrior.Values.size(); ++p)
        largest = std::max(largest, FPrior.Values[p] * FPrior.Terms[p].InvAbsG);
    const double perSpacing = 1.0 / spacing;
    double lastInverse = 0.0, shrink = 0.0;
    std::optional<TKernelPowers> powers;
    for (std::size_t p = 0; p < FPrior.Values.size(); ++p) {
        const TPointMassTerm& term = FPrior.Terms[p];
        const double inv = term.InvAbsG;
        const double amp = FPrior.Values[p] * inv;
        // The term's own cutoff: light terms end sooner.
        if (!(amp > kKernelCutoff * largest)) continue;
        const double cutoff = kKernelCutoff * largest / amp;
        const double step = spacing * inv;
        const double centre = std::clamp(std::nearbyint((term.F - x0) * perSpacing), 0.0, count - 1.0);
        const int c = static_cast<int>(centre);
        const double d = (x0 + c * spacing - term.F) * inv;
        const double peak = std::exp(-0.5 * d * d);
        if (peak < cutoff) continue;
        // Additive noise repeats the kernel's width from term to term, up to
        // the rounding of g = a(x, 1) - a(x, 0): a width within a few units in
        // the last place changes the sums far below their accuracy.
        if (!(std::fabs(inv - lastInverse) <= kSameWidth * inv)) {
            shrink = std::exp(-step * step);
            powers.emplace(shrink);
            lastInverse = inv;
        }
        row[c] += amp * peak;
        // A ratio is taken only where it has points: the other one of a
        // kernel centred beyond the row would be huge, and the two first
        // ratios multiply to shrink (a division is cheaper than an exponential).
        const bool up = c + 1 < count, down = c > 0;
        const double upRatio = up ? std::exp(-d * step - 0.5 * step * step) : 0.0;
        const double downRatio = !down                   ? 0.0
                                 : up && shrink > 1e-280 ? shrink / upRatio
                                                         : std::exp(d * step - 0.5 * step * step);
        if (up) AddKernelSide<1>(row + c + 1, count - 1 - c, amp * peak, upRatio, *powers, amp * cutoff);
        if (down) AddKernelSide<-1>(row + c - 1, c, amp * peak, downRatio, *powers, amp * cutoff);
    }
    std::copy(row, row + count, out);
}

double TPointMassFilter::LogLikelihood(const TPointMassTerm& term) const {
    const double z = (FY - term.H) / term.R;
    return -0.5 * z * z - term.LogAbsR;
}

void TPointMassFilter::Posterior(int64_t first, int count, const TPointMassTerm* terms, double* out,
                                 const double* logLikelihoods) {
    Predictive(first, count, out);
    for (int i = 0; i < count; ++i) {
        const double exponent = (logLikelihoods ? logLikelihoods[i] : LogLikelihood(terms[i])) - FReference;
        if (exponent > 600.0) throw EPointMassLost{EPointMassLost::rsVanished, -1};
        out[i] *= std::exp(exponent);
    }
}

void TPointMassFilter::Grow(bool before, int count) {
    TWindow& w = FPosterior;
    const int64_t first = before ? w.First - count : w.First + static_cast<int64_t>(w.Values.size());
    if (!(std::fabs(static_cast<double>(first)) < kMaxIndex &&
          std::fabs(static_cast<double>(first + count)) < kMaxIndex))
        throw EPointMassLost{EPointMassLost::rsEscaped, -1};
    FTermScratch.resize(count);
    FTerms.Read(FStep, w.Level, first, count, FTermScratch.data());
    FScratch.resize(count);
    Posterior(first, count, FTermScratch.data(), FScratch.data());
    const auto valuesAt = before ? w.Values.begin() : w.Values.end();
    const auto termsAt = before ? w.Terms.begin() : w.Terms.end();
    w.Values.insert(valuesAt, FScratch.begin(), FScratch.end());
    w.Terms.insert(termsAt, FTermScratch.begin(), FTermScratch.end());
    if (before) w.First = first;
}

// The predictive mass beyond the window's edge times the largest likelihood
// there, over the window's evidence (the posterior's total mass before normalizing).
double TPointMassFilter::MassBeyond(bool before, double total) {
    const TWindow& w = FPosterior;
    const double s = w.Spacing;
    const int64_t end = w.First + static_cast<int64_t>(w.Values.size());
    const double edge = (static_cast<double>(before ? w.First : end) - 0.5) * s;
    const double sign = before ? 1.0 : -1.0;
    double mass = 0.0, low = -kPredictiveReach, high = kPredictiveReach;
    if (FInitial) {
        mass = Below(sign * edge);
    } else {
        low = 1e300;
        high = -1e300;
        for (std::size_t p = 0; p < FPrior.Values.size(); ++p) {
            const TPointMassTerm& term = FPrior.Terms[p];
            const double z = sign * (edge - term.F) * term.InvAbsG;
            if (z > -kTailReach) mass += FPrior.Values[p] * Below(z);
            low = std::min(low, term.F - kPredictiveReach / term.InvAbsG);
            high = std::max(high, term.F + kPredictiveReach / term.InvAbsG);
        }
    }
    if (mass == 0.0) return 0.0;
    // The side's points out to the predictive's reach (at least the window's
    // end point), on a lattice coarse enough to hold them in kMaxScan.
    const double from = before ? std::min(low, edge) : edge, to = before ? edge : std::max(high, edge);
    int level = w.Level;
    while ((to - from) / TPointMassTerms::Spacing(level) > kMaxScan) level -= 2;
    const double spacing = TPointMassTerms::Spacing(level);
    const int64_t first = static_cast<int64_t>(std::floor(from / spacing));
    const int count = static_cast<int>(std::ceil(to / spacing) - std::floor(from / spacing)) + 1;
    FTermScratch.resize(count);
    FTerms.Read(FStep, level, first, count, FTermScratch.data());
    double largest = LogLikelihood(before ? w.Terms.front() : w.Terms.back());
    for (const TPointMassTerm& term : FTermScratch) largest = std::max(largest, LogLikelihood(term));
    const double logBound = std::log(mass) + 0.5 * std::log(2 * M_PI) + (largest - FReference) - std::log(s * total);
    return logBound > 0.0 ? 1.0 : std::exp(logBound);
}

double TPointMassFilter::FillPosterior(double mean, double spread, int level) {
    TWindow& w = FPosterior;
    w.Level = level;
    w.Spacing = TPointMassTerms::Spacing(level);
    const double s = w.Spacing;
    // Where predictive (taken as Gaussian) and likelihood leave mass: the first window.
    const double reachLow = (mean - FReach.PredictiveSpread * spread) / s;
    const double reachHigh = (mean + FReach.PredictiveSpread * spread) / s;
    if (!(std::fabs(reachLow) < kMaxIndex && std::fabs(reachHigh) < kMaxIndex))
        throw EPointMassLost{EPointMassLost::rsEscaped, -1};
    const int64_t lo = static_cast<int64_t>(std::floor(reachLow));
    const double span = std::ceil(reachHigh) - std::floor(reachLow) + 1;
    if (span > 4.0 * FLimits.MaxWindow) throw EPointMassLost{EPointMassLost::rsTooWide, -1};
    const int candidates = static_cast<int>(span);
    FTermScratch.resize(candidates);
    FTerms.Read(FStep, level, lo, candidates, FTermScratch.data());
    FLogLikelihoods.resize(candidates);
    FScratch.resize(candidates);
    double best = -1e300;
    for (int m = 0; m < candidates; ++m) {
        const double z = (static_cast<double>(lo + m) * s - mean) / spread;
        FLogLikelihoods[m] = LogLikelihood(FTermScratch[m]);
        FScratch[m] = FLogLikelihoods[m] - 0.5 * z * z;
        best = std::max(best, FScratch[m]);
    }
    int from = 0, to = candidates - 1;
    while (FScratch[from] < best - FReach.WindowNats) ++from;
    while (FScratch[to] < best - FReach.WindowNats) --to;
    FReference = *std::max_element(FLogLikelihoods.begin() + from, FLogLikelihoods.begin() + to + 1);

    w.First = lo + from;
    w.Terms.assign(FTermScratch.begin() + from, FTermScratch.begin() + to + 1);
    w.Values.resize(to - from + 1);
    Posterior(w.First, to - from + 1, w.Terms.data(), w.Values.data(), FLogLikelihoods.data() + from);
    for (;;) {
        const double peak = *std::max_element(w.Values.begin(), w.Values.end());
        if (!(peak > 0.0)) throw EPointMassLost{EPointMassLost::rsVanished, -1};
        bool front = w.Values.front() > kEndDensity * peak, back = w.Values.back() > kEndDensity * peak;
        double beyond = 0.0;
        if (!front && !back) {
            double total = 0.0;
            for (double value : w.Values) total += value;
            const double before = MassBeyond(true, total), after = MassBeyond(false, total);
            front = before > kGrowMass;
            back = after > kGrowMass;
            beyond = before + after;
        }
        if (!front && !back) return beyond;
        const int grow = std::max(4, static_cast<int>(w.Values.size()) / 32);
        if (front) Grow(true, grow);
        if (back) Grow(false, grow);
        if (static_cast<int>(w.Values.size()) > FLimits.MaxWindow) throw EPointMassLost{EPointMassLost::rsTooWide, -1};
    }
}

void TPointMassFilter::Step(double y, double& estimate, double& posteriorVariance, TPointMassDiagnostics& diagnostics) {
    FY = y;
    // The predictive moments, exact on the lattice.
    double mean = 0.0, spread = 1.0;
    if (!FInitial) {
        double m = 0.0, second = 0.0;
        for (std::size_t p = 0; p < FPrior.Values.size(); ++p) m += FPrior.Values[p] * FPrior.Terms[p].F;
        for (std::size_t p = 0; p < FPrior.Values.size(); ++p) {
            const TPointMassTerm& term = FPrior.Terms[p];
            const double deviation = term.F - m;
            second += FPrior.Values[p] * (term.G * term.G + deviation * deviation);
        }
        mean = m;
        spread = std::sqrt(second);
    }
    // The lattice the predictive allows (a posterior is at least 1/sqrt(2) of
    // the narrower of predictive and likelihood when both are Gaussian); finer
    // while the posterior turns out narrower than that. Posteriors change
    // little from step to step: starting at most twice as coarse as the last
    // one spares the search through coarse lattices.
    int level = LevelFor(spread / std::sqrt(2.0) / FPointsPerWidth);
    if (!FInitial) level = std::max(level, FPrior.Level - kLevelsBack);
    double total = 0.0, m = 0.0, variance = 0.0, narrowest = 1e300, beyond = 0.0;
    for (;;) {
        beyond = FillPosterior(mean, spread, level);
        const std::vector<double>& u = FPosterior.Values;
        total = 0.0;
        for (double value : u) total += value;
        if (!(total > 0.0) || !std::isfinite(total)) throw EPointMassLost{EPointMassLost::rsVanished, -1};
        const double peak = *std::max_element(u.begin(), u.end());
        m = 0.0;
        for (std::size_t p = 0; p < u.size(); ++p) m += u[p] / total * FPosterior.X(p);
        variance = 0.0;
        narrowest = 1e300;
        for (std::size_t p = 0; p < u.size(); ++p) {
            const double deviation = FPosterior.X(p) - m;
            variance += u[p] / total * deviation * deviation;
            if (u[p] >= kBulkDensity * peak) narrowest = std::min(narrowest, FPosterior.Terms[p].Width);
        }
        narrowest = std::min(narrowest, std::sqrt(variance));
        if (narrowest >= FPointsPerWidth * FPosterior.Spacing) break;
        // At most 16 times finer at once: on a lattice far too coarse a
        // posterior collapses onto a point or two and looks far narrower than it is.
        level = std::max(level + 1, LevelFor(std::max(narrowest / FPointsPerWidth, FPosterior.Spacing / 16)));
    }
    const std::vector<double>& u = FPosterior.Values;
    diagnostics.Narrowest = std::min(diagnostics.Narrowest, narrowest);
    diagnostics.EndMass = std::max(diagnostics.EndMass, (u.front() + u.back()) / total);
    diagnostics.Low = std::min(diagnostics.Low, FPosterior.X(0));
    diagnostics.High = std::max(diagnostics.High, FPosterior.X(u.size() - 1));
    diagnostics.Points = std::max(diagnostics.Points, static_cast<int>(u.size()));

    // The next step's prior: normalized, without the negligible ends and with
    // the negligible points between modes at 0, whose mass counts as left out.
    const double peak = *std::max_element(u.begin(), u.end());
    std::size_t from = 0, to = u.size();
    double trimmed = 0.0;
    while (u[from] < kTrimDensity * peak) trimmed += u[from++];
    while (u[to - 1] < kTrimDensity * peak) trimmed += u[--to];
    for (std::size_t p = from; p < to; ++p)
        if (u[p] < kTrimDensity * peak) {
            trimmed += u[p];
            FPosterior.Values[p] = 0.0;
        }
    FLeftOut += beyond + trimmed / total;
    if (FLeftOut > FLimits.MaxLeftOut) throw EPointMassLost{EPointMassLost::rsLeftOut, -1, FLeftOut};
    FPrior.Level = FPosterior.Level;
    FPrior.Spacing = FPosterior.Spacing;
    FPrior.First = FPosterior.First + static_cast<int64_t>(from);
    FPrior.Values.assign(u.begin() + from, u.begin() + to);
    FPrior.Terms.assign(FPosterior.Terms.begin() + from, FPosterior.Terms.begin() + to);
    for (double& weight : FPrior.Values) weight /= total;
    estimate = m;
    posteriorVariance = variance;
    FInitial = false;
}
