#pragma once
// Root writes into read-only folders, so tests of unwritable targets run their
// body in a child process that has given up root (switched to the user nobody).

#include <functional>
#include <string>

struct TUnprivilegedResult {
    int Status = -1;   // the body's result, or -1 when the child did not exit normally
    std::string Text;  // what the body wrote to its output descriptor
};

// `body` runs in the child; it may write to the descriptor it gets (or make it
// its standard error and exec a program) and returns the child's exit status.
TUnprivilegedResult RunUnprivileged(const std::function<int(int output)>& body);
