#pragma once
// The extended, unscented and Gauss-Hermite filters: the AOF with the five
// structural functions derived from the system (app/study/StructureDerivation.h),
// on the run's realizations, its own variance P traced. A structure that
// cannot be derived, a derived formula that does not compile and any fault
// while filtering make it not available with the reason; a stop request goes
// on to the caller. On the vector engine, one that is not available is run
// again by the exact engine, whose result it is.

#include "app/study/ReferenceRun.h"
#include "app/study/StructureDerivation.h"

// index: the filter's place in ReferenceTable(), which gives its texts.
TReferenceResult RunDerivedReference(const TReferenceInputs& inputs, const TDerivation& derivation, int index);
