#pragma once
// Runs a program of the build and collects what it printed.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/FileText.h"
#include "tests/support/ScratchFolder.h"

struct TProcessResult {
    int Status = -1;  // the exit status; -1 when it did not exit normally
    std::string Out, Err;
};

// inChild runs in the child just before the program starts (it may change the
// standard streams or the limits).
TProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::function<void()>& inChild = {});
inline TProcessResult RunBatch(const std::vector<std::string>& args, const std::function<void()>& inChild = {}) {
    return RunProgram(TIRLAN_BATCH, args, inChild);
}

// Starts tirlan-batch once for each argument list, all at once, their standard
// output on /dev/null, and gives the exit statuses (-1 for a run that did not
// exit normally) once all have ended.
std::vector<int> RunBatchesAtOnce(const std::vector<std::vector<std::string>>& runs);
