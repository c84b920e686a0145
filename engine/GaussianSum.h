#pragma once
// The sum of the 100 generator states that follow a state, the integer core of
// one Gaussian draw, computed without walking the generator one step at a time.
// Both forms run vectorized where the processor has AVX2.

#include <cstdint>

inline constexpr int kUniformsPerDraw = 100;

// One draw from s: the 100 states side by side from jump-ahead coefficients.
uint64_t SumOfStates(uint32_t s);
// The generator state after the 100 steps of one draw from s.
uint32_t StateAfterDraw(uint32_t s);

// Consecutive draws: the sums of the kDrawBatch draws whose states before the
// draw are seeds[0 .. kDrawBatch-1], the draws side by side.
inline constexpr int kDrawBatch = 32;
void SumsOfDraws(const uint32_t* seeds, uint64_t* sums);
