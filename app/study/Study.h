#pragma once
// The input of a study: what the window's fields hold and what a study file
// stores, without any widget. Texts are code page 1251.

#include <array>
#include <string>

// The seven formulas, in the order in which a run compiles them.
enum TFormulaIndex : int { fiObject, fiMeasure, fiTau, fiTheta, fiH, fiF, fiG, FormulaCount };

struct TStudyInput {
    std::array<std::string, FormulaCount> Formulas;
    int Steps = 8;
    int Iterations = 1000;
    bool Fixing = true;
    // Beyond the five filters: the optimal-filter bound after them (app/study/OptimalBound.h).
    bool Optimal = false;
};

// The initial study of the window: the initial formulas, 8 steps, 1000 realizations, fixing on.
TStudyInput InitialStudy();
