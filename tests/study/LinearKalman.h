#pragma once
// The Kalman filter of x(k+1) = 0.9 x + 0.5 V, y = x + R·W from x(0) ~
// N(Mean0, Variance0), written out on its own: the posterior mean and variance
// of the linear Gaussian study the bound and the reference filters are checked on.

#include <vector>

#include "core/Matrix.h"

struct TKalman {
    double Mean0, Variance0, R;
    std::vector<double> Variance;  // P(k) after the update with y(k), the same in every realization
    void Run(const TMatrix& measurements, int column, std::vector<double>& estimates) {
        double mean = Mean0, variance = Variance0;
        Variance.clear();
        estimates.clear();
        for (int k = 0; k < measurements.Rows(); ++k) {
            const double gain = variance / (variance + R * R);
            mean += gain * (measurements.GetElement(k, column) - mean);
            variance *= 1.0 - gain;
            estimates.push_back(mean);
            Variance.push_back(variance);
            mean *= 0.9;
            variance = 0.81 * variance + 0.25;
        }
    }
};
