#pragma once
// The input of a study: what the window's fields hold and what a study file
// stores, without any widget. Texts are code page 1251.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/FormulaEngine.h"

// The seven formulas, in the order in which a run compiles them.
enum TFormulaIndex : int { fiObject, fiMeasure, fiTau, fiTheta, fiH, fiF, fiG, fiCount };

// The particle filter's particles per realization.
inline constexpr int kMinParticles = 100, kMaxParticles = 100000, kDefaultParticles = 1000;

struct TStudyInput {
    std::array<std::string, fiCount> Formulas;
    int Steps = 8;
    int Iterations = 1000;
    bool Fixing = true;
    // Beyond the five filters: the optimal-filter bound after them (app/study/OptimalBound.h).
    bool Optimal = false;

    // Beyond the window's fields; study files keep them as extra keys that
    // older readers ignore, and a run without them is the run as it always was.
    std::optional<uint32_t> Seed;             // the generator's start, whatever Fixing says
    bool Validation = false;                  // a validation sample after the run
    std::optional<int> ValidationIterations;  // its realizations; none: as many as Iterations
    bool References = false;                  // the reference filters beside the five (app/study/ReferenceRun.h)
    int Particles = kDefaultParticles;        // the particle filter's particles per realization
    TFormulaEngine Engine = feX87;            // the back end of the per-realization formula work
    bool Consistency = false;  // the five filters' own variance and ANEES (app/study/FilterConsistency.h),
                               // also with References; not kept in study files
};

// The initial study of the window: the initial formulas, 8 steps, 1000 realizations, fixing on.
TStudyInput InitialStudy();
