#include "engine/Random.h"

#include <chrono>
#include <cmath>

#include "engine/GaussianSum.h"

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
    uint32_t LastAfter = 0;  // the state the last draw left
};
TDrawBatch gBatch;

// The generator this thread draws from: its innermost scope, else the process's.
thread_local TGeneratorScope* tScope = nullptr;

void Refill(TDrawBatch& batch, uint32_t s) {
    batch.Before[0] = s;
    for (int d = 0; d < kDrawBatch; ++d) batch.Before[d + 1] = StateAfterDraw(batch.Before[d]);
    uint64_t sums[kDrawBatch];
    SumsOfDraws(batch.Before, sums);
    for (int d = 0; d < kDrawBatch; ++d) batch.Standard[d] = StandardOfSum(sums[d]);
    batch.Next = 0;
}

double StandardDraw(uint32_t& state, TDrawBatch& batch) {
    const uint32_t s = state;
    const bool prepared = batch.Next < kDrawBatch && batch.Before[batch.Next] == s;
    double z;
    if (prepared || s == batch.LastAfter) {
        if (!prepared) Refill(batch, s);
        z = batch.Standard[batch.Next];
        state = batch.Before[++batch.Next];
    } else {
        z = StandardOfSum(SumOfStates(s));
        state = StateAfterDraw(s);
    }
    batch.LastAfter = state;
    return z;
}

uint32_t& CurrentState() { return tScope ? tScope->State : RandomState; }

}  // namespace

struct TGeneratorScope::TBatch : TDrawBatch {};

TGeneratorScope::TGeneratorScope(uint32_t state) : State(state), FBatch(new TBatch), FOuter(tScope) {
    // Draws that follow from the start are made in batches at once.
    FBatch->LastAfter = state;
    tScope = this;
}

TGeneratorScope::~TGeneratorScope() {
    tScope = FOuter;
    delete FBatch;
}

uint32_t JumpAhead(uint32_t state, uint64_t steps) {
    // x -> a*x + c composed with itself: (a, c) -> (a*a, a*c + c).
    uint32_t a = kMultiplier, c = kIncrement;
    while (steps) {
        if (steps & 1) state = a * state + c;
        c = a * c + c;
        a = a * a;
        steps >>= 1;
    }
    return state;
}

double UniformRandom() {
    uint32_t& state = CurrentState();
    state = state * kMultiplier + kIncrement;
    return state * kTwoToMinus32;
}

void RandomizeFromClock() {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    RandomState = static_cast<uint32_t>(ticks);
}

double GaussRandom(double mean, double sigma) {
    const double z = tScope ? StandardDraw(tScope->State, *tScope->FBatch) : StandardDraw(RandomState, gBatch);
    return z * sigma + mean;
}

long double StdGaussRandom() { return GaussRandom(0.0, 1.0); }
