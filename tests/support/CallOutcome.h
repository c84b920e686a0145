#pragma once
// How one call of compiled code ended: with a value, or with one of the three
// faults the trap settings turn into exceptions.

#include "compiler/CompiledFunction.h"
#include "platform/Exceptions.h"
#include "platform/FloatingPoint.h"

enum class TOutcome { ocValue, ocInvalidOp, ocZeroDivide, ocOverflow };

// Runs run() with the traps on and says how it ended.
template <class Run>
TOutcome RunOutcome(Run run) {
    TFloatingPointTraps traps;
    try {
        run();
        return TOutcome::ocValue;
    } catch (const EInvalidOp&) {
        return TOutcome::ocInvalidOp;
    } catch (const EZeroDivide&) {
        return TOutcome::ocZeroDivide;
    } catch (const EOverflow&) {
        return TOutcome::ocOverflow;
    }
}

// Calls the function with the traps on; `value` is written only when it returns.
inline TOutcome CallOutcome(const TCompiledFunction& function, double& value) {
    return RunOutcome([&] { value = CallCompiled(function); });
}
