#pragma once
// The five filters on measured series whose states are unknown, each with
// everything it fitted on the run's realizations frozen. Built whole or not
// at all.

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/study/OptimalBound.h"
#include "app/study/ReferenceRun.h"
#include "core/Matrix.h"
#include "engine/FilterTable.h"

// Whether a series agrees with the model, by the AOF's normalized innovations
// nu(k) = (y(k) - h) / sqrt(F) over the series' n steps.
struct TInnovationCheck {
    double Mean = 0;
    double Variance = 0;   // divided by n - 1; NaN for a series of one step
    double Statistic = 0;  // T = sum of nu(k)^2
    // (1 + #{r : T_r >= T}) / (R + 1), T_r the same statistic of training realization r.
    double PValue = 0;
    // P(chi-square with n degrees of freedom >= T): exact only when the AOF is
    // a Kalman filter, so given only for a linear Gaussian study.
    std::optional<double> ChiSquareTail;
};

struct TMeasuredResults {
    // clang-format off
    std::vector<std::string> Names;         // one per series (CP1251)
    std::unique_ptr<TMatrix> Measurements;  // n x S: y(k) of series j at (k, j)
    std::array<std::unique_ptr<TMatrix>, kFilterCount> Estimates;    // n x S each
    std::array<std::unique_ptr<TMatrix>, kFilterCount> OwnVariance;  // n x S; null where the filter has none
    // The band estimate +- 2 sqrt(D[e](k)) takes D[e] of the validation sample
    // when the run had one, else of the run's own realizations.
    bool BandFromValidation = false;
    std::array<std::vector<double>, kFilterCount> BandVariance;  // D[e](k), k < n
    // One per series; empty when F(s, Q) <= 0 somewhere, where nu is undefined.
    std::vector<TInnovationCheck> Innovation;
    bool LinearGaussian = false;  // the study's AOF is a Kalman filter
    // With the run's reference filters: each on the series (its estimates and
    // own variance), its band from the same sample as the five's; or the
    // message why it is not available. Empty without them.
    std::unique_ptr<TReferenceFilters> References;
    std::array<std::vector<double>, kReferenceCount> ReferenceBandVariance;
    // With the run's bound: its posterior means and variances on the series,
    // its band from the bound's D[e] on the same sample as the five's; or the
    // message why it is not available. Empty without it.
    std::unique_ptr<TOptimalBound> Optimal;
    std::vector<double> OptimalBandVariance;
    // clang-format on

    int Steps() const { return Measurements->Rows(); }
    int Count() const { return Measurements->Cols(); }
    // Half the band's width at step k: 2 sqrt(D[e](k)).
    double BandHalfWidth(int filter, int k) const;
    double ReferenceBandHalfWidth(int reference, int k) const;
    double OptimalBandHalfWidth(int k) const { return 2 * std::sqrt(OptimalBandVariance[k]); }
};
