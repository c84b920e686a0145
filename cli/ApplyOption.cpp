// --apply SERIES.csv and --estimates FILE|-: after a successful run, the five
// filters with their fits frozen on measured series (app/study/MeasuredRun.h);
// their estimates as a long CSV (app/study/MeasuredCsv.h), and the innovation
// check of every series in the JSON's "applied".

#include <memory>

#include "app/study/MeasuredCsv.h"
#include "app/study/MeasuredResults.h"
#include "cli/BatchOptions.h"
#include "cli/OutputText.h"

namespace {

// A failed run or pass leaves no estimates; its failure is reported as usual.
std::optional<std::string> RunToEstimates(const TBatchRun& run) {
    if (run.Failure || !run.Results.Measured) return std::nullopt;
    return MeasuredCsv(*run.Results.Measured);
}

const bool kApplyRegistered = RegisterBatchOption(
    {"--apply", "SERIES.csv", "применить фильтры с замороженными подгонками к измеренным рядам (столбцы CSV)",
     TBatchMode::bmRun, 46,
     [](TBatchRequest& request, const std::string& value) {
         if (value.empty()) throw TUsageError("для --apply нужен CSV-файл измерений");
         request.ApplySeries = value;
     },
     /*ValueOptional=*/false, /*SingleRunOnly=*/true});

const bool kEstimatesRegistered = RegisterBatchOption(
    {"--estimates", "FILE|-", "записать оценки фильтров на измеренных рядах в CSV-файл («-»: стандартный вывод)",
     TBatchMode::bmRun, 47,
     [](TBatchRequest& request, const std::string& value) {
         if (value.empty()) throw TUsageError("для --estimates нужен файл или «-»");
         request.EstimatesTarget = value;
         request.Outputs.push_back(std::make_unique<TTextOutput>(value, RunToEstimates));
     },
     /*ValueOptional=*/false, /*SingleRunOnly=*/true});

}  // namespace
