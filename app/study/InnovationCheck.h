#pragma once
// Whether series agree with the model, by the AOF's normalized innovations
// nu(k) = (y(k) - h) / sqrt(F): their mean, variance and T = sum of nu^2 per
// series, against the same T of the run's own realizations.

#include <optional>
#include <vector>

#include "app/study/MeasuredResults.h"
#include "core/Matrix.h"

// T of every column over the rows of innovation, with variance F beside it
// (same shape); nothing when F <= 0 somewhere, where nu is undefined.
std::optional<std::vector<TInnovationCheck>> InnovationChecks(const TMatrix& innovation, const TMatrix& variance);

// Each check's p-value (1 + #{r : T_r >= T}) / (R + 1) against the statistics
// of the R training realizations, and with linearGaussian its chi-square tail.
void RankAgainstTraining(std::vector<TInnovationCheck>& checks, std::vector<double> training, int steps,
                         bool linearGaussian);

// P(chi-square with n degrees of freedom >= t), the regularized upper
// incomplete gamma function Q(n / 2, t / 2).
double ChiSquareTail(double t, int n);
