#pragma once
// The initial study with another system and size.

#include "app/study/Study.h"

inline TStudyInput SystemStudy(const char* a, const char* b, int steps, int iterations) {
    TStudyInput input = InitialStudy();
    input.Formulas[fiObject] = a;
    input.Formulas[fiMeasure] = b;
    input.Steps = steps;
    input.Iterations = iterations;
    return input;
}
