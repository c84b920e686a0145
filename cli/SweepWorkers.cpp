#include "cli/SweepWorkers.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <map>
#include <poll.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/FileErrors.h"

namespace {

struct TChild {
    pid_t Pid = -1;
    int Pipe = -1;
    std::size_t Slot = 0;
    std::string Text;
};

// A pipe may take only part of the text, so writing resumes at the first unsent byte; false means
// the rest could not be sent.
bool WriteAll(int fd, const std::string& text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += static_cast<std::size_t>(n);
    }
    return true;
}

// In the child: the work's text to the pipe, then out without running the
// parent's exit handlers or flushing its buffers a second time.
[[noreturn]] void RunChild(int pipe, std::size_t slot, const std::function<std::string(std::size_t)>& work) {
    int status = 0;
    try {
        status = WriteAll(pipe, work(slot)) ? 0 : 3;
    } catch (const std::exception& e) {
        // The work threw before any of its text was sent, so the mark is sure to be the first byte
        // in the pipe.
        WriteAll(pipe, std::string("\x01") + e.what());
        status = 4;
    } catch (...) {
        status = 4;
    }
    ::close(pipe);
    ::_exit(status);
}

std::string Ending(int status) {
    if (WIFSIGNALED(status))
        return "расчёт точки прерван сигналом " + std::to_string(WTERMSIG(status)) + " (" +
               strsignal(WTERMSIG(status)) + ")";
    return "расчёт точки завершился с кодом " + std::to_string(WEXITSTATUS(status));
}

// Called once the pipe has ended; waitpid then blocks until the child is gone, so no zombie stays
// behind.
TPointReport Finish(TChild& child) {
    ::close(child.Pipe);
    int status = 0;
    while (::waitpid(child.Pid, &status, 0) < 0 && errno == EINTR) {}
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {true, std::move(child.Text)};
    // A failure the work threw is marked by its first byte.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 4 && !child.Text.empty() && child.Text[0] == '\x01')
        return {false, child.Text.substr(1)};
    return {false, Ending(status)};
}

std::string Reason(int error) {
    // fork says EAGAIN when the user's processes are at their limit.
    return Cp1251ToUtf8(error == EAGAIN ? Cp1251("достигнут предел числа процессов") : FileErrorReason(error));
}

// The children running now; those still running when it ends (an exception
// on the way out) are killed and waited for.
class TRunningChildren {
public:
    ~TRunningChildren() {
        for (TChild& child : FChildren) {
            ::kill(child.Pid, SIGKILL);
            Finish(child);
        }
    }
    std::vector<TChild>& operator*() { return FChildren; }
    std::vector<TChild>* operator->() { return &FChildren; }

private:
    std::vector<TChild> FChildren;
};

}  // namespace

void RunPointsInChildren(std::size_t count, int workers, const std::function<std::string(std::size_t slot)>& work,
                         const std::function<void(std::size_t slot, const TPointReport& report)>& delivered) {
    workers = std::max(1, workers);
    const std::size_t ahead = 2 * static_cast<std::size_t>(workers);
    TRunningChildren running;
    std::map<std::size_t, TPointReport> waiting;  // ended, an earlier slot not yet delivered
    std::size_t next = 0, oldest = 0;
    const pid_t parent = ::getpid();
    while (oldest < count) {
        while (next < count && static_cast<int>(running->size()) < workers && next < oldest + ahead) {
            // The children must not repeat what the parent has buffered.
            std::cout.flush();
            std::cerr.flush();
            int fds[2];
            if (::pipe2(fds, O_CLOEXEC) != 0) {
                if (!running->empty()) break;  // a running child's end frees a descriptor
                waiting[next++] = {false, "не удалось создать канал: " + Reason(errno)};
                continue;
            }
            const pid_t pid = ::fork();
            if (pid == 0) {
                // A sweep killed midway takes its points with it instead of leaving them computing.
                ::prctl(PR_SET_PDEATHSIG, SIGKILL);
                if (::getppid() != parent) ::_exit(5);
                ::close(fds[0]);
                for (const TChild& other : *running) ::close(other.Pipe);
                RunChild(fds[1], next, work);
            }
            const int error = errno;
            ::close(fds[1]);
            if (pid < 0) {
                ::close(fds[0]);
                if (!running->empty()) break;  // a running child's end frees a process
                waiting[next++] = {false, "не удалось запустить процесс: " + Reason(error)};
                continue;
            }
            running->push_back({pid, fds[0], next++, {}});
        }
        for (auto first = waiting.begin(); first != waiting.end() && first->first == oldest;
             first = waiting.erase(first))
            delivered(oldest++, first->second);
        if (running->empty()) continue;

        std::vector<pollfd> watched;
        for (const TChild& child : *running) watched.push_back({child.Pipe, POLLIN, 0});
        if (::poll(watched.data(), watched.size(), -1) < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
        }
        for (std::size_t c = running->size(); c-- > 0;) {
            if (!watched[c].revents) continue;
            TChild& child = (*running)[c];
            char buffer[65536];
            const ssize_t n = ::read(child.Pipe, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n > 0) {
                child.Text.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            const std::size_t slot = child.Slot;
            waiting[slot] = Finish(child);
            running->erase(running->begin() + static_cast<std::ptrdiff_t>(c));
        }
    }
}
