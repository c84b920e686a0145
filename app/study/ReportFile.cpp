/*
 * Bytes reach their final name only through a rename, done once they are written, given ordinary
 * permissions, flushed and closed.
 */
#include "app/study/ReportFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/study/ReportTexts.h"
#include "platform/Exceptions.h"

namespace {

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        // A signal before any byte went out only means trying again; a short write continues with
        // the rest.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// mkstemp makes the file private; a report file gets the permissions any new
// file of the user gets.
mode_t NewFileMode() {
    // The mask can only be read by setting it, so it is put back at once; mask 022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

void WriteFileReplacing(const std::string& path, std::string_view bytes) {
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) throw EWriteError(CannotWriteFileText(path));
    // The flush comes before the rename, so the name never points to unflushed data.
    const bool written = WriteAll(fd, bytes) && ::fchmod(fd, NewFileMode()) == 0 && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        throw EWriteError(CannotWriteFileText(path));
    }
}
