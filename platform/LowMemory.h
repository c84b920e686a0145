#pragma once
// Memory below 2^31 for everything that compiled formulas address with a
// 32-bit absolute displacement: the model variable cells, the tree nodes, the
// constants' value cells. Blocks come from MAP_32BIT mappings, never from the
// C heap (which may lie anywhere).

#include <cstddef>
#include <new>

void* LowAllocate(std::size_t size);  // throws std::bad_alloc when the low area is exhausted
void LowFree(void* block) noexcept;
// Blocks handed out and not yet freed: lets tests check that nothing leaks.
std::size_t LowLiveBlocks() noexcept;

// Base for classes whose objects must live in low memory.
struct TLowMemoryObject {
    static void* operator new(std::size_t size) { return LowAllocate(size); }
    static void operator delete(void* block) noexcept { LowFree(block); }
};
