/*
 * Starts programs as child processes and reports how each ended: its exit status, or -1 if a
 * signal killed it. A single run has both output streams sent to files in a scratch folder, which
 * are read back after the child ends, so a long output cannot block it as a full pipe would. A
 * group of batch runs is started completely before the first wait, so the runs can overlap.
 */
#include "tests/cli/BatchProcess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

TProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::function<void()>& inChild) {
    TScratchFolder scratch;
    const std::string out = (scratch.Path() / "out").string(), err = (scratch.Path() / "err").string();
    // The array only borrows the strings' characters, so program and args must stay alive and
    // unchanged until execv.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("cannot start " + program);
    if (child == 0) {
        const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(outFd, 1);
        dup2(errFd, 2);
        close(outFd);
        close(errFd);
        // Called after the redirection, so it can replace or close the streams set up above.
        if (inChild) inChild();
        execv(program.c_str(), argv.data());
        // Reached only if execv failed; _exit skips the exit handlers and stream buffers copied
        // from the parent.
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(out), ReadAll(err)};
}

std::vector<int> RunBatchesAtOnce(const std::vector<std::vector<std::string>>& runs) {
    std::vector<pid_t> children;
    for (const std::vector<std::string>& args : runs) {
        std::vector<char*> argv{const_cast<char*>(TIRLAN_BATCH)};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            execv(TIRLAN_BATCH, argv.data());
            _exit(127);
        }
        children.push_back(child);
    }
    std::vector<int> statuses;
    // Waiting in starting order keeps each status at the index of its argument list, whichever run
    // ends first.
    for (const pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        statuses.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
    return statuses;
}
