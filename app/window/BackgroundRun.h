#pragma once
// The modelling run on a worker thread, watched from the user-interface thread.
// Meanwhile the window goes on repainting, but no user input reaches it, so no
// other command can start (Esc asks the run to stop); a run that lasts longer
// than half a second shows the progress window (TfmProgress), from which it
// can be stopped as well. Everything after the run (results, views, messages)
// is the caller's, on its own thread.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/study/ModellingRun.h"

class QWidget;

// RunModelling(input, constants, results, control) on a worker thread; returns
// what it returns, and rethrows here what escapes it. `window` owns the
// progress window. The caller must leave input, constants and results alone
// until the call returns (they are the worker's meanwhile).
std::optional<TRunFailure> RunInBackground(const TStudyInput& input, const TSSList& constants,
                                           TModellingResults& results, TRunControl& control, QWidget* window);

// Any such work steered by control (a pass after the run) that goes through
// stages (RunStages.h), watched the same way.
void RunWorkInBackground(const std::function<void()>& work, std::vector<const std::string*> stages,
                         TRunControl& control, QWidget* window);

// Publishes a run's control (for Esc and closing the window) for as long as the scope lasts.
class TRunInProgress {
public:
    TRunInProgress(TRunControl*& slot, TRunControl& control) : FSlot(slot) { FSlot = &control; }
    ~TRunInProgress() { FSlot = nullptr; }
    TRunInProgress(const TRunInProgress&) = delete;
    TRunInProgress& operator=(const TRunInProgress&) = delete;

private:
    TRunControl*& FSlot;
};
