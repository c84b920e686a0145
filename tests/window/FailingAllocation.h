#pragma once
// Makes one array allocation of a given size fail, as an exhausted heap would,
// so that tests reach the failure paths of steps that only allocate.

#include <cstddef>

// The next `new[]` of exactly `bytes` bytes throws std::bad_alloc; later ones succeed.
void FailNextArrayAllocationOf(std::size_t bytes);
// Whether the armed failure has not happened yet.
bool ArrayAllocationFailurePending();
