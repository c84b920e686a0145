#pragma once
// What the modelling run and the passes after it share on their way: where
// they are, how many threads they take, and how they compile the formulas.

#include <string>

#include "app/study/ModellingRun.h"
#include "app/study/RunWorlds.h"
#include "platform/StopSignal.h"

// What a failure needs to be reported: where the run was. Entering a stage
// shows it to the caller and is where a stop request takes effect; the stage
// must outlive the run (a RunTexts() text or one as lasting).
struct TProgress {
    std::string Stage;
    std::string FormulaText;
    TRunControl* Control = nullptr;

    void Enter(const std::string& stage) {
        Stage = stage;
        if (!Control) return;
        Control->Stage.store(&stage);
        Check();
    }
    void Check() const {
        if (Control && Control->StopRequested.load()) throw TStopRequest{};
    }
};

// The worker threads control asks for: every usable core for 0, at most 256.
int ThreadsFor(const TRunControl& control);

// Each formula's names go to their cells first, then every constant in list
// order: a later binding of a name replaces an earlier one.
void CompileFormulas(const TStudyInput& input, const TSSList& constants, TRunWorlds& worlds, TProgress& progress);
