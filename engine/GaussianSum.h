#pragma once
// The sum of the 100 generator states that follow s, the integer core of one
// Gaussian draw. Two ways to the same number: any x86-64, and AVX2.

#include <cstdint>

inline constexpr int kUniformsPerDraw = 100;

uint64_t SumOfStatesPortable(uint32_t s);
uint64_t SumOfStatesAvx2(uint32_t s);
// The generator state after the 100 steps of one draw from s.
uint32_t StateAfterDraw(uint32_t s);
// The faster of the two that this processor runs.
bool ProcessorHasAvx2();
