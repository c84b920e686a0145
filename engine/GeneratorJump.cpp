#include "engine/GeneratorJump.h"

#include "engine/Generator.h"

uint32_t StateAfterSteps(uint32_t s, uint64_t steps) {
    // The affine map x -> a x + c squared once per bit of the step count.
    uint32_t a = kMultiplier, c = kIncrement;
    for (; steps; steps >>= 1) {
        if (steps & 1) s = a * s + c;
        c = a * c + c;
        a = a * a;
    }
    return s;
}
