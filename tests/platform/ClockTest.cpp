/*
 * Checks that both counters advance over a 3 ms sleep, one in nanoseconds, the other in
 * milliseconds with one allowed for rounding.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <ctime>

TEST(Clock, CountersAdvance) {
    const uint64_t before = PerformanceCounter();
    const uint32_t ticksBefore = TickCount();
    const timespec pause{0, 3000000};
    nanosleep(&pause, nullptr);
    const uint64_t after = PerformanceCounter();
    EXPECT_GE(after - before, 3000000u);
    EXPECT_GE(static_cast<uint32_t>(TickCount() - ticksBefore), 2u);
}
