#include "cli/RequestedStudy.h"

#include <filesystem>

#include "app/study/StudyFile.h"
#include "platform/Cp1251.h"
#include "platform/Exceptions.h"

namespace {

// Two outputs on standard output would mix their texts in one stream.
void RefuseSharedStandardOutput(const TBatchRequest& request) {
    int taking = 0;
    for (const auto& output : request.Outputs) taking += output->TakesStandardOutput();
    if (taking > 1) throw TUsageError("--csv и --json не могут оба писать в стандартный вывод");
}

// An output over the study file would destroy the input it came from; the same
// file is recognised under any name (a link, another spelling of the path).
void RefuseOutputOverInput(const TBatchRequest& request) {
    if (!request.StudyFile) return;
    for (const auto& output : request.Outputs)
        for (const std::filesystem::path& file : output->Files()) {
            std::error_code error;
            if (std::filesystem::equivalent(file, *request.StudyFile, error))
                throw TUsageError("«" + file.string() +
                                  "» — это файл исследования, который читается; результаты в него не пишутся");
        }
}

}  // namespace

TStudyInput RequestedStudy(const TBatchRequest& request, TSSList& constants) {
    RefuseSharedStandardOutput(request);
    RefuseOutputOverInput(request);
    TStudyInput study = InitialStudy();
    if (request.StudyFile) {
        bool heldStudy = false;
        try {
            heldStudy = LoadStudy(*request.StudyFile, study, constants);
        } catch (const Exception& e) {
            throw TUsageError(Cp1251ToUtf8(e.Message()));
        }
        // Running the defaults would pass them off as the file's study.
        if (!heldStudy) throw TUsageError(Cp1251ToUtf8(NoStudyMessage(*request.StudyFile)));
        KeepCountsInRange(study, kNormalLimits);
    }
    if (request.Steps) study.Steps = *request.Steps;
    if (request.Iterations) study.Iterations = *request.Iterations;
    if (request.Fixing) study.Fixing = *request.Fixing;
    if (request.Seed) study.Seed = *request.Seed;
    if (request.Validation) study.Validation = true;
    if (request.ValidationIterations) study.ValidationIterations = *request.ValidationIterations;
    // The bound is asked for by the study (saved with the window's check box on) or by --optimal.
    if (request.Optimal) study.Optimal = true;
    return study;
}
