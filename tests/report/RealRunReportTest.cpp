// A report of a real modelling run of the initial study: the page's tables
// show the run's statistics (to the six decimals of data.js).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>

#include "app/study/Report.h"
#include "app/study/ReportScript.h"
#include "resources/ReportTemplate.h"
#include "tests/report/LoadedPage.h"
#include "tests/support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

// The value the page reads back from data.js.
double AsWritten(double x) { return std::stod(ScriptNumber(x)); }

TEST(RealRunReport, TablesShowTheRunsStatistics) {
    TStudyInput input = InitialStudy();
    input.Iterations = 300;
    TSSList constants;
    TModellingResults results;
    const auto failure = RunModelling(input, constants, results);
    ASSERT_FALSE(failure) << failure->Message;
    ASSERT_TRUE(results.Complete());

    const TScratchFolder scratch{""};
    const fs::path& folder = scratch.Path();
    const TRgbImage picture{304, 166, std::vector<uint8_t>(304 * 166 * 3, 128)};
    WriteReport((folder / "report").string(), ReportTemplatePage(), input, results, picture, picture);

    LoadedPage page;
    ASSERT_TRUE(page.Load((folder / "report.htm").string()));
    const QVariantList tables = page.Tables();
    ASSERT_EQ(tables.size(), FilterCount);
    for (int f = 0; f < FilterCount; ++f) {
        const QVariantList rows = tables[f].toList();
        ASSERT_EQ(rows.size(), input.Steps + 1);
        const FilterResult& filter = results.Filter(f);
        for (int k = 0; k < input.Steps; ++k) {
            const QStringList cells = rows[k + 1].toStringList();
            ASSERT_EQ(cells.size(), 6);
            const double me = AsWritten(filter.MeanError->GetElement(k));
            const double de = AsWritten(filter.ErrorVariance->GetElement(k));
            EXPECT_EQ(cells[0].toInt(), k);
            EXPECT_DOUBLE_EQ(cells[1].toDouble(), AsWritten(results.FStateMean->GetElement(k)));
            EXPECT_DOUBLE_EQ(cells[2].toDouble(), AsWritten(results.FStateVariance->GetElement(k)));
            EXPECT_DOUBLE_EQ(cells[3].toDouble(), me);
            EXPECT_DOUBLE_EQ(cells[4].toDouble(), de);
            EXPECT_DOUBLE_EQ(cells[5].toDouble(), me * me + de);
        }
    }
    fs::remove_all(folder);
}

}  // namespace
