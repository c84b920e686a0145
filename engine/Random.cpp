#include "engine/Random.h"

#include <chrono>
#include <cmath>

#include "engine/GaussianSum.h"
#include "engine/Generator.h"

uint32_t RandomState = 0;

namespace {

// sqrt(100 / 12): the standard deviation of a sum of 100 uniforms.
const double kSpread = std::sqrt(100.0 / 12.0);
const bool gHasAvx2 = ProcessorHasAvx2();

}  // namespace

double UniformRandom() {
    RandomState = RandomState * kMultiplier + kIncrement;
    return RandomState * kTwoToMinus32;
}

void RandomizeFromClock() {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    RandomState = static_cast<uint32_t>(ticks);
}

double GaussRandom(double mean, double sigma) {
    // Every partial sum of the 100 uniforms is a multiple of 2^-32 below 100 and
    // so exact in a double: their sum is the integer sum of the states times
    // 2^-32, the same double as adding the uniforms one by one.
    const uint32_t s = RandomState;
    const uint64_t states = gHasAvx2 ? SumOfStatesAvx2(s) : SumOfStatesPortable(s);
    RandomState = StateAfterDraw(s);
    const double sum = static_cast<double>(states) * kTwoToMinus32;
    const double z = (sum - 50.0) / kSpread;
    return z * sigma + mean;
}

long double StdGaussRandom() { return GaussRandom(0.0, 1.0); }
