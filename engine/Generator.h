#pragma once
// The constants of the linear congruential generator modulo 2^32.

#include <cstdint>

inline constexpr uint32_t kMultiplier = 134775813;
inline constexpr uint32_t kIncrement = 1;
inline constexpr double kTwoToMinus32 = 0x1p-32;
