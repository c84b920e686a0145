/*
 * Holds an exclusive flock on a folder's descriptor from construction to destruction.
 */
#include "platform/FolderLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

TFolderLock::TFolderLock(const std::filesystem::path& folder)
    : FFd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (FFd < 0) return;
    // A signal can interrupt the wait, so only EINTR retries.
    while (::flock(FFd, LOCK_EX) != 0)
        if (errno != EINTR) break;
}

TFolderLock::~TFolderLock() {
    if (FFd >= 0) ::close(FFd);  // closing drops the lock
}
