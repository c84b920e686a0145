#pragma once
// Runs a program of the build and collects what it printed.

#include <filesystem>
#include <string>
#include <vector>

struct TProcessResult {
    int Status = -1;  // the exit status; -1 when it did not exit normally
    std::string Out, Err;
};

TProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args);
inline TProcessResult RunBatch(const std::vector<std::string>& args) { return RunProgram(TIRLAN_BATCH, args); }

// A fresh folder with a Cyrillic name, removed with the object.
class TScratchFolder {
public:
    TScratchFolder();
    ~TScratchFolder();
    const std::filesystem::path& Path() const { return FPath; }

private:
    std::filesystem::path FRoot, FPath;
};

std::string ReadBytes(const std::filesystem::path& file);
