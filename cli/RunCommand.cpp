// Runs a study: the initial one or a study file, with the overrides, and hands
// the outcome to the table and the other outputs.

#include <iostream>

#include "app/study/MeasuredRun.h"
#include "app/study/ModellingRun.h"
#include "app/study/RunTexts.h"
#include "cli/Commands.h"
#include "cli/FilterNames.h"
#include "cli/InterruptStop.h"
#include "cli/RequestedStudy.h"
#include "cli/ResultTable.h"
#include "cli/StandardOutput.h"
#include "platform/Cp1251.h"
#include "platform/Exceptions.h"

int RunStudyCommand(TBatchRequest& request) {
    TSSList constants;
    const TStudyInput study = RequestedStudy(request, constants);
    if (request.TableFilter == OptimalTable && !study.Optimal) {
        std::cerr << "tirlan-batch: таблица --filter OPT есть только вместе с --optimal\n";
        return esUsage;
    }
    if (request.TableFilter >= ReferenceTables && !study.References) {
        std::cerr << "tirlan-batch: таблица --filter " << ReferenceTable()[request.TableFilter - ReferenceTables].Key
                  << " есть только вместе с --references\n";
        return esUsage;
    }

    try {
        for (const auto& output : request.Outputs) output->Check();
    } catch (const TOutputError& e) {
        std::cerr << "tirlan-batch: " << e.what() << '\n';
        return esUsage;
    }

    std::optional<TMeasuredSeries> series;
    if (request.EstimatesTarget && !request.ApplySeries) {
        std::cerr << "tirlan-batch: --estimates действует только вместе с --apply\n";
        return esUsage;
    }
    if (request.ApplySeries) try {
            series = ReadMeasuredSeries(*request.ApplySeries, study.Steps);
        } catch (const Exception& e) {
            std::cerr << "tirlan-batch: " << Cp1251ToUtf8(e.Message()) << '\n';
            return esUsage;
        }

    TModellingResults results;
    TRunControl control;
    control.KeepEstimates = false;  // no output of this tool shows them
    control.Threads = request.Threads;
    const TInterruptStop interrupt(control.StopRequested);
    const std::optional<TRunFailure> failure = RunModelling(study, constants, results, control);
    if (series && !failure && !interrupt.Signal()) RunMeasuredPass(std::move(*series), results, control);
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
    if (results.MeasuredFailure) std::cerr << Cp1251ToUtf8(results.MeasuredFailure->Message) << '\n';
    try {
        if (tableWanted) {
            PrintResultTable(std::cout, results, request.TableFilter);
            FlushStandardOutput();
        }
        for (const auto& output : request.Outputs) output->Write(run);
    } catch (const TOutputError& e) {
        std::cerr << "tirlan-batch: " << e.what() << '\n';
        return esUsage;
    }
    if (interrupt.Signal()) return interrupt.ExitStatus();  // the outputs are whole, the run was not stopped
    // A failed validation pass keeps the training outputs but is a failure all the same.
    return failure || results.ValidationFailure || results.MeasuredFailure ? esFailed : esDone;
}
