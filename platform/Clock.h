#pragma once
// The clock the random generator is seeded from.

#include <cstdint>

// The high-resolution counter in nanoseconds of the monotonic clock; the
// millisecond tick count when that clock cannot be read.
uint64_t PerformanceCounter();
// Milliseconds of the monotonic clock, wrapping at 2^32.
uint32_t TickCount();
