#include "engine/Random.h"

#include <chrono>
#include <cmath>

#include "engine/GaussianSum.h"
#include "engine/Generator.h"

uint32_t RandomState = 0;

namespace {

// sqrt(100 / 12): the standard deviation of a sum of 100 uniforms.
const double kSpread = std::sqrt(100.0 / 12.0);

// Every partial sum of the 100 uniforms is a multiple of 2^-32 below 100 and so
// exact in a double: their sum is the integer sum of the states times 2^-32,
// the same double as adding the uniforms one by one.
double StandardOfSum(uint64_t states) {
    const double sum = static_cast<double>(states) * kTwoToMinus32;
    return (sum - 50.0) / kSpread;
}

// Draws that follow each other are made kDrawBatch at a time. A draw depends
// on nothing but the state before it, so a prepared draw is handed out only
// when RandomState is exactly the state it was made from; whoever sets or
// advances the generator meanwhile simply gets fresh draws.
struct TDrawBatch {
    uint32_t Before[kDrawBatch + 1];  // Before[d]: the state before draw d
    double Standard[kDrawBatch];
    int Next = kDrawBatch;
    uint32_t LastAfter = 0;           // the state the last draw left
};
TDrawBatch gBatch;

void Refill(uint32_t s) {
    gBatch.Before[0] = s;
    for (int d = 0; d < kDrawBatch; ++d) gBatch.Before[d + 1] = StateAfterDraw(gBatch.Before[d]);
    uint64_t sums[kDrawBatch];
    SumsOfDraws(gBatch.Before, sums);
    for (int d = 0; d < kDrawBatch; ++d) gBatch.Standard[d] = StandardOfSum(sums[d]);
    gBatch.Next = 0;
}

double StandardDraw() {
    const uint32_t s = RandomState;
    const bool prepared = gBatch.Next < kDrawBatch && gBatch.Before[gBatch.Next] == s;
    double z;
    if (prepared || s == gBatch.LastAfter) {
        if (!prepared) Refill(s);
        z = gBatch.Standard[gBatch.Next];
        RandomState = gBatch.Before[++gBatch.Next];
    } else {
        z = StandardOfSum(SumOfStates(s));
        RandomState = StateAfterDraw(s);
    }
    gBatch.LastAfter = RandomState;
    return z;
}

}  // namespace

double UniformRandom() {
    RandomState = RandomState * kMultiplier + kIncrement;
    return RandomState * kTwoToMinus32;
}

void RandomizeFromClock() {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    RandomState = static_cast<uint32_t>(ticks);
}

double GaussRandom(double mean, double sigma) { return StandardDraw() * sigma + mean; }

long double StdGaussRandom() { return GaussRandom(0.0, 1.0); }
