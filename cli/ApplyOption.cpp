// --apply SERIES.csv and --estimates FILE|-: after a successful run, the five
// filters with their fits frozen on measured series (app/study/MeasuredRun.h);
// their estimates as a long CSV (app/study/MeasuredCsv.h), and the innovation
// check of every series in the JSON's "applied".

#include <memory>

#include "app/study/MeasuredCsv.h"
#include "app/study/MeasuredResults.h"
#include "cli/BatchOptions.h"
#include "cli/OutputFile.h"

namespace {

// The estimates go out one series at a time; a failed run or pass leaves
// none, its failure is reported as usual.
class TEstimatesOutput : public TRunOutput {
public:
    explicit TEstimatesOutput(std::string target) : FTarget(std::move(target)) {}
    bool TakesStandardOutput() const override { return FTarget == "-"; }
    std::vector<std::filesystem::path> Files() const override {
        if (FTarget == "-") return {};
        return {FTarget};
    }
    void Check() const override { CheckOutputWritable(FTarget); }
    void Write(const TBatchRun& run) override {
        if (run.Failure || !run.Results.Measured) return;
        TOutputFile output(FTarget);
        WriteMeasuredCsv(*run.Results.Measured, [&output](std::string_view piece) { output.Append(piece); });
        output.Commit();
    }

private:
    std::string FTarget;
};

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
         request.Outputs.push_back(std::make_unique<TEstimatesOutput>(value));
     },
     /*ValueOptional=*/false, /*SingleRunOnly=*/true});

}  // namespace
