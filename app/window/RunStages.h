#pragma once
// The stages a modelling run of a study goes through, in the order it enters
// them, for the progress window to say how far the run is. The texts are
// RunTexts()' and OptimalTexts()' own, so a stage is found by its address.

#include <string>
#include <vector>

#include "app/study/Study.h"

std::vector<const std::string*> RunStages(const TStudyInput& input);
// Those of the filters' pass over measured series (app/study/MeasuredRun.h).
std::vector<const std::string*> MeasuredPassStages();
