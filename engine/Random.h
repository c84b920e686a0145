#pragma once
// The generator of a modelling run: a linear congruential generator modulo
// 2^32 whose whole state is RandomState, and a central-limit Gaussian source
// made of 100 uniforms per draw. Identical states give identical doubles.

#include <cstdint>

// The whole state of the generator; process-wide, kept between runs.
extern uint32_t RandomState;

// One step of the generator: state * kMultiplier + kIncrement (mod 2^32); a
// uniform is the new state * kTwoToMinus32.
inline constexpr uint32_t kMultiplier = 134775813;
inline constexpr uint32_t kIncrement = 1;
inline constexpr double kTwoToMinus32 = 0x1p-32;

// A generator of one worker thread. While a scope lives, the draws and
// uniforms of the thread that made it use and advance Scope.State instead of
// RandomState; the draws are the same doubles the process-wide generator
// gives from the same state. Scopes are not shared between threads.
class TGeneratorScope {
public:
    explicit TGeneratorScope(uint32_t state);
    ~TGeneratorScope();
    TGeneratorScope(const TGeneratorScope&) = delete;
    TGeneratorScope& operator=(const TGeneratorScope&) = delete;

    uint32_t State;

    struct TBatch;

private:
    friend double GaussRandom(double mean, double sigma);
    TBatch* FBatch;
    TGeneratorScope* FOuter;
};

// The state the generator reaches from state after steps steps (each step
// one uniform; a Gaussian draw is 100 of them), in O(log steps).
uint32_t JumpAhead(uint32_t state, uint64_t steps);

// RandomState := RandomState * 134775813 + 1 (mod 2^32); returns it * 2^-32, in [0, 1).
double UniformRandom();

// RandomState := the low 32 bits of a high-resolution clock.
void RandomizeFromClock();

// ((sum of the next 100 uniforms) - 50) / sqrt(100 / 12) * sigma + mean.
double GaussRandom(double mean, double sigma);

// GaussRandom(0, 1), shaped like a compiled formula so that it can stand where one is expected.
long double StdGaussRandom();
