// --references: the reference filters beside the five, in the JSON, the CSV
// and the tables of --filter EKF ... PF; --particles M: the particle filter's
// particles; --consistency: the five filters' own variance and ANEES.

#include "app/study/ReferenceTexts.h"
#include "app/study/Study.h"
#include "cli/BatchOptions.h"
#include "cli/CheckedCount.h"

namespace {

const bool kReferencesRegistered = RegisterBatchOption(
    {"--references", "", "эталонные фильтры EKF, UKF, GHF, PF: «references» в JSON, столбцы CSV, таблица --filter PF",
     TBatchMode::bmRun, 46, [](TBatchRequest& request, const std::string&) { request.References = true; }});

const bool kParticlesRegistered =
    RegisterBatchOption({"--particles", "M",
                         CountHelp("число частиц M фильтра частиц", kMinParticles, kMaxParticles) + ", по умолчанию " +
                             std::to_string(kDefaultParticles),
                         TBatchMode::bmRun, 46, [](TBatchRequest& request, const std::string& value) {
                             request.Particles =
                                 CheckedCount(value, ReferenceTexts().ParticlesField, kMinParticles, kMaxParticles);
                         }});

const bool kConsistencyRegistered = RegisterBatchOption(
    {"--consistency", "", "собственная дисперсия и ANEES фильтров, у которых она есть: «own_variance», «anees» в JSON", TBatchMode::bmRun,
     46, [](TBatchRequest& request, const std::string&) { request.Consistency = true; }});

}  // namespace
