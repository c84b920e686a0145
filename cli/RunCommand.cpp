// Runs a study: the initial one or a study file, with the overrides, and hands
// the outcome to the table and the other outputs.

#include <filesystem>
#include <iostream>

#include "app/study/ModellingRun.h"
#include "app/study/RunTexts.h"
#include "app/study/StudyFile.h"
#include "cli/Commands.h"
#include "cli/FilterNames.h"
#include "cli/InterruptStop.h"
#include "cli/ResultTable.h"
#include "cli/StandardOutput.h"
#include "platform/Cp1251.h"
#include "platform/Exceptions.h"

namespace {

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

int RunStudyCommand(TBatchRequest& request) {
    RefuseOutputOverInput(request);
    TStudyInput study = InitialStudy();
    TSSList constants;
    if (request.StudyFile) {
        bool heldStudy = false;
        try {
            heldStudy = LoadStudy(*request.StudyFile, study, constants);
        } catch (const Exception& e) {
            std::cerr << "tirlan-batch: " << Cp1251ToUtf8(e.Message()) << '\n';
            return ExitUsage;
        }
        // Running the defaults would pass them off as the file's study.
        if (!heldStudy) {
            std::cerr << "tirlan-batch: " << Cp1251ToUtf8(NoStudyMessage(*request.StudyFile)) << '\n';
            return ExitUsage;
        }
        KeepCountsInRange(study, NormalLimits);
    }
    if (request.Steps) study.Steps = *request.Steps;
    if (request.Iterations) study.Iterations = *request.Iterations;
    if (request.Fixing) study.Fixing = *request.Fixing;
    if (request.Seed) study.Seed = *request.Seed;
    if (request.Validation) study.Validation = true;
    if (request.ValidationIterations) study.ValidationIterations = *request.ValidationIterations;
    // The bound is asked for by the study (saved with the window's check box on) or by --optimal.
    if (request.Optimal) study.Optimal = true;
    if (request.TableFilter == OptimalTable && !study.Optimal) {
        std::cerr << "tirlan-batch: таблица --filter OPT есть только вместе с --optimal\n";
        return ExitUsage;
    }

    TModellingResults results;
    TRunControl control;
    control.Threads = request.Threads;
    const TInterruptStop interrupt(control.StopRequested);
    const std::optional<TRunFailure> failure = RunModelling(study, constants, results, control);
    if (interrupt.Signal()) {
        std::cerr << Cp1251ToUtf8(RunTexts().Stopped) << '\n';
        return interrupt.ExitStatus();
    }
    const TBatchRun run{study, constants, results, failure};

    bool tableWanted = !failure;
    for (const auto& output : request.Outputs) tableWanted = tableWanted && !output->TakesStandardOutput();
    // The run's warning comes first, so that an output failing after it cannot hide it.
    if (failure) std::cerr << Cp1251ToUtf8(failure->Message) << '\n';
    if (results.ValidationFailure) std::cerr << Cp1251ToUtf8(results.ValidationFailure->Message) << '\n';
    try {
        if (tableWanted) {
            PrintResultTable(std::cout, results, request.TableFilter);
            FlushStandardOutput();
        }
        for (const auto& output : request.Outputs) output->Write(run);
    } catch (const TOutputError& e) {
        std::cerr << "tirlan-batch: " << e.what() << '\n';
        return ExitUsage;
    }
    if (interrupt.Signal()) return interrupt.ExitStatus();  // the outputs are whole, the run was not stopped
    // A failed validation pass keeps the training outputs but is a failure all the same.
    return failure || results.ValidationFailure ? ExitFailed : ExitDone;
}
