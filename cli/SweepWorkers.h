#pragma once
// Runs the points of a sweep at once on every core the process may use, each
// point a serial run in a child process of its own (fork). Runs keep their
// model cells and generator in process-wide memory, so two points must never
// share a process; a child cannot disturb another, and one that dies takes
// only its own point with it.

#include <functional>
#include <string>
#include <vector>

struct TPointReport {
    bool Delivered = false;  // the child handed its text over and ended normally
    std::string Text;        // the child's text, or why it delivered none (UTF-8)
};

// Calls work(point) in a child for each point, at most `workers` children at
// once, and gives each point's report in the order of `points`. done(report)
// is called in the parent as each point ends.
std::vector<TPointReport> RunPointsInChildren(const std::vector<long long>& points, int workers,
                                              const std::function<std::string(long long point)>& work,
                                              const std::function<void(const TPointReport&)>& done);
