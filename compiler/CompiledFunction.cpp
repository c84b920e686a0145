/*
 * Narrows the result through a volatile store before fwait checks for faults.
 */
#include "compiler/CompiledFunction.h"

double CallCompiled(TCompiledFunction function) {
    volatile double result = static_cast<double>(function());
    asm volatile("fwait");
    return result;
}
