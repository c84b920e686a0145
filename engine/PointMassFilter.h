#pragma once
// The point-mass (grid) Bayesian filter of a scalar system whose noises enter
// affinely:
//   x(k+1) = f(x) + g(x)·V,   y(k) = h(x) + r(x)·W,   x(0), V, W standard Gaussian.
// The posterior density of x(k) given y(0..k) is carried as values on a window
// of a uniform table of points; the estimate is its mean. The window moves with
// the posterior and grows until the density at both of its ends is negligible,
// so the work per step follows the posterior's width, not the states' range.
//
// The posterior sums are trapezoid sums of smooth, fast-decaying integrands,
// which converge faster than any power of the spacing: a spacing of half the
// narrowest width (posterior, kernel, likelihood) is already far below 1e-9 on
// Gaussian shapes. Whether it suffices on a given system is for the caller to
// check by refinement.

#include <vector>

// f, g, h, r tabulated at x(i) = Origin + i·Spacing, i = 0 .. Points() - 1.
struct TPointMassTable {
    double Origin = 0.0;
    double Spacing = 1.0;
    std::vector<double> F, G, H, R;
    // min(|g|/|f'|, |r|/|h'|) at each point (a huge number where both
    // derivatives vanish): the narrowest feature kernel and likelihood give a
    // density near that point.
    std::vector<double> Width;
    std::vector<double> LogAbsR, InvAbsG;

    int Points() const { return static_cast<int>(F.size()); }
    double X(int i) const { return Origin + i * Spacing; }
    // Fills Width (central differences), LogAbsR and InvAbsG from F, G, H, R.
    void Prepare();
};

// How widely the filter looks. Larger values cost time and change nothing
// on a system the table resolves.
struct TPointMassReach {
    double PredictiveSpread = 12.0;  // the window is sought within this many predictive deviations
    double WindowNats = 40.0;        // and holds the points within this log-density of the peak
};

// What one or more realizations met; Merge combines them.
struct TPointMassDiagnostics {
    double EndMass = 0.0;      // the largest posterior mass in the end points of a window
    double Narrowest = 1e300;  // the narrowest width met in the posterior's bulk (a length)
    bool Clipped = false;      // a window reached an end of the table with mass there
    double Work = 0.0;         // multiply-adds of the predictive sums (a sum over realizations)
    void Merge(const TPointMassDiagnostics& other);
};

// Thrown when a posterior cannot be represented on the table, or carrying it
// would take more than the limits allow.
struct EPointMassLost {
    enum TReason { rsEscaped, rsTooWide, rsTooLong, rsVanished };
    TReason Reason;
    int Step;  // the step at which it happened (0-based)
};

// The limits of one realization: points of a window, and multiply-adds of
// the predictive sums over all its steps.
struct TPointMassLimits {
    int MaxWindow = 5000;
    double MaxWork = 1e9;
};

class TPointMassFilter {
public:
    // pointsPerWidth: a window's spacing is at most its narrowest width over this.
    TPointMassFilter(const TPointMassTable& table, TPointMassReach reach, TPointMassLimits limits,
                     double pointsPerWidth);

    // One realization: y(k) = measurements[k·measurementStride], k = 0 .. steps - 1;
    // the posterior mean of x(k) goes to estimates[k·outputStride] and its
    // variance to variances[k·outputStride].
    void Run(int steps, const double* measurements, int measurementStride, double* estimates, double* variances,
             int outputStride, TPointMassDiagnostics& diagnostics);

private:
    // A window: the table points First, First + Stride, ... with their values.
    struct TWindow {
        int First = 0;
        int Stride = 1;
        std::vector<double> Values;
        int Index(std::size_t p) const { return First + static_cast<int>(p) * Stride; }
    };

    const TPointMassTable& FTable;
    TPointMassReach FReach;
    TPointMassLimits FLimits;
    double FPointsPerWidth;
    double FWork = 0.0;
    bool FInitial = true;
    double FY = 0.0;
    double FReference = 0.0;  // the step's log-likelihood scale
    TWindow FPrior;           // the previous posterior, normalized weights
    TWindow FPosterior;
    std::vector<double> FScratch, FLogLikelihoods;

    void Predictive(int first, int stride, int count, double* out);
    double LogLikelihood(int i) const;
    void Posterior(int first, int stride, int count, double* out, const double* logLikelihoods = nullptr);
    // The exact posterior on the window of the given stride found around the
    // predictive, grown until both ends are negligible.
    void FillPosterior(double mean, double spread, int stride, int step, TPointMassDiagnostics& diagnostics);
    void Step(double y, int step, double& estimate, double& variance, TPointMassDiagnostics& diagnostics);
};
