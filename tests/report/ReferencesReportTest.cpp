// A report of a real run with the reference filters, opened in the browser
// engine: their tables after the five's and the bound's, their names in the
// legend in their curves' colours, and the reason of one not available.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include <filesystem>

#include "app/study/ReferenceRun.h"
#include "app/study/Report.h"
#include "app/study/ValidationResults.h"
#include "app/study/ReportScript.h"
#include "platform/Cp1251.h"
#include "resources/ReportTemplate.h"
#include "tests/report/LoadedPage.h"
#include "tests/support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

// Each case runs a small modelling study with the reference filters on, writes its report to a
// scratch folder, loads the page and compares what it shows with the results still in memory. One
// cursor walks the page's tables in order and must end exactly at their count, so a missing or
// extra table is noticed. AsWritten passes an expected value through the report's own number text
// and back, which lets the cells be compared without a tolerance.
double AsWritten(double x) { return std::stod(ScriptNumber(x)); }

const TRgbImage kPicture{304, 166, std::vector<uint8_t>(304 * 166 * 3, 128)};

// Name labels the failure trace and the screenshot file; Legend is the run of filter names that
// the page text must contain.
struct TReferencesCase {
    const char* Name;
    const char* Measure;
    bool Bound;
    bool Validation;
    const char* Legend;
};

TEST(ReferencesReport, TablesLegendAndReasonsOfTheReferenceFilters) {
    // In the middle case the noise W sits inside a sine, no bound is requested, and the legend is
    // expected without ОПТ and ФЧ.
    for (const TReferencesCase& c :
         {TReferencesCase{"with_bound", "X + 0.25 * W", true, false,
                          "АОФ, МАОФ, ДУОФ, ФОС, МФОС, ОПТ, РФК, СТФК, ФГЭ, ФЧ."},
          {"particles_unavailable", "X + 0.25 * sin(W)", false, false,
           "АОФ, МАОФ, ДУОФ, ФОС, МФОС, РФК, СТФК, ФГЭ, ФЧ."},
          {"validation", "X + 0.25 * W", true, true, "АОФ, МАОФ, ДУОФ, ФОС, МФОС, ОПТ, РФК, СТФК, ФГЭ, ФЧ."}}) {
        SCOPED_TRACE(c.Name);
        TStudyInput input = InitialStudy();
        input.Formulas[fiMeasure] = Cp1251(c.Measure);
        input.Iterations = 300;
        input.Optimal = c.Bound;
        input.References = true;
        input.Validation = c.Validation;
        input.Particles = kMinParticles;
        TSSList constants;
        TModellingResults results;
        // RunModelling returns a failure object when it goes wrong, so a false result means the
        // run succeeded.
        ASSERT_FALSE(RunModelling(input, constants, results));
        ASSERT_TRUE(results.References);

        const TScratchFolder scratch{""};
        const fs::path& folder = scratch.Path();
        WriteReport((folder / "report").string(), ReportTemplatePage(), input, results, kPicture, kPicture,
                    c.Validation ? &kPicture : nullptr);
        TLoadedPage page;
        ASSERT_TRUE(page.Load((folder / "report.htm").string()));
        EXPECT_TRUE(page.ScriptErrors().isEmpty()) << page.ScriptErrors().join("\n").toStdString();
        const QVariantList tables = page.Tables();
        const QString text = page.Run("document.body.innerText").toString();
        // The run's tables, then the validation sample's, each the five, the bound and the references.
        int table = kFilterCount + (c.Bound ? 1 : 0);
        // These pointers are borrowed: results keeps ownership and must outlive the loop below.
        std::vector<const TReferenceFilters*> samples{results.References.get()};
        if (c.Validation) samples.push_back(results.Validation->References.get());
        for (int sample = 0; sample < static_cast<int>(samples.size()); ++sample)
            for (int j = 0; j < kReferenceCount; ++j) {
                // The cursor jumps over the validation sample's own five tables and bound before
                // its first reference. With the bound, references take tables 6 to 9, the jump
                // moves the cursor from 10 to 16, and the last reference is table 19 of 20.
                if (sample == 1 && j == 0) table += kFilterCount + (c.Bound ? 1 : 0);
                const TReferenceResult& reference = samples[sample]->Filters[j];
                // An unavailable reference has no table, so the cursor stays where it is. The
                // reason is cut while still in code page 1251, where a character is one byte, so
                // the cut cannot split a letter.
                if (!reference.Available()) {
                    EXPECT_TRUE(
                        text.contains(QString::fromStdString(Cp1251ToUtf8(reference.Unavailable.substr(0, 40)))))
                        << Cp1251ToUtf8(reference.Unavailable);
                    continue;
                }
                EXPECT_TRUE(text.contains(QString::fromStdString(Cp1251ToUtf8(ReferenceTable()[j].Caption))));
                ASSERT_LT(table, tables.size());
                const QVariantList rows = tables[table++].toList();
                ASSERT_EQ(rows.size(), input.Steps + 1);
                for (int k = 0; k < input.Steps; ++k) {
                    // Row 0 holds the headings, so step k is in row k + 1.
                    const QStringList cells = rows[k + 1].toStringList();
                    const double m = reference.Result.MeanError->GetElement(k);
                    const double d = reference.Result.ErrorVariance->GetElement(k);
                    EXPECT_DOUBLE_EQ(cells[3].toDouble(), AsWritten(m));
                    EXPECT_DOUBLE_EQ(cells[4].toDouble(), AsWritten(d));
                    // The criterion is computed from the unrounded values and rounded once, not
                    // built from the two rounded cells.
                    EXPECT_DOUBLE_EQ(cells[5].toDouble(), AsWritten(m * m + d));
                }
            }
        if (c.Validation)
            EXPECT_TRUE(text.contains(QString::fromUtf8("Проверочная выборка: (300 итераций)"))) << text.toStdString();
        EXPECT_EQ(tables.size(), table);
        // The fourth reference is expected to be available just in the cases that also ask for the
        // bound.
        EXPECT_EQ(results.References->Filters[3].Available(), c.Bound);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.Legend))) << text.toStdString();
        // The same four colours are expected even where the legend text lacks ФЧ: querySelectorAll
        // also returns elements that are not displayed, while innerText leaves them out.
        const QStringList colours =
            page.Run(
                    "Array.from(document.querySelectorAll('#legend font[color]')).slice(-4).map(f => "
                    "f.getAttribute('color'))")
                .toStringList();
        EXPECT_EQ(colours, QStringList({"#008080", "#800080", "#996633", "#FF00FF"}));
        page.Run("window.scrollTo(0, document.body.scrollHeight)");
        QTest::qWait(300);  // let the page paint before the grab
        EXPECT_TRUE(page.View().grab().save(QString("report-references-%1.png").arg(c.Name)));
        fs::remove_all(folder);
    }
}

}  // namespace
