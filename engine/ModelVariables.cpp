#include "engine/ModelVariables.h"

#include <new>

#include "platform/LowMemory.h"

TModelVariables& ModelVariables() {
    // Never freed: compiled code may hold the addresses for the whole process.
    static TModelVariables* const cells = new (LowAllocate(sizeof(TModelVariables))) TModelVariables{};
    return *cells;
}
