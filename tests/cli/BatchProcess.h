#pragma once
// Runs a program of the build and collects what it printed.

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/FileText.h"
#include "tests/support/ScratchFolder.h"

struct TProcessResult {
    int Status = -1;  // the exit status; -1 when it did not exit normally
    std::string Out, Err;
};

TProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args);
inline TProcessResult RunBatch(const std::vector<std::string>& args) { return RunProgram(TIRLAN_BATCH, args); }

