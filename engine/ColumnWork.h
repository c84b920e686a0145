#pragma once
// How the engine's work that is independent per realization is spread. A phase
// is a loop body over a range of items (columns, i.e. realizations; or rows for
// the row statistics) that reads what is shared and writes only its own items.
// Run over consecutive chunks in increasing order it is exactly the whole loop;
// chunks may also run at once on different worlds. Sums across the
// realizations stay outside phases, on the calling thread, in their order.

#include <atomic>
#include <functional>

#include "core/Matrix.h"
#include "engine/World.h"

using TColumnPhase = std::function<void(const TWorld& world, int first, int last)>;

// Columns per chunk on one thread: how often a stop request is looked at.
inline constexpr int kColumnChunk = 512;
// Rows per chunk for the row statistics (their groups of side-by-side sums).
inline constexpr int kRowChunk = 4;

class TColumnWork {
public:
    virtual ~TColumnWork() = default;

    // Runs phase over [0, count) in chunks of chunk items. Ends with the
    // exception the chunks met first in chunk order, which is the one the
    // whole loop would have met; with TStopRequest (platform/StopSignal.h) when
    // a stop was requested, seen at the latest between chunks.
    virtual void ForChunks(int count, int chunk, const TColumnPhase& phase) = 0;
    void ForColumns(int columns, const TColumnPhase& phase) { ForChunks(columns, ColumnChunk(), phase); }
    virtual int ColumnChunk() const { return kColumnChunk; }
};

// Every chunk on the calling thread, in order, with one world.
class TSerialWork : public TColumnWork {
public:
    explicit TSerialWork(const TWorld& world, const std::atomic<bool>* stop = nullptr) : FWorld(world), FStop(stop) {}
    void ForChunks(int count, int chunk, const TColumnPhase& phase) override;

private:
    TWorld FWorld;
    const std::atomic<bool>* FStop;
};

// The world of a caller that runs the engine on its own thread: the process's
// cells and the structural functions, or a and b.
TWorld StructuralWorld(TCompiledFunction tau, TCompiledFunction theta, TCompiledFunction h, TCompiledFunction F,
                       TCompiledFunction G);
TWorld SystemWorld(TCompiledFunction a, TCompiledFunction b);

// A filter of the structural functions on the calling thread with the process's cells.
class TFitLog;
using TStructuralFilter = void (*)(TColumnWork&, const TMatrix&, const TMatrix&, TMatrix&, const TFitLog&);
void RunStructuralFilter(TStructuralFilter filter, const TMatrix& states, const TMatrix& measurements,
                         TCompiledFunction tau, TCompiledFunction theta, TCompiledFunction h, TCompiledFunction F,
                         TCompiledFunction G, TMatrix& estimates, const TFitLog& log);
