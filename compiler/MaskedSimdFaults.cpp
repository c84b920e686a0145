/*
 * Masks every SSE exception for the life of a scope and reads the sticky MXCSR flags to tell
 * whether a fault occurred.
 */
#include "compiler/MaskedSimdFaults.h"

#include <xmmintrin.h>

#include "platform/FloatingPoint.h"

namespace {

constexpr uint32_t kAllMasks = 0x1F80;
constexpr uint32_t kAllFlags = 0x3F;
constexpr uint32_t kFaultFlags = 0x01 | 0x04 | 0x08;  // IE, ZE, OE

}  // namespace

TMaskedSimdFaults::TMaskedSimdFaults() : FSavedMxcsr(ReadMxcsr()) {
    // Flags left from earlier code are cleared, or Raised would report them as this scope's.
    _mm_setcsr((FSavedMxcsr | kAllMasks) & ~kAllFlags);
}

TMaskedSimdFaults::~TMaskedSimdFaults() { _mm_setcsr(FSavedMxcsr); }

bool TMaskedSimdFaults::Raised() const { return (_mm_getcsr() & kFaultFlags) != 0; }
