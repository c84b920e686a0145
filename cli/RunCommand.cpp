// Runs a study: the initial one or a study file, with the overrides, and hands
// the outcome to the table and the other outputs.

#include <iostream>

#include "app/study/ModellingRun.h"
#include "app/study/StudyFile.h"
#include "cli/Commands.h"
#include "cli/ResultTable.h"
#include "platform/Cp1251.h"
#include "platform/Exceptions.h"

int RunStudyCommand(TBatchRequest& request) {
    TStudyInput study = InitialStudy();
    TSSList constants;
    if (request.StudyFile) {
        try {
            LoadStudy(*request.StudyFile, study, constants);
        } catch (const Exception& e) {
            std::cerr << "tirlan-batch: " << Cp1251ToUtf8(e.Message()) << '\n';
            return ExitUsage;
        }
        KeepCountsInRange(study, NormalLimits);
    }
    if (request.Steps) study.Steps = *request.Steps;
    if (request.Iterations) study.Iterations = *request.Iterations;
    if (request.Fixing) study.Fixing = *request.Fixing;

    TModellingResults results;
    const std::optional<TRunFailure> failure = RunModelling(study, constants, results);
    const TBatchRun run{study, constants, results, failure};

    bool tableWanted = !failure;
    for (const auto& output : request.Outputs) tableWanted = tableWanted && !output->TakesStandardOutput();
    if (tableWanted) PrintResultTable(std::cout, results, request.TableFilter);
    // The run's warning comes first, so that an output failing after it cannot hide it.
    if (failure) std::cerr << Cp1251ToUtf8(failure->Message) << '\n';
    try {
        for (const auto& output : request.Outputs) output->Write(run);
    } catch (const TOutputError& e) {
        std::cerr << "tirlan-batch: " << e.what() << '\n';
        return ExitUsage;
    }
    return failure ? ExitFailed : ExitDone;
}
