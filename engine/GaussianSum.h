#pragma once
// The sum of the 100 generator states that follow s, the integer core of one
// Gaussian draw, computed without walking the generator one step at a time.

#include <cstdint>

inline constexpr int kUniformsPerDraw = 100;

// One draw: the 100 states side by side from jump-ahead coefficients (any
// x86-64, and AVX2).
uint64_t SumOfStatesPortable(uint32_t s);
uint64_t SumOfStatesAvx2(uint32_t s);
// The generator state after the 100 steps of one draw from s.
uint32_t StateAfterDraw(uint32_t s);
bool ProcessorHasAvx2();

// Consecutive draws: the sums of kDrawBatch draws whose states before the draw
// are seeds[0 .. kDrawBatch-1], the draws side by side.
inline constexpr int kDrawBatch = 32;
void SumsOfDraws(const uint32_t* seeds, uint64_t* sums);
