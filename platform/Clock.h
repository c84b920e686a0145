#pragma once
// The clock the random generator is seeded from, and the time a thread has worked.

#include <cstdint>

// The high-resolution counter in nanoseconds of the monotonic clock; the
// millisecond tick count when that clock cannot be read.
uint64_t PerformanceCounter();
// Milliseconds of the monotonic clock, wrapping at 2^32.
uint32_t TickCount();
// Nanoseconds of processor time the calling thread has used (0 when that
// clock cannot be read): work measured so, unlike by the wall clock, does not
// grow with the machine's load.
uint64_t ThreadProcessorTime();
