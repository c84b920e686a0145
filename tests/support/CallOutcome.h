#pragma once
// How one call of compiled code ended: with a value, or with one of the three
// faults the trap settings turn into exceptions.

#include "compiler/CompiledFunction.h"
#include "platform/Exceptions.h"
#include "platform/FloatingPoint.h"

enum class TOutcome { ocValue, ocInvalidOp, ocZeroDivide, ocOverflow };

// Calls the function with the traps on; `value` is written only when it returns.
inline TOutcome CallOutcome(const TCompiledFunction& function, double& value) {
    TFloatingPointTraps traps;
    try {
        value = CallCompiled(function);
        return TOutcome::ocValue;
    } catch (const EInvalidOp&) {
        return TOutcome::ocInvalidOp;
    } catch (const EZeroDivide&) {
        return TOutcome::ocZeroDivide;
    } catch (const EOverflow&) {
        return TOutcome::ocOverflow;
    }
}
