#pragma once
// The window's initial study simulated from seed 0: the realizations that
// several engine tests run the filters on.

#include "EngineFormulas.h"
#include "core/Matrix.h"
#include "engine/Random.h"
#include "engine/Simulation.h"
#include "platform/FloatingPoint.h"

struct TInitialStudy {
    TInitialStudy(int steps, int realizations)
        : States(steps, realizations, ""), Measurements(steps, realizations, "") {
        RandomState = 0;
        TFloatingPointTraps traps;
        SimulateSystem(StdGaussRandom, formulas::InitialA, StdGaussRandom, formulas::InitialB, StdGaussRandom, States,
                       Measurements);
    }
    TMatrix States, Measurements;
};
