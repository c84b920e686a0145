/*
 * Runs a function in a forked child and follows it with ptrace from system call to system call,
 * killing it on entry to a chosen one. Two further functions install seccomp filters that make
 * particular calls fail in the calling process. The filters cannot be removed again, so they
 * belong in a child that is about to end.
 */
#include "tests/support/KilledAtCall.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

// The child stops itself before body runs, so the options are set before the first counted call.
TTracedRun RunKilledAtCall(const std::function<int()>& body, int killAt, const std::vector<long>& counted) {
    TTracedRun run;
    const pid_t child = ::fork();
    if (child == 0) {
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ::raise(SIGSTOP);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);  // the child's own stop
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr,
             reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL | PTRACE_O_TRACEEXEC));
    bool inCall = false;
    // Signal passed on at the next resume; 0 passes none. A plain SIGTRAP, such as the exec stop,
    // leaves it 0.
    int signal = 0;
    for (;;) {
        ::ptrace(PTRACE_SYSCALL, child, nullptr, reinterpret_cast<void*>(static_cast<long>(signal)));
        signal = 0;
        if (::waitpid(child, &status, 0) != child) break;
        if (WIFEXITED(status)) {
            run.Status = WEXITSTATUS(status);
            break;
        }
        if (WIFSIGNALED(status)) break;
        if (!WIFSTOPPED(status)) continue;
        // PTRACE_O_TRACESYSGOOD adds 0x80 to system call stops, which tells them from other traps.
        if (WSTOPSIG(status) == (SIGTRAP | 0x80)) {
            // Stops alternate between entry and exit, so the flag must flip even for calls that
            // are not counted.
            inCall = !inCall;
            if (!inCall) continue;
            const long number = ::ptrace(PTRACE_PEEKUSER, child, offsetof(user_regs_struct, orig_rax), nullptr);
            if (!counted.empty() && std::find(counted.begin(), counted.end(), number) == counted.end()) continue;
            // The count is at least 1 here, so killAt 0 never matches. With killAt 3, two counted
            // calls run and the third does not.
            if (++run.Calls == killAt) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
                run.Killed = true;
                break;
            }
        } else if (WSTOPSIG(status) != SIGTRAP) {
            signal = WSTOPSIG(status);  // the child's own signals go on to it
        }
    }
    return run;
}

namespace {

// An unprivileged process may install a filter only after setting no_new_privs, so that prctl
// comes first.
template <std::size_t N>
void InstallFilter(sock_filter (&program)[N]) {
    sock_fprog filter{static_cast<unsigned short>(N), program};
    ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter);
}

}  // namespace

void RefuseUnnamedFiles() {
    // Only the O_TMPFILE bit that O_DIRECTORY does not share marks an unnamed file.
    constexpr unsigned tmpfileBit = O_TMPFILE & ~O_DIRECTORY;
    // Jump offsets count skipped instructions: a call other than openat skips 3 and lands on
    // ALLOW, and openat without the bit skips 1 to the same place.
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, tmpfileBit, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    InstallFilter(program);
}

void RefuseLocks() {
    // Any call but flock skips the error and is allowed.
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_flock, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOLCK),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    InstallFilter(program);
}
