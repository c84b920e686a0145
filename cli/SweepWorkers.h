#pragma once
// Runs the points of a sweep at once on every core the process may use, each
// point a serial run in a child process of its own (fork). Runs keep their
// model cells and generator in process-wide memory, so two points must never
// share a process; a child cannot disturb another, and one that dies takes
// only its own point with it.
//
// The parent stays small whatever the number of points: it holds only the
// reports of the points that ended before an earlier one, and a point starts
// only while it is fewer than 2·workers points ahead of the oldest point not
// yet handed on. A child that cannot be started for want of processes or
// descriptors is tried again once a running one has ended; only when none is
// running does its point fail, with the reason.

#include <cstddef>
#include <functional>
#include <string>

struct TPointReport {
    bool Delivered = false;  // the child handed its text over and ended normally
    std::string Text;        // the child's text, or why it delivered none (UTF-8)
};

// Calls work(slot) in a child for each slot 0 .. count-1, at most `workers`
// children at once, and hands each slot's report to delivered(slot, report)
// in the order of the slots. An exception from delivered ends the running
// children and leaves through this call.
void RunPointsInChildren(std::size_t count, int workers, const std::function<std::string(std::size_t slot)>& work,
                         const std::function<void(std::size_t slot, const TPointReport& report)>& delivered);
