/*
 * Standardizes each realization's innovations by their variances and summarizes them as mean,
 * sample variance and sum of squares. RankAgainstTraining then places the sum of squares among
 * training values and, for a linear Gaussian system, in the chi-square tail, so InnovationChecks
 * has to run first.
 */
#include "app/study/InnovationCheck.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Q(a, x) by its series (x < a + 1) or its continued fraction (Lentz), to
// double precision.
double UpperGamma(double a, double x) {
    if (x <= 0) return 1.0;
    // Formed in logarithms, so that large a or x does not overflow the power or the gamma
    // function.
    const double front = std::exp(a * std::log(x) - x - std::lgamma(a));
    if (x < a + 1) {
        double term = 1.0 / a, sum = term;
        for (int i = 1; i < 10000 && std::fabs(term) > std::fabs(sum) * 1e-17; ++i) {
            term *= x / (a + i);
            sum += term;
        }
        // The series gives the lower part, hence the complement; max removes a slightly negative
        // rounding result.
        return std::max(0.0, 1.0 - sum * front);
    }
    constexpr double tiny = 1e-300;
    // For a = 1, x = 2, h starts at 1/2, the first factor is 1, and the result is 2 * exp(-2) / 2
    // = exp(-2).
    double b = x + 1 - a, c = 1 / tiny, d = 1 / b, h = d;
    for (int i = 1; i < 10000; ++i) {
        const double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        if (std::fabs(d) < tiny) d = tiny;
        c = b + an / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1 / d;
        const double delta = d * c;
        h *= delta;
        // Doubles near 1 are farther apart than this, so the loop ends when delta is exactly 1, or
        // at the cap.
        if (std::fabs(delta - 1) < 1e-17) break;
    }
    return front * h;
}

}  // namespace

std::optional<std::vector<TInnovationCheck>> InnovationChecks(const TMatrix& innovation, const TMatrix& variance) {
    const int n = innovation.Rows(), count = innovation.Cols();
    // Written as a negation so that NaN is refused too; one such entry refuses all realizations.
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < count; ++j)
            if (!(variance.GetElement(k, j) > 0)) return std::nullopt;
    std::vector<TInnovationCheck> checks(count);
    for (int j = 0; j < count; ++j) {
        TInnovationCheck& check = checks[j];
        double sum = 0, squares = 0;
        for (int k = 0; k < n; ++k) {
            const double nu = innovation.GetElement(k, j) / std::sqrt(variance.GetElement(k, j));
            sum += nu;
            squares += nu * nu;
        }
        check.Mean = sum / n;
        // Not centred: standardized values 1 and 3 give mean 2, statistic 10 and variance 2.
        check.Statistic = squares;
        if (n < 2) {
            check.Variance = std::numeric_limits<double>::quiet_NaN();
            continue;
        }
        double deviations = 0;
        for (int k = 0; k < n; ++k) {
            const double d = innovation.GetElement(k, j) / std::sqrt(variance.GetElement(k, j)) - check.Mean;
            deviations += d * d;
        }
        check.Variance = deviations / (n - 1);
    }
    return checks;
}

void RankAgainstTraining(std::vector<TInnovationCheck>& checks, std::vector<double> training, int steps,
                         bool linearGaussian) {
    std::sort(training.begin(), training.end());
    const double realizations = static_cast<double>(training.size());
    for (TInnovationCheck& check : checks) {
        // Ties count as at least: training 1, 2, 2, 5 and statistic 2 give (1 + 3) / 5 = 0.8. The
        // added ones keep the value above 0, and empty training gives 1.
        const auto atLeast = training.end() - std::lower_bound(training.begin(), training.end(), check.Statistic);
        check.PValue = (1 + static_cast<double>(atLeast)) / (realizations + 1);
        if (linearGaussian) check.ChiSquareTail = ChiSquareTail(check.Statistic, steps);
    }
}

double ChiSquareTail(double t, int n) { return UpperGamma(n / 2.0, t / 2.0); }
