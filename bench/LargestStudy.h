#pragma once
// The benchmarks' study at the largest size the window allows: a system of
// the caller's and the linear example's structure, 30000 realizations.

#include "app/study/Study.h"

inline TStudyInput LargestStudy(const char* a, const char* b, int steps = 100) {
    TStudyInput input;
    input.Formulas = {a, b, "0.9 * z", "0.81 * P + 0.25", "s", "Q + 0.25", "1"};
    input.Steps = steps;
    input.Iterations = 30000;
    return input;
}
