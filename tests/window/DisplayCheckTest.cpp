// The program started where no window can open: one sentence saying so and
// naming the tool that runs studies without a window, a failure exit, no core.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/window/DisplayCheck.h"
#include "app/window/Texts.h"

namespace {

// The defaults describe a run that did not end normally. They stay in place when the pipe or the
// spawn fails, so the test's own expectations report that too.
struct TEnded {
    bool Exited = false;
    int Code = -1;
    std::string Said;  // standard output and error together
};

// The program with exactly this environment (nothing inherited).
TEnded RunProgramIn(const std::vector<std::string>& environment) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    // The child needs only the writing end, which the two lines above made its standard output and
    // error.
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> env;
    // The pointers borrow the strings of `environment`, which outlives the spawn; the null added
    // below ends the array.
    for (const std::string& entry : environment) env.push_back(const_cast<char*>(entry.c_str()));
    env.push_back(nullptr);
    char* argv[] = {const_cast<char*>(TIRLAN_PROGRAM), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, TIRLAN_PROGRAM, &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    // Without this the parent would hold a writing end itself, and the read loop would never see
    // the end of the output.
    close(pipeEnds[1]);
    TEnded ended;
    char buffer[4096];
    // Reading to the end comes before waitpid: a child that fills the pipe blocks until someone
    // reads, and waiting for it first would hang both.
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) ended.Said.append(buffer, n);
    close(pipeEnds[0]);
    if (spawned != 0) return ended;
    int status = 0;
    waitpid(child, &status, 0);
    ended.Exited = WIFEXITED(status);
    // The status carries an exit code only after a normal exit; a child killed by a signal keeps
    // -1.
    ended.Code = ended.Exited ? WEXITSTATUS(status) : -1;
    return ended;
}

TEST(DisplayCheck, WithoutADisplayTheProgramSaysSoAndFails) {
    struct TCase {
        const char* Why;
        std::vector<std::string> Environment;
    };
    const TCase cases[] = {
        {"an empty environment", {}},
        {"nothing but a home and a path", {"HOME=/tmp", "PATH=/usr/bin:/bin"}},
        {"a display no server answers", {"DISPLAY=:4711", "XAUTHORITY=/nonexistent"}},
        {"a Wayland display the default platform cannot use", {"WAYLAND_DISPLAY=wayland-4711"}},
        {"a platform that does not exist", {"QT_QPA_PLATFORM=nosuchplatform"}},
    };
    // Both streams are captured and compared whole, so one extra line of platform diagnostics
    // fails the case.
    const std::string sentence = std::string(WindowText::kNoDisplay) + "\n";
    for (const TCase& c : cases) {
        const TEnded ended = RunProgramIn(c.Environment);
        EXPECT_TRUE(ended.Exited) << c.Why << ": killed by a signal (a core dump)";
        EXPECT_EQ(ended.Code, kNoDisplayExitCode) << c.Why;
        EXPECT_EQ(ended.Said, sentence) << c.Why;
    }
}

}  // namespace
