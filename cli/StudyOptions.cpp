// The study to run and the overrides of its counts and switches.

#include "app/study/RunTexts.h"
#include "app/study/StudyFile.h"
#include "cli/BatchOptions.h"
#include "cli/CheckedCount.h"

namespace {

// The constant exists for its initializer: the option is registered during static initialization,
// with no list of options to edit elsewhere in this file.
const bool kStepsRegistered = RegisterBatchOption(
    {"--steps", "N", CountHelp("число шагов N", kNormalLimits.StepsMin, kNormalLimits.StepsMax), TBatchMode::bmRun, 10,
     [](TBatchRequest& request, const std::string& value) {
         // The help text and this check use the same two limits, so a change of kNormalLimits
         // reaches both.
         request.Steps = CheckedCount(value, RunTexts().StepsField, kNormalLimits.StepsMin, kNormalLimits.StepsMax);
     }});

const bool kIterationsRegistered = RegisterBatchOption(
    {"--iterations", "R", CountHelp("число реализаций R", kNormalLimits.IterationsMin, kNormalLimits.IterationsMax),
     TBatchMode::bmRun, 20, [](TBatchRequest& request, const std::string& value) {
         request.Iterations =
             CheckedCount(value, RunTexts().IterationsField, kNormalLimits.IterationsMin, kNormalLimits.IterationsMax);
     }});

const bool kFixingRegistered =
    RegisterBatchOption({"--fixing", "0|1", "фиксация параметров: 1 вкл., 0 выкл.", TBatchMode::bmRun, 30,
                         [](TBatchRequest& request, const std::string& value) {
                             // Only the exact texts pass, so "01" and an empty value are refused.
                             // That lets the comparison below read whatever is not "1" as off.
                             if (value != "0" && value != "1")
                                 throw TUsageError("значение --fixing: 0 или 1, а не «" + value + "»");
                             request.Fixing = value == "1";
                         }});

const bool kValidationRegistered = RegisterBatchOption(
    {"--validation", "[R2]",
     CountHelp("проверочная выборка: R2 новых реализаций", kNormalLimits.IterationsMin, kNormalLimits.IterationsMax) +
         ", без R2 — R",
     TBatchMode::bmRun, 35,
     [](TBatchRequest& request, const std::string& value) {
         // Set apart from the count, because the option may come without a value.
         request.Validation = true;
         // An empty value means that R2 was left out. ValidationIterations then stays unset by
         // this option, and a given R2 is held to the same limits as R.
         if (!value.empty())
             request.ValidationIterations = CheckedCount(value, RunTexts().ValidationIterationsField,
                                                         kNormalLimits.IterationsMin, kNormalLimits.IterationsMax);
     },
     /*ValueOptional=*/true, /*SingleRunOnly=*/true});

}  // namespace
