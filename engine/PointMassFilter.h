#pragma once
// The point-mass (grid) Bayesian filter of a scalar system whose noises enter
// affinely:
//   x(k+1) = f(x) + g(x)·V,   y(k) = h(x) + r(x)·W,   x(0), V, W standard Gaussian.
// The posterior density of x(k) given y(0..k) is carried as values on a window
// of one of the lattices of TPointMassTerms; the estimate is its mean. Each
// step picks the lattice its posterior's width asks for, and the window moves
// with the posterior and grows until the density at both of its ends is
// negligible and the mass beyond them is too, so the work per step follows
// the posterior's width, not the states' range.
//
// The mass beyond a window is bounded, per side, by the predictive mass there
// (exact sums of Gaussian tails) times the largest likelihood there (on the
// lattice, out to where the predictive ends) over the window's evidence. What
// the windows leave out is summed over a realization's steps; past the limit
// the realization is lost.
//
// The posterior sums are trapezoid sums of smooth, fast-decaying integrands,
// which converge faster than any power of the spacing: a spacing of half the
// narrowest width (posterior, kernel, likelihood) is already far below 1e-9 on
// Gaussian shapes. Whether it suffices on a given system is for the caller to
// check by refinement.

#include <cstdint>
#include <vector>

#include "engine/PointMassFilterTerms.h"

// How widely the filter looks. Larger values cost time and change nothing
// on a system the lattices resolve.
struct TPointMassReach {
    double PredictiveSpread = 12.0;  // the window is sought within this many predictive deviations
    double WindowNats = 40.0;        // and holds the points within this log-density of the peak
};

// What one or more realizations met; Merge combines them.
struct TPointMassDiagnostics {
    double EndMass = 0.0;               // the largest posterior mass in the end points of a window
    double LostMass = 0.0;              // the largest mass one realization's windows left out, summed over its steps
    double Narrowest = 1e300;           // the narrowest width met in the posterior's bulk (a length)
    double Low = 1e300, High = -1e300;  // the lowest and highest point a window held
    int Points = 0;                     // the most points a window held
    double Work = 0.0;                  // multiply-adds of the predictive sums (a sum over realizations)
    void Merge(const TPointMassDiagnostics& other);
};

// Thrown when a posterior cannot be represented on the lattices, or carrying
// it would take more than the limits allow.
struct EPointMassLost {
    enum TReason { rsEscaped, rsTooWide, rsTooLong, rsVanished, rsLeftOut };
    TReason Reason;
    int Step;           // the step at which it happened (0-based)
    double Mass = 0.0;  // rsLeftOut: the mass left out by then
};

// The limits of one realization: points of a window, multiply-adds of the
// predictive sums over all its steps, and the mass its windows may leave out.
struct TPointMassLimits {
    int MaxWindow = 5000;
    double MaxWork = 1e9;
    double MaxLeftOut = 1e-9;
};

class TPointMassFilter {
public:
    // pointsPerWidth: a window's spacing is at most its narrowest width over this.
    TPointMassFilter(TPointMassTerms& terms, TPointMassReach reach, TPointMassLimits limits, double pointsPerWidth);

    // One realization: y(k) = measurements[k·measurementStride], k = 0 .. steps - 1;
    // the posterior mean of x(k) goes to estimates[k·outputStride] and its
    // variance to variances[k·outputStride].
    void Run(int steps, const double* measurements, int measurementStride, double* estimates, double* variances,
             int outputStride, TPointMassDiagnostics& diagnostics);

private:
    // A window: the points First, First + 1, ... of a lattice, with their
    // values and terms.
    struct TWindow {
        int Level = 0;
        double Spacing = 1.0;
        int64_t First = 0;
        std::vector<double> Values;
        std::vector<TPointMassTerm> Terms;
        double X(std::size_t p) const { return static_cast<double>(First + static_cast<int64_t>(p)) * Spacing; }
    };

    TPointMassTerms& FTerms;
    TPointMassReach FReach;
    TPointMassLimits FLimits;
    double FPointsPerWidth;
    double FWork = 0.0;
    double FLeftOut = 0.0;  // the mass this realization's windows left out so far
    bool FInitial = true;
    int FStep = 0;
    double FY = 0.0;
    double FReference = 0.0;  // the step's log-likelihood scale
    TWindow FPrior;           // the previous posterior, normalized weights
    TWindow FPosterior;
    std::vector<double> FScratch, FLogLikelihoods, FRow;
    std::vector<TPointMassTerm> FTermScratch;

    // The predictive density (up to a common factor) at count points of
    // FPosterior's lattice from first.
    void Predictive(int64_t first, int count, double* out);
    double LogLikelihood(const TPointMassTerm& term) const;
    // Predictive times likelihood at the points of terms, relative to the
    // step's reference; the log-likelihoods when the caller has them already.
    void Posterior(int64_t first, int count, const TPointMassTerm* terms, double* out,
                   const double* logLikelihoods = nullptr);
    // Adds count points to FPosterior before its first point or after its last.
    void Grow(bool before, int count);
    // The bound on the posterior mass beyond FPosterior on one side.
    double MassBeyond(bool before, double total);
    // The exact posterior on a window of the given lattice found around the
    // predictive, grown until both ends and the mass beyond them are
    // negligible; returns the mass it leaves out.
    double FillPosterior(double mean, double spread, int level);
    void Step(double y, double& estimate, double& variance, TPointMassDiagnostics& diagnostics);
};
