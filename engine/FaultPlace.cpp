/*
 * Adds to a mathematical fault in flight the place where it happened, as the exception passes
 * outward through the levels of the engine. Each function rethrows and never returns normally; a
 * detail already filled in further inside is kept.
 */
#include "engine/FaultPlace.h"

namespace {

template <class Kind>
[[noreturn]] void ThrowPlaced(const Kind& fault) {
    throw TPlacedFault<Kind>(fault);
}

// Rethrows the current exception as a placed fault (an unplaced one is placed
// nowhere yet); place(fault.Place) fills in what this level knows.
template <class Fill>
[[noreturn]] void Placed(Fill&& place) {
    // Must run inside a catch block, as a bare throw without a current exception ends the program.
    // Exceptions of other kinds pass through unchanged.
    try {
        try {
            throw;
        } catch (const EPlacedFault&) {
            throw;
        } catch (const EZeroDivide& fault) {
            ThrowPlaced(fault);
        } catch (const EOverflow& fault) {
            ThrowPlaced(fault);
        } catch (const EInvalidOp& fault) {
            ThrowPlaced(fault);
        } catch (const EMathError& fault) {
            ThrowPlaced(fault);
        }
    } catch (EPlacedFault& fault) {
        // The fault is caught by reference, so the rethrown object carries what place wrote.
        place(fault.Place);
        throw;
    }
}

}  // namespace

void PlaceFormulaFault(int slot, int step, const double* arguments) {
    Placed([&](TFaultPlace& place) {
        // A known step means the place was set further inside, so formula and arguments stay as
        // well.
        if (place.Step >= 0) return;
        place.Formula = slot;
        place.Step = step;
        if (!arguments) return;
        place.HasArguments = true;
        place.Arguments[0] = arguments[0];
        place.Arguments[1] = arguments[1];
    });
}

void PlaceFaultAtRealization(int realization) {
    Placed([&](TFaultPlace& place) {
        if (place.Realization < 0) place.Realization = realization;
    });
}

void PlaceFaultAtStep(int step) {
    Placed([&](TFaultPlace& place) {
        if (place.Step < 0) place.Step = step;
    });
}
