#pragma once
// Where a floating-point fault of the engine happened: in which formula, at
// which step and realization, and with which arguments; or in the engine's own
// arithmetic. Nothing is kept while the loops run: the pass that faults names
// its formula and step on the way out, the element-by-element run of a block
// its realization, and a filter's step loop the step of a fault that has none.
//
// The fault stays the kind it is: a placed EOverflow is an EOverflow to every
// catch that knows only the kind, and reaches callers exactly as before.

#include "platform/Exceptions.h"

struct TFaultPlace {
    // The formula's slot (TFormulaSlot), or -1 for the engine's own arithmetic.
    int Formula = -1;
    int Step = -1;         // k; -1 while not known
    int Realization = -1;  // 0-based; -1 for a fit across the realizations
    // The formula's two arguments (X, V for a; X, W for b; z, P; s, Q), when
    // the pass held one element.
    bool HasArguments = false;
    double Arguments[2] = {0.0, 0.0};
};

// What every placed fault is besides its kind.
class EPlacedFault {
public:
    virtual ~EPlacedFault() = default;
    TFaultPlace Place;
};

template <class Kind>
class TPlacedFault : public Kind, public EPlacedFault {
public:
    explicit TPlacedFault(const Kind& fault) : Kind(fault) {}
};

// Each leaves with the current exception; a floating-point fault is placed
// (what it already knows stays), any other exception passes unchanged.
// The fault of a formula pass at step k; arguments null when the pass held several elements.
[[noreturn]] void PlaceFormulaFault(int slot, int step, const double* arguments);
// The fault of one element, realization i.
[[noreturn]] void PlaceFaultAtRealization(int realization);
// A fault at step k, unless it knows its step.
[[noreturn]] void PlaceFaultAtStep(int step);
