/*
 * Turns a failed write to standard output into a TOutputError and then into the exit status
 * esUsage. PrepareStandardStreams has to come before other files are opened, and
 * FinishStandardOutput comes last because it closes the descriptor. ThrowLost sets a shared flag,
 * which keeps the final step from reporting the same loss twice.
 */
#include "cli/StandardOutput.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <unistd.h>

#include "cli/Commands.h"
#include "cli/RunOutput.h"
#include "platform/Cp1251.h"
#include "platform/FileErrors.h"

namespace {

bool gLostReported = false;  // a lost output is reported once, where it was first seen

[[noreturn]] void ThrowLost(int error) {
    gLostReported = true;
    throw TOutputError("не удалось записать в стандартный вывод: " + Cp1251ToUtf8(FileErrorReason(error)) + ".");
}

}  // namespace

void PrepareStandardStreams() {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int null = ::open("/dev/null", O_RDONLY);
        // open takes the lowest free number, so it may land on fd itself; closing it then would
        // undo the repair.
        if (null >= 0 && null != fd) {
            ::dup2(null, fd);
            ::close(null);
        }
    }
    std::signal(SIGXFSZ, SIG_IGN);
}

void FlushStandardOutput() {
    std::cout.flush();
    if (std::fflush(stdout) != 0 || std::ferror(stdout) || !std::cout) ThrowLost(errno);
}

int FinishStandardOutput(int status) {
    if (gLostReported) return esUsage;
    try {
        FlushStandardOutput();
        if (::close(STDOUT_FILENO) != 0) ThrowLost(errno);
    } catch (const TOutputError& e) {
        std::cerr << "tirlan-batch: " << e.what() << '\n';
        return esUsage;
    }
    return status;
}
