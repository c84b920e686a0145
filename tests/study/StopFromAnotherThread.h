#pragma once
// A run whose stop request comes from another thread once `due` says so (and
// `delay` later); a run that ends first is not asked.

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "app/study/ModellingRun.h"

inline std::optional<TRunFailure> RunStoppedWhen(TRunControl& control, const TStudyInput& input,
                                                 TModellingResults& results, const std::function<bool()>& due,
                                                 std::chrono::microseconds delay = {}) {
    std::atomic<bool> done{false};
    std::thread stopper([&] {
        while (!done && !due()) std::this_thread::yield();
        std::this_thread::sleep_for(delay);
        control.StopRequested = true;
    });
    TSSList constants;
    auto failure = RunModelling(input, constants, results, control);
    done = true;
    stopper.join();
    return failure;
}
