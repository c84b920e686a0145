#pragma once
// The generator's state many steps ahead, without taking the steps: what a run
// needs to continue exactly where a known number of draws would have left it.

#include <cstdint>

// The state after `steps` steps of RandomState := RandomState * 134775813 + 1 from s.
uint32_t StateAfterSteps(uint32_t s, uint64_t steps);
