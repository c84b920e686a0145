#pragma once
// The bound under the five filters: the accuracy of the posterior mean
// E[x(k) | y(0..k)], the best estimator of all that use y(0..k), computed by
// the point-mass filter on given realizations of the study's system. It needs
// noises that enter affinely (a = f + g·V, b = h + r·W with g, r nowhere 0)
// and takes x(0), V and W as standard Gaussian. Where it cannot be computed
// soundly it is "not available" with the reason, and nothing else is affected.
//
// The grid: each realization's posterior, at every step, takes a window of
// its own on a lattice whose spacing is a fraction of the narrowest width met
// there (posterior, kernel, likelihood), so whether the bound is available
// never depends on the other realizations of the sample. A realization whose
// windows leave out more than 1e-9 of posterior mass, summed over its steps,
// makes it not available, named with the step. A sample of realizations is
// then run once more with twice the points per width and more reach, and the
// largest relative change of I(k) between the two is reported. The budget
// counts the sums and the formulas' time alike.

#include <atomic>
#include <memory>
#include <string>

#include "app/study/Study.h"
#include "core/Matrix.h"
#include "core/Objects.h"
#include "engine/FilterResult.h"

struct TOptimalBound {
    std::string Unavailable;                // the message (CP1251) when the bound is not available; empty otherwise
    FilterResult Result{};                  // the posterior means and their error statistics, when available
    std::unique_ptr<TMatrix> OwnVariances;  // N x R: each realization's posterior variance, when available
    double GridLow = 0.0, GridHigh = 0.0;   // the lowest and highest point a window held
    int GridPoints = 0;                     // the most points a window held
    double Refinement = 0.0;                // the largest relative change of I(k) on the finer lattices
    // The largest posterior mass a window held in its end points or, summed
    // over one realization's steps, left out beyond them.
    double EndMass = 0.0;

    TOptimalBound() = default;
    TOptimalBound(TOptimalBound&& other) noexcept;
    TOptimalBound& operator=(TOptimalBound&& other) noexcept;
    ~TOptimalBound();
    bool Available() const { return Unavailable.empty(); }
    // The variance of x(k) given y(0..k) in realization i: the bound's own
    // account of its error there, against which its error e(k, i) can be judged.
    double OwnVariance(int k, int i) const { return OwnVariances->GetElement(k, i); }
};

struct TOptimalOptions {
    int Threads = 0;                                   // 0 = every core the process may use
    const std::atomic<bool>* StopRequested = nullptr;  // when set, the bound ends as not available
    // Multiply-adds of the predictive sums all passes together may take, the
    // formulas' time counted as the multiply-adds that take as long (about one
    // a nanosecond); more make the bound not available as too long, so no
    // system runs on for hours.
    double MaxWork = 3e11;
};

// The bound on the realizations states / measurements (N x R each) of the
// study's system, with the study's formulas and constants bound as the run
// binds them. The same doubles for every thread count. Compiler errors of the
// two formulas propagate (the run reports them before it gets here).
TOptimalBound ComputeOptimalBound(const TStudyInput& input, const TSSList& constants, const TMatrix& states,
                                  const TMatrix& measurements, const TOptimalOptions& options = {});

// The same on measured series (n x S) whose states are unknown: the posterior
// means (Result.Estimates) and variances only, no error statistics; the
// refinement is the largest change of a posterior mean on the finer lattices
// over that posterior's deviation. The windows need no states anyway: they
// start from the prior of x(0) and follow each series' own posterior.
TOptimalBound ComputeOptimalEstimates(const TStudyInput& input, const TSSList& constants, const TMatrix& measurements,
                                      const TOptimalOptions& options = {});
