#include "tests/window/FailingAllocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> gFailingSize{0};

}  // namespace

void FailNextArrayAllocationOf(std::size_t bytes) { gFailingSize = bytes; }
bool ArrayAllocationFailurePending() { return gFailingSize != 0; }

// The replaceable array form; the default delete[] frees what malloc gave.
void* operator new[](std::size_t size) {
    std::size_t armed = size;
    if (size != 0 && gFailingSize.compare_exchange_strong(armed, 0)) throw std::bad_alloc();
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}
