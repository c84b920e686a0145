#pragma once
// An exclusive lock on a folder for as long as the object lives, so that
// writers of a set of files in it (the files of one report) take turns and
// the set ends as one writer's. Where the folder cannot be opened or the file
// system gives no locks, nothing is locked and the writing goes on as it would
// without the lock (its own failures are reported by the writes).

#include <filesystem>

class TFolderLock {
public:
    explicit TFolderLock(const std::filesystem::path& folder);
    ~TFolderLock();
    TFolderLock(const TFolderLock&) = delete;
    TFolderLock& operator=(const TFolderLock&) = delete;

private:
    int FFd;
};
