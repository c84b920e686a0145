/*
 * Rounds by floor and fraction once NaN and out-of-range values are dealt with, so the int cast
 * fits: 2.5 gives 2, 3.5 gives 4.
 */
#include "plot/NearestPixel.h"

#include <cmath>

int NearestPixel(double value) {
    constexpr int kLimit = 1 << 30;
    if (std::isnan(value)) return 0;
    if (value <= -kLimit) return -kLimit;
    if (value >= kLimit) return kLimit;
    const double floor = std::floor(value);
    const double fraction = value - floor;
    int result = static_cast<int>(floor);
    if (fraction > 0.5 || (fraction == 0.5 && (result & 1) != 0)) ++result;
    return result;
}
