// The study to run and the overrides of its counts and switches.

#include "app/study/InputCheck.h"
#include "app/study/RunTexts.h"
#include "app/study/StudyFile.h"
#include "cli/BatchOptions.h"
#include "core/NumberText.h"
#include "platform/Cp1251.h"

namespace {

// A count override passes the window's own check of its field, with its message.
int CheckedCount(const std::string& text, const std::string& fieldName, int32_t low, int32_t high) {
    // Option values arrive in UTF-8, while the field check and its messages work in CP1251, hence
    // the conversion in both directions.
    const std::string cp1251 = Utf8ToCp1251(text);
    if (const auto warning = CheckIntegerField(cp1251, fieldName, low, high, kClosedInterval))
        throw TUsageError(Cp1251ToUtf8(*warning));
    // The text has passed the check by now, so the conversion's own result is not examined.
    int32_t value = 0;
    TextToInteger(cp1251, value);
    return value;
}

// Callers pass the same limits here and to CheckedCount, so the help and the accepted range change
// together. Limits 1 and 5 add " (1..5)" to the text.
std::string CountHelp(const std::string& what, int low, int high) {
    return what + " (" + std::to_string(low) + ".." + std::to_string(high) + ")";
}

// The constant exists for the side effect of its initialiser, which registers the option during
// static initialisation.
const bool kStepsRegistered = RegisterBatchOption(
    {"--steps", "N", CountHelp("число шагов N", kNormalLimits.StepsMin, kNormalLimits.StepsMax), TBatchMode::bmRun, 10,
     [](TBatchRequest& request, const std::string& value) {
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
                             // The comparison is exact, so "01" or "true" is refused and the
                             // assignment below can read everything but "1" as off.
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
         // An empty value means that R2 was left out: the sample is requested and
         // ValidationIterations stays as it was. A given R2 is checked against the same limits as
         // R, but under its own field name.
         request.Validation = true;
         if (!value.empty())
             request.ValidationIterations = CheckedCount(value, RunTexts().ValidationIterationsField,
                                                         kNormalLimits.IterationsMin, kNormalLimits.IterationsMax);
     },
     /*ValueOptional=*/true, /*SingleRunOnly=*/true});

}  // namespace
