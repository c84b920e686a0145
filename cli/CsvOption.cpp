// --csv FILE|-: the results table of a successful run as CSV (app/study/ResultsCsv.h).

#include <memory>

#include "app/study/ResultsCsv.h"
#include "cli/BatchOptions.h"
#include "cli/OutputText.h"

namespace {

// A failed run has no table; its failure is reported as usual.
std::optional<std::string> RunToCsv(const TBatchRun& run) {
    if (run.Failure) return std::nullopt;
    return ResultsCsv(run.Results);
}

const bool kCsvRegistered =
    RegisterBatchOption({"--csv", "FILE|-", "записать таблицу результатов в CSV-файл («-»: стандартный вывод)",
                         TBatchMode::bmRun, 42, [](TBatchRequest& request, const std::string& value) {
                             if (value.empty()) throw TUsageError("для --csv нужен файл или «-»");
                             request.CsvTarget = value;
                             request.Outputs.push_back(std::make_unique<TTextOutput>(value, RunToCsv));
                         }});

}  // namespace
