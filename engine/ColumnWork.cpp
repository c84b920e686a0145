/*
 * Runs phases chunk by chunk on the calling thread and builds the worlds they work in.
 * RunStructuralFilter joins the two for one filter run.
 */
#include "engine/ColumnWork.h"

#include <algorithm>

#include "platform/StopSignal.h"

void TSerialWork::ForChunks(int count, int chunk, const TColumnPhase& phase) {
    for (int first = 0; first < count; first += chunk) {
        // Checked before each chunk, the first included: 1200 columns in chunks of 512 give three
        // checks. Relaxed order is enough because the flag passes no other data.
        if (FStop && FStop->load(std::memory_order_relaxed)) throw TStopRequest{};
        phase(FWorld, first, std::min(first + chunk, count));
    }
}

TWorld StructuralWorld(TCompiledFunction tau, TCompiledFunction theta, TCompiledFunction h, TCompiledFunction F,
                       TCompiledFunction G) {
    TWorld world;
    // Points to the process's shared cells, so worlds built here must not be run at the same time.
    world.Cells = &ModelVariables();
    world.Tau = tau;
    world.Theta = theta;
    world.H = h;
    world.F = F;
    world.G = G;
    return world;
}

TWorld SystemWorld(TCompiledFunction a, TCompiledFunction b) {
    TWorld world;
    world.Cells = &ModelVariables();
    world.A = a;
    world.B = b;
    return world;
}

void RunStructuralFilter(TStructuralFilter filter, const TMatrix& states, const TMatrix& measurements,
                         TCompiledFunction tau, TCompiledFunction theta, TCompiledFunction h, TCompiledFunction F,
                         TCompiledFunction G, TMatrix& estimates, const TFitLog& log) {
    TSerialWork work(StructuralWorld(tau, theta, h, F, G));
    filter(work, states, measurements, estimates, log);
}
