#pragma once
// Kills a child at a chosen system call, as kill -9 would at that moment: the
// child runs `body` under ptrace and gets SIGKILL on entry to its n-th system
// call (the call itself never runs). A first run with killAt 0 counts the calls.

#include <functional>
#include <vector>

struct TTracedRun {
    int Calls = 0;        // the counted calls entered (up to the kill)
    bool Killed = false;  // true when the kill came before body ended
    int Status = -1;      // body's exit status when it ended by itself
};

// Counts only the calls whose numbers are in `counted` (every call when empty);
// body may exec a program, whose calls are then counted too.
TTracedRun RunKilledAtCall(const std::function<int()>& body, int killAt, const std::vector<long>& counted = {});

// In the calling process (a child): every later open of an unnamed file
// (O_TMPFILE) fails with EOPNOTSUPP, as on a file system that has none.
void RefuseUnnamedFiles();

// In the calling process (a child): every later flock fails with ENOLCK, as on
// a network file system whose lock service is not running.
void RefuseLocks();
