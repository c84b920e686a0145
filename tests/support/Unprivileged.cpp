/*
 * Forks a child to run the body on a pipe's write end, while the parent gathers the text until end
 * of file and then collects the exit status.
 */
#include "tests/support/Unprivileged.h"

#include <sys/wait.h>
#include <unistd.h>

namespace {
constexpr uid_t kNobody = 65534;
constexpr int kCannotDropRoot = 100;
}  // namespace

TUnprivilegedResult RunUnprivileged(const std::function<int(int output)>& body) {
    TUnprivilegedResult result;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return result;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        // The group goes first, since setuid takes away the right to change it.
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(kCannotDropRoot);
        _exit(body(pipeFds[1]));
    }
    // While the parent held this end open, its read loop would never meet end of file.
    close(pipeFds[1]);
    char buffer[512];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        result.Text.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}
