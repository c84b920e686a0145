// --report STEM: after a successful run, the window's report (the page, the
// pictures of the two accuracy plots and its data file) written without a window.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/study/Report.h"
#include "app/study/ValidationResults.h"
#include "cli/BatchOptions.h"
#include "cli/ReportApplication.h"
#include "app/views/AccuracyPlots.h"
#include "cli/ReportPictures.h"
#include "platform/Cp1251.h"
#include "platform/Exceptions.h"
#include "resources/ReportTemplate.h"

namespace {

bool NamesFolder(const std::string& stem) {
    const std::filesystem::path path(stem);
    std::error_code error;
    return stem.back() == '/' || path.filename() == "." || path.filename() == ".." ||
           std::filesystem::is_directory(path, error);
}

class TReportOutput : public TRunOutput {
public:
    explicit TReportOutput(std::string stem) : FStem(std::move(stem)) {}
    bool TakesStandardOutput() const override { return false; }
    std::vector<std::filesystem::path> Files() const override {
        const TReportFiles files = ReportFiles(FStem);
        return {files.Page, files.Dispersion, files.Criteria, files.Data};
    }
    void Write(const TBatchRun& run) override;

private:
    std::string FStem;  // as typed: an extension stays part of it
};

void TReportOutput::Write(const TBatchRun& run) {
    // A failed run has no results to report; its failure is reported as usual.
    if (run.Failure) return;
    try {
        const TReportApplication qt;
        const TRgbImage dispersion = AccuracyPlotPicture(run.Results.DispersionData);
        const TRgbImage criteria =
            AccuracyPlotPicture(run.Results.CriteriaData, CriteriaLegend(run.Results, /*validation=*/false));
        std::optional<TRgbImage> validation;
        if (run.Results.Validation)
            validation = AccuracyPlotPicture(run.Results.Validation->CriteriaData.get(),
                                             CriteriaLegend(run.Results, /*validation=*/true));
        WriteReport(FStem, ReportTemplatePage(), run.Study, run.Results, dispersion, criteria,
                    validation ? &*validation : nullptr);
    } catch (const Exception& e) {
        throw TOutputError(Cp1251ToUtf8(e.Message()));
    }
}

const bool kReportRegistered = RegisterBatchOption(
    {"--report", "STEM", "записать отчёт: STEM.htm, STEM_disp.jpg, STEM_crit.jpg и STEM_data.js", TBatchMode::bmRun, 45,
     [](TBatchRequest& request, const std::string& value) {
         if (value.empty()) throw TUsageError("для --report нужно имя отчёта");
         // The stem names the report's files; a folder would give files such as "..htm".
         if (NamesFolder(value)) throw TUsageError("«" + value + "» — папка, а для --report нужно имя отчёта в ней");
         request.Outputs.push_back(std::make_unique<TReportOutput>(value));
     },
     /*ValueOptional=*/false, /*SingleRunOnly=*/true});

}  // namespace
