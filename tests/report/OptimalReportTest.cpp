// A report of a real run with the optimal-filter bound, opened in the browser
// engine: a sixth table with the bound's statistics and its navy legend entry;
// a run without the bound writes the page and the data it always did.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include <filesystem>

#include "app/study/Report.h"
#include "app/study/ReportScript.h"
#include "platform/Cp1251.h"
#include "resources/ReportTemplate.h"
#include "tests/report/LoadedPage.h"
#include "tests/support/FileText.h"
#include "tests/support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

double AsWritten(double x) { return std::stod(ScriptNumber(x)); }

const TRgbImage kPicture{304, 166, std::vector<uint8_t>(304 * 166 * 3, 128)};

TEST(OptimalReport, SixthTableAndLegendEntryWhenTheRunHadTheBound) {
    TStudyInput input = InitialStudy();
    input.Iterations = 300;
    input.Optimal = true;
    TSSList constants;
    TModellingResults results;
    ASSERT_FALSE(RunModelling(input, constants, results));
    ASSERT_TRUE(results.Optimal && results.Optimal->Available());

    const TScratchFolder scratch{""};
    const fs::path& folder = scratch.Path();
    WriteReport((folder / "report").string(), ReportTemplatePage(), input, results, kPicture, kPicture);
    TLoadedPage page;
    ASSERT_TRUE(page.Load((folder / "report.htm").string()));
    const QVariantList tables = page.Tables();
    ASSERT_EQ(tables.size(), kFilterCount + 1);
    const QVariantList rows = tables[kFilterCount].toList();
    ASSERT_EQ(rows.size(), input.Steps + 1);
    const FilterResult& bound = results.Optimal->Result;
    for (int k = 0; k < input.Steps; ++k) {
        const QStringList cells = rows[k + 1].toStringList();
        ASSERT_EQ(cells.size(), 6);
        EXPECT_DOUBLE_EQ(cells[3].toDouble(), AsWritten(bound.MeanError->GetElement(k)));
        EXPECT_DOUBLE_EQ(cells[4].toDouble(), AsWritten(bound.ErrorVariance->GetElement(k)));
    }
    const QString text = page.Run("document.body.innerText").toString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("Оптимальный фильтр (граница)")));
    EXPECT_TRUE(text.contains(QString::fromUtf8("АОФ, МАОФ, ДУОФ, ФОС, МФОС, ОПТ.")));
    const QString colour =
        page.Run("Array.from(document.querySelectorAll('font[color]')).pop().getAttribute('color')").toString();
    EXPECT_EQ(colour, "#000080");
    page.Run("window.scrollTo(0, document.body.scrollHeight)");
    QTest::qWait(300);  // let the page paint before the grab
    EXPECT_TRUE(page.View().grab().save("report-with-bound.png"));

    // The same folder's next report without the bound: the template's page, data without the bound.
    input.Optimal = false;
    ASSERT_FALSE(RunModelling(input, constants, results));
    WriteReport((folder / "plain").string(), ReportTemplatePage(), input, results, kPicture, kPicture);
    EXPECT_EQ(ReadAll(folder / "plain.htm"), ReportPage(ReportTemplatePage(), (folder / "plain").string()));
    EXPECT_EQ(ReadAll(folder / "plain_data.js").find("meopt"), std::string::npos);
    // The first page keeps its own data, bound and all.
    TLoadedPage first;
    ASSERT_TRUE(first.Load((folder / "report.htm").string()));
    EXPECT_EQ(first.Tables().size(), kFilterCount + 1);
    TLoadedPage plain;
    ASSERT_TRUE(plain.Load((folder / "plain.htm").string()));
    EXPECT_EQ(plain.Tables().size(), kFilterCount);
    fs::remove_all(folder);
}

}  // namespace
