// --csv FILE|-: the results table of a successful run as CSV (app/study/ResultsCsv.h).

#include <memory>

#include "app/study/ResultsCsv.h"
#include "cli/BatchOptions.h"
#include "cli/OutputText.h"

namespace {

class TCsvOutput : public TRunOutput {
public:
    explicit TCsvOutput(std::string target) : FTarget(std::move(target)) {}
    bool TakesStandardOutput() const override { return FTarget == "-"; }
    std::vector<std::filesystem::path> Files() const override {
        if (FTarget == "-") return {};
        return {FTarget};
    }
    // A failed run has no table; its failure is reported as usual.
    void Write(const TBatchRun& run) override {
        if (!run.Failure) WriteOutputText(FTarget, ResultsCsv(run.Results));
    }

private:
    std::string FTarget;
};

const bool kCsvRegistered =
    RegisterBatchOption({"--csv", "FILE|-", "записать таблицу результатов в CSV-файл («-»: стандартный вывод)",
                         TBatchMode::bmRun, 42, [](TBatchRequest& request, const std::string& value) {
                             if (value.empty()) throw TUsageError("для --csv нужен файл или «-»");
                             request.CsvTarget = value;
                             request.Outputs.push_back(std::make_unique<TCsvOutput>(value));
                         }});

}  // namespace
