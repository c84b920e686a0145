// A report of a real modelling run of the initial study: the page's tables
// show the run's statistics (to the six decimals of its data file); with a validation
// sample, the seed among the input, the sample's five tables and its picture.
#include <gtest/gtest.h>

#include <QTest>

#include <cmath>
#include <filesystem>
#include <unistd.h>

#include "app/study/Report.h"
#include "app/study/ReportScript.h"
#include "app/study/ValidationResults.h"
#include "resources/ReportTemplate.h"
#include "tests/report/LoadedPage.h"
#include "tests/support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

// The value the page reads back from the report's data file.
double AsWritten(double x) { return std::stod(ScriptNumber(x)); }

TEST(RealRunReport, TablesShowTheRunsStatistics) {
    TStudyInput input = InitialStudy();
    input.Iterations = 300;
    TSSList constants;
    TModellingResults results;
    // The result converts to true on failure and then carries the message, hence the inverted
    // assertion.
    const auto failure = RunModelling(input, constants, results);
    ASSERT_FALSE(failure) << failure->Message;
    ASSERT_TRUE(results.Complete());

    const TScratchFolder scratch{""};
    const fs::path& folder = scratch.Path();
    const TRgbImage picture{304, 166, std::vector<uint8_t>(304 * 166 * 3, 128)};
    WriteReport((folder / "report").string(), ReportTemplatePage(), input, results, picture, picture);

    TLoadedPage page;
    ASSERT_TRUE(page.Load((folder / "report.htm").string()));
    const QVariantList tables = page.Tables();
    ASSERT_EQ(tables.size(), kFilterCount);
    for (int f = 0; f < kFilterCount; ++f) {
        const QVariantList rows = tables[f].toList();
        // One heading row comes before the steps, so step k is found in row k + 1.
        ASSERT_EQ(rows.size(), input.Steps + 1);
        const FilterResult& filter = results.Filter(f);
        for (int k = 0; k < input.Steps; ++k) {
            const QStringList cells = rows[k + 1].toStringList();
            ASSERT_EQ(cells.size(), 6);
            // The expected values take the same trip through text as the page's, so rounding in
            // the data file cannot cause a mismatch.
            const double me = AsWritten(filter.MeanError->GetElement(k));
            const double de = AsWritten(filter.ErrorVariance->GetElement(k));
            EXPECT_EQ(cells[0].toInt(), k);
            EXPECT_DOUBLE_EQ(cells[1].toDouble(), AsWritten(results.FStateMean->GetElement(k)));
            EXPECT_DOUBLE_EQ(cells[2].toDouble(), AsWritten(results.FStateVariance->GetElement(k)));
            EXPECT_DOUBLE_EQ(cells[3].toDouble(), me);
            EXPECT_DOUBLE_EQ(cells[4].toDouble(), de);
            // The last column is mean squared plus variance, computed before rounding. With a mean
            // of 10.0000004 and no variance it is written as 100.000008, while squaring the
            // written mean 10.000000 would give 100.
            const double mean = filter.MeanError->GetElement(k);
            EXPECT_EQ(cells[5].toDouble(), AsWritten(mean * mean + filter.ErrorVariance->GetElement(k)));
        }
    }
    fs::remove_all(folder);
}

TEST(ValidationReport, PageShowsTheSeedAndTheSamplesTablesAndPicture) {
    TStudyInput input = InitialStudy();
    input.Iterations = 200;
    input.Fixing = false;
    input.Validation = true;
    // Differs from the run's 200 iterations, so the 150 looked for in the page's text can only be
    // the sample's.
    input.ValidationIterations = 150;
    TSSList constants;
    TModellingResults results;
    ASSERT_FALSE(RunModelling(input, constants, results));
    // Has to stop the test here, because the pointer is dereferenced further down.
    ASSERT_NE(results.Validation, nullptr);

    const TScratchFolder scratch{""};
    const fs::path& folder = scratch.Path();
    const TRgbImage grey{304, 166, std::vector<uint8_t>(304 * 166 * 3, 128)};
    const TRgbImage dark{304, 166, std::vector<uint8_t>(304 * 166 * 3, 40)};
    // The Cyrillic letters and the space in the name take the file writing, the page's address and
    // the picture's link through characters that need encoding. The last argument is the sample's
    // picture.
    WriteReport((folder / "отчёт 1").string(), ReportTemplatePage(), input, results, grey, grey, &dark);
    ASSERT_TRUE(fs::exists(folder / "отчёт 1_vcrit.jpg"));

    TLoadedPage page;
    ASSERT_TRUE(page.Load((folder / "отчёт 1.htm").string()));
    const QString text = page.Run("document.body.innerText").toString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("Зерно датчика: %1").arg(*results.Seed))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("Проверочная выборка: (150 итераций)")));

    const QVariantList tables = page.Tables();
    // The run's tables come first and the sample's follow in the same filter order, so with five
    // filters the sample's first table has index 5.
    ASSERT_EQ(tables.size(), 2 * kFilterCount);
    const TValidationResults& v = *results.Validation;
    for (int f = 0; f < kFilterCount; ++f) {
        const QVariantList rows = tables[kFilterCount + f].toList();
        ASSERT_EQ(rows.size(), input.Steps + 1);
        for (int k = 0; k < input.Steps; ++k) {
            const QStringList cells = rows[k + 1].toStringList();
            const double me = AsWritten(v.Filters[f].MeanError->GetElement(k));
            const double de = AsWritten(v.Filters[f].ErrorVariance->GetElement(k));
            EXPECT_DOUBLE_EQ(cells[1].toDouble(), AsWritten(v.StateMean->GetElement(k)));
            EXPECT_DOUBLE_EQ(cells[2].toDouble(), AsWritten(v.StateVariance->GetElement(k)));
            EXPECT_DOUBLE_EQ(cells[3].toDouble(), me);
            // The criterion from the run's own doubles, then rounded as the others.
            const double mean = v.Filters[f].MeanError->GetElement(k);
            EXPECT_EQ(cells[5].toDouble(), AsWritten(mean * mean + v.Filters[f].ErrorVariance->GetElement(k)));
            // Looser, because me and de are already rounded, each by up to 0.0000005. For a mean
            // near 1 the squared mean is then off by about 0.000001 and the sum by about
            // 0.0000015, well inside the tolerance.
            EXPECT_NEAR(cells[5].toDouble(), me * me + de, 1e-5);
        }
    }
    // Three pictures, each loaded, the last the sample's; two legends.
    const QVariantList pictures =
        page.Run("Array.from(document.images).map(function (i) { return [i.getAttribute('src'), i.naturalWidth]; })")
            .toList();
    ASSERT_EQ(pictures.size(), 3);
    // getAttribute gives the link as written in the page, not resolved to a full address: a bare
    // file name, in UTF-8 percent-encoding with %20 for the space.
    EXPECT_EQ(pictures[2].toList()[0].toString(), QString("%D0%BE%D1%82%D1%87%D1%91%D1%82%201_vcrit.jpg"));
    // naturalWidth is 0 for a picture that failed to load, so 304 proves the file was found and
    // decoded.
    for (const QVariant& picture : pictures) EXPECT_EQ(picture.toList()[1].toInt(), 304);
    // The full stop matters: it matches the abbreviation only where it closes a legend, once for
    // the run and once for the sample.
    EXPECT_EQ(text.count(QString::fromUtf8("МФОС.")), 2);
    // The page's end: the sample's last table, its picture and the legend.
    page.Run("window.scrollTo(0, document.body.scrollHeight)");
    // Gives the engine time to paint the scrolled page, since the grab takes whatever is on the
    // view at that moment.
    QTest::qWait(300);
    // The relative name puts the picture in the working directory, outside the scratch folder, so
    // it stays after the test.
    EXPECT_TRUE(page.View().grab().save("report-validation.png"));
}

// With the bound, each sample gets its bound's table after its five.
TEST(ValidationReport, BoundOfTheSampleHasItsTableAfterTheSamples) {
    TStudyInput input = InitialStudy();
    input.Iterations = 150;
    input.Optimal = true;
    input.Validation = true;
    TSSList constants;
    TModellingResults results;
    ASSERT_FALSE(RunModelling(input, constants, results));
    // Checked from left to right, so each pointer is known to be set before the next one is
    // reached through it.
    ASSERT_TRUE(results.Validation && results.Validation->Optimal && results.Validation->Optimal->Available());
    const TScratchFolder scratch{""};
    const TRgbImage grey{304, 166, std::vector<uint8_t>(304 * 166 * 3, 128)};
    WriteReport((scratch.Path() / "report").string(), ReportTemplatePage(), input, results, grey, grey, &grey);
    TLoadedPage page;
    ASSERT_TRUE(page.Load((scratch.Path() / "report.htm").string()));
    const QVariantList tables = page.Tables();
    // Each sample brings its filters' tables and then its bound: with five filters 2 * (5 + 1) =
    // 12, and the sample's bound is the last, at index 11.
    ASSERT_EQ(tables.size(), 2 * (kFilterCount + 1));
    const FilterResult& bound = results.Validation->Optimal->Result;
    const QVariantList rows = tables.back().toList();
    ASSERT_EQ(rows.size(), input.Steps + 1);
    for (int k = 0; k < input.Steps; ++k) {
        const QStringList cells = rows[k + 1].toStringList();
        // The state columns come from the validation sample, not from the run, even though the
        // errors beside them are the bound's.
        EXPECT_DOUBLE_EQ(cells[1].toDouble(), AsWritten(results.Validation->StateMean->GetElement(k)));
        EXPECT_DOUBLE_EQ(cells[3].toDouble(), AsWritten(bound.MeanError->GetElement(k)));
    }
}

TEST(ValidationReport, RunWithoutTheSampleKeepsThePageAsItWas) {
    TStudyInput input = InitialStudy();
    input.Iterations = 100;
    TSSList constants;
    TModellingResults results;
    ASSERT_FALSE(RunModelling(input, constants, results));
    const TScratchFolder scratch{""};
    const TRgbImage grey{304, 166, std::vector<uint8_t>(304 * 166 * 3, 128)};
    // Without the last argument there is no sample picture to write, so no _vcrit file may appear
    // beside the page.
    WriteReport((scratch.Path() / "report").string(), ReportTemplatePage(), input, results, grey, grey);
    EXPECT_FALSE(fs::exists(scratch.Path() / "report_vcrit.jpg"));
    TLoadedPage page;
    ASSERT_TRUE(page.Load((scratch.Path() / "report.htm").string()));
    // Neither the sample nor the bound is switched on here, so only the run's own filter tables
    // remain.
    EXPECT_EQ(page.Tables().size(), kFilterCount);
    const QString text = page.Run("document.body.innerText").toString();
    EXPECT_FALSE(text.contains(QString::fromUtf8("Проверочная")));
    // The run's two pictures alone; a third would mean that the page still links to the sample's.
    EXPECT_EQ(page.Run("document.images.length").toInt(), 2);
}

}  // namespace
