#pragma once
// A fresh temporary folder for one test, with a folder of a Cyrillic name
// inside it; everything is removed with the object, also what a test made
// unwritable.

#include <filesystem>
#include <string>

class TScratchFolder {
public:
    explicit TScratchFolder(const std::string& inner = "Исследования");
    ~TScratchFolder();
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;

    const std::filesystem::path& Root() const { return FRoot; }
    const std::filesystem::path& Path() const { return FPath; }

private:
    std::filesystem::path FRoot, FPath;
};
