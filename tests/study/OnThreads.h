#pragma once
// A phase of the engine on the first `threads` worlds: the serial work for
// one, else a pool whose chunks are not a multiple of the block, so that
// blocks end inside chunks and begin elsewhere on every thread count.

#include <vector>

#include "engine/ColumnWork.h"
#include "engine/ParallelWork.h"

inline constexpr int kUnevenChunk = 500;

template <class Phase>
void OnThreads(const std::vector<TWorld>& worlds, int threads, Phase phase) {
    if (threads == 1) {
        TSerialWork work(worlds[0]);
        phase(work);
        return;
    }
    TParallelWork work(std::vector<TWorld>(worlds.begin(), worlds.begin() + threads), nullptr, kUnevenChunk);
    phase(work);
}
