/*
 * Forks a child for each point and carries its text back through a pipe. The parent loop fills the
 * free places, polls the open pipes, gathers text until a pipe ends, then reaps that child and
 * files its report under the point's index. Because a single loop does all this, the calls of done
 * never overlap, though they come in order of completion.
 */
#include "cli/SweepWorkers.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace {

struct TChild {
    pid_t Pid = -1;
    int Pipe = -1;
    std::size_t Slot = 0;  // index into points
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
[[noreturn]] void RunChild(int pipe, long long point, const std::function<std::string(long long)>& work) {
    int status = 0;
    try {
        // Exit codes tell Finish what happened: 0 all text sent, 3 the pipe failed, 4 the work
        // threw. Only 0 counts as delivered.
        status = WriteAll(pipe, work(point)) ? 0 : 3;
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

}  // namespace

std::vector<TPointReport> RunPointsInChildren(const std::vector<long long>& points, int workers,
                                              const std::function<std::string(long long point)>& work,
                                              const std::function<void(const TPointReport&)>& done) {
    std::vector<TPointReport> reports(points.size());
    std::vector<TChild> running;
    std::size_t next = 0;
    // The children must not repeat what the parent has buffered.
    std::cout.flush();
    std::cerr.flush();
    const pid_t parent = ::getpid();
    while (next < points.size() || !running.empty()) {
        // A worker count of zero or less still runs one child; otherwise the loop would spin
        // without starting anything.
        while (next < points.size() && static_cast<int>(running.size()) < std::max(1, workers)) {
            int fds[2];
            if (::pipe2(fds, O_CLOEXEC) != 0) {
                reports[next] = {false, std::string("не удалось создать канал: ") + std::strerror(errno)};
                // A point that cannot start is still reported and passed over, so the loop moves
                // on to the next.
                done(reports[next++]);
                continue;
            }
            const pid_t pid = ::fork();
            if (pid == 0) {
                // A sweep killed midway takes its points with it instead of leaving them computing.
                ::prctl(PR_SET_PDEATHSIG, SIGKILL);
                // If the parent died before prctl took effect, no signal will come; a changed
                // parent id reveals that.
                if (::getppid() != parent) ::_exit(5);
                ::close(fds[0]);
                // Fork copied the read ends of the other children's pipes, which would otherwise
                // stay open here for as long as this point computes.
                for (const TChild& other : running) ::close(other.Pipe);
                RunChild(fds[1], points[next], work);
            }
            ::close(fds[1]);
            if (pid < 0) {
                ::close(fds[0]);
                reports[next] = {false, std::string("не удалось запустить процесс: ") + std::strerror(errno)};
                done(reports[next++]);
                continue;
            }
            running.push_back({pid, fds[0], next++, {}});
        }
        // Every remaining point failed to start. Polling no pipes without a timeout would wait
        // forever.
        if (running.empty()) continue;

        std::vector<pollfd> watched;
        for (const TChild& child : running) watched.push_back({child.Pipe, POLLIN, 0});
        if (::poll(watched.data(), watched.size(), -1) < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
        }
        // Going backwards keeps watched[c] matched with running[c]: erasing child 1 of 3 shifts
        // only child 2, already handled in this pass.
        for (std::size_t c = running.size(); c-- > 0;) {
            if (!watched[c].revents) continue;
            char buffer[65536];
            // One read per wakeup, since a second could block on an empty pipe and hold up the
            // other children.
            const ssize_t n = ::read(running[c].Pipe, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n > 0) {
                running[c].Text.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            // The slot is copied out because erase destroys this entry before done is called.
            const std::size_t slot = running[c].Slot;
            reports[slot] = Finish(running[c]);
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(c));
            done(reports[slot]);
        }
    }
    return reports;
}
