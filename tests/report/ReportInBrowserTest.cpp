// A report written by the report writer, opened in the browser engine: the
// five tables show the run's numbers, the formulas appear as typed, and the
// numbers of its data file keep "." under a comma locale. The rendered page is saved
// as report_page.png in the build tree for looking at.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <unistd.h>

#include "app/study/Report.h"
#include "platform/Cp1251.h"
#include "resources/ReportTemplate.h"
#include "tests/report/LoadedPage.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/FileText.h"

namespace fs = std::filesystem;

namespace {

// The suite fills results by hand, without running a model, writes them as a report once and keeps
// the loaded page for its tests. They query that page by script for tables, text and image sizes,
// and one reads the data file's text directly. Tests that need other numbers, formulas or pictures
// write a further report under another name or folder, so the shared input, results and page stay
// as they were set up. The same two small functions supply both the stored errors and the expected
// cells.
constexpr int kSteps = 3;
// At run time this reads 1 + "\" <b>x</b> & y: a quote, a backslash, a tag and an ampersand, each
// with a special meaning in a script string or in HTML. It is only displayed, never evaluated
// here.
const char* const kFormula = "1 + \"\\\" <b>x</b> & y";

// The vector is allocated with new and handed to the caller; FillResults stores each one in the
// results.
TVector* Vector(const std::vector<double>& values) {
    auto* v = new TVector(static_cast<int>(values.size()), "");
    for (std::size_t i = 0; i < values.size(); ++i) v->SetElement(static_cast<int>(i), values[i]);
    return v;
}

// Filter f, step k: mean error (f + 1) * 0.125 - k, error variance 0.5 * f + k * 0.25.
double MeanError(int f, int k) { return (f + 1) * 0.125 - k; }
// For f = 1, k = 2 the mean is 0.25 - 2 = -1.75, the variance 0.5 + 0.5 = 1 and the criterion
// 3.0625 + 1 = 4.0625. Means are multiples of 1/8, so their squares are multiples of 1/64 =
// 0.015625: six decimals hold every value exactly, and the tests can compare without rounding.
double ErrorVariance(int f, int k) { return 0.5 * f + k * 0.25; }

// The state vectors list three values by hand, so they must be changed together with kSteps.
void FillResults(TModellingResults& results) {
    results.FStateMean = Vector({0.5, -1.25, 2});
    results.FStateVariance = Vector({1, 1.5, 2.75});
    for (int f = 0; f < kFilterCount; ++f) {
        std::vector<double> me, de;
        for (int k = 0; k < kSteps; ++k) {
            me.push_back(MeanError(f, k));
            de.push_back(ErrorVariance(f, k));
        }
        results.Filter(f).MeanError = Vector(me);
        results.Filter(f).ErrorVariance = Vector(de);
    }
}

// Three bytes per pixel in the order red, green, blue, with the same colour throughout.
TRgbImage Picture(uint8_t red, uint8_t green, uint8_t blue) {
    TRgbImage image{304, 166, std::vector<uint8_t>(304 * 166 * 3)};
    for (std::size_t i = 0; i < image.Bytes.size(); i += 3) {
        image.Bytes[i] = red;
        image.Bytes[i + 1] = green;
        image.Bytes[i + 2] = blue;
    }
    return image;
}

// Everything here is static and shared by the suite's tests, so a test that wants different data
// must work on its own copy or its own results.
class ReportPage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process number keeps test processes running at the same time out of each other's
        // folder; the removal below clears what an earlier process with the same number may have
        // left.
        Folder = fs::temp_directory_path() / ("tirlan-report-page-" + std::to_string(::getpid()));
        fs::remove_all(Folder);
        fs::create_directories(Folder);
        Input = InitialStudy();
        Input.Steps = kSteps;
        Input.Iterations = 700;
        Input.Formulas[fiG] = kFormula;
        Results = new TModellingResults;
        FillResults(*Results);
        {
            // The block limits the comma locale to the writing of the report. Without an active
            // comma locale the check of the decimal point would prove nothing, hence the
            // assertion.
            TCommaLocale comma;
            ASSERT_TRUE(comma.Active()) << "no comma locale on this machine";
            WriteReport((Folder / "report").string(), ReportTemplatePage(), Input, *Results, Picture(255, 0, 0),
                        Picture(0, 0, 255));
        }
        Data = ReadAll(Folder / "report_data.js");
        Page = new TLoadedPage;
        ASSERT_TRUE(Page->Load((Folder / "report.htm").string()));
    }
    // The page goes first, while the files it was loaded from still exist, and the folder last.
    static void TearDownTestSuite() {
        delete Page;
        Page = nullptr;
        delete Results;
        Results = nullptr;
        fs::remove_all(Folder);
    }

    static inline fs::path Folder;
    static inline TStudyInput Input;
    static inline std::string Data;
    static inline TModellingResults* Results = nullptr;
    static inline TLoadedPage* Page = nullptr;
};

TEST_F(ReportPage, FiveTablesWithTheRunsNumbers) {
    const QVariantList tables = Page->Tables();
    ASSERT_EQ(tables.size(), kFilterCount);
    for (int f = 0; f < kFilterCount; ++f) {
        const QVariantList rows = tables[f].toList();
        // One heading row and one row for each step, four in all.
        ASSERT_EQ(rows.size(), kSteps + 1);
        EXPECT_EQ(rows[0].toStringList(), QStringList({"k", "M[x]", "D[x]", "M[e]", "D[e]", "I[e]"}));
        for (int k = 0; k < kSteps; ++k) {
            const QStringList cells = rows[k + 1].toStringList();
            ASSERT_EQ(cells.size(), 6);
            const double me = MeanError(f, k), de = ErrorVariance(f, k);
            // The columns follow the headings above. The two state columns are the same in all
            // tables, since the state does not depend on the filter.
            const double expected[6] = {
                double(k),   Results->FStateMean->GetElement(k), Results->FStateVariance->GetElement(k), me, de,
                me * me + de};
            for (int c = 0; c < 6; ++c) EXPECT_DOUBLE_EQ(cells[c].toDouble(), expected[c]) << f << "/" << k << "/" << c;
        }
    }
}

TEST_F(ReportPage, TitlesHeadingsAndLegendInCodePage1251) {
    const QString text = Page->Run("document.body.innerText").toString();
    // Several parts come from the input set in the fixture: 700 iterations in the results heading,
    // and k = 0..2 because three steps are numbered from zero.
    for (const char* part :
         {"Отчет", "Исходные данные:", "Вычисленные структурные функции:", "Результаты моделирования: (700 итераций)",
          "Абсолютно оптимальный фильтр (г)", "Модифицированный абсолютно оптимальный фильтр (г)",
          "Двухшаговый условно оптимальный фильтр", "Фильтр оптимальной структуры (г)",
          "Модифицированный фильтр оптимальной структуры (г)", "Объект a(X, V) = 0.2 * X * X + 0.8 * V",
          "Измеритель b(X, W) = X + 0.25 * W", "Время k = 0..2", "τ(z, P) = 0.2 * (z * z + P)",
          "θ(z, P) = 0.04 * (4 *z * z * P + 2 * P * P) + 0.64", "h(s, Q) = s", "F(s, Q) = Q + 0.0625",
          "АОФ, МАОФ, ДУОФ, ФОС, МФОС."})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
}

TEST_F(ReportPage, FormulaShownAsTyped) {
    const QString text = Page->Run("document.body.innerText").toString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("G(s, Q) = ") + QString::fromUtf8(kFormula))) << text.toStdString();
    // Had the formula's tag been parsed as markup, the page would hold a bold element reading x.
    // Filtering by that text ignores any bold text of the page itself.
    EXPECT_EQ(Page->Run("Array.from(document.querySelectorAll('b')).filter(b => b.innerText == 'x').length").toInt(),
              0);
}

TEST_F(ReportPage, PicturesOfTheDefaultStemAreShown) {
    // naturalWidth is the width stored in the image file, and 0 for an image that failed to load,
    // so 304 shows that the written picture was found and decoded.
    const QVariantList widths = Page->Run("Array.from(document.images).map(i => i.naturalWidth)").toList();
    ASSERT_EQ(widths.size(), 2);
    for (const QVariant& w : widths) EXPECT_EQ(w.toInt(), 304);
}

// A report of another name beside the first shows its own pictures.
TEST_F(ReportPage, PicturesOfAnyStemAreItsOwn) {
    // The name has Cyrillic letters, a space and an ending that is already .htm. The writer
    // appends its extension all the same, so the page to load ends in .htm.htm. The width of 40
    // tells these pictures from the first report's 304.
    const std::string stem = (Folder / "мой отчет.htm").string();
    const TRgbImage small{40, 30, std::vector<uint8_t>(40 * 30 * 3, 90)};
    WriteReport(stem, ReportTemplatePage(), Input, *Results, small, small);
    TLoadedPage other;
    ASSERT_TRUE(other.Load(stem + ".htm"));
    const QVariantList widths = other.Run("Array.from(document.images).map(i => i.naturalWidth)").toList();
    ASSERT_EQ(widths.size(), 2);
    for (const QVariant& w : widths) EXPECT_EQ(w.toInt(), 40);
}

// data.js is read in code page 1251 like the page: Cyrillic names in a formula
// reach the page unchanged.
TEST_F(ReportPage, CyrillicFormulaShownAsTyped) {
    const fs::path own = Folder / "cyrillic";
    fs::create_directories(own);
    // Only the copy gets the Cyrillic formula; the numbers are still the shared results, because
    // the formula is shown and not computed.
    TStudyInput cyrillic = Input;
    cyrillic.Formulas[fiObject] = Cp1251("коэф * X + V");
    const TRgbImage small{8, 8, std::vector<uint8_t>(8 * 8 * 3, 90)};
    WriteReport((own / "report").string(), ReportTemplatePage(), cyrillic, *Results, small, small);
    TLoadedPage other;
    ASSERT_TRUE(other.Load((own / "report.htm").string()));
    const QString text = other.Run("document.body.innerText").toString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("Объект a(X, V) = коэф * X + V"))) << text.toStdString();
    EXPECT_EQ(other.Tables().size(), kFilterCount);
}

TEST_F(ReportPage, NumbersInDataKeepThePoint) {
    // Each array line must consist of numbers with a point and exactly six decimals. A comma
    // locale leaking in would give 0,125000, which does not match. The \r stays in the pattern
    // because getline strips only the line feed of the CRLF ending.
    const std::regex arrayLine(R"(^\w+ = new Array\(-?\d+\.\d{6}(, -?\d+\.\d{6})*\);\r$)");
    int arrays = 0;
    std::istringstream lines(Data);
    for (std::string line; std::getline(lines, line);)
        if (line.find("new Array") != std::string::npos) {
            ++arrays;
            EXPECT_TRUE(std::regex_match(line, arrayLine)) << line;
        }
    // Two arrays for the state's mean and variance, and three for each of the five filters: mean
    // error, error variance and criterion, 2 + 3 * 5 = 17.
    EXPECT_EQ(arrays, 17);
}

// A second report in the folder, of other numbers, leaves the first page
// showing its own: each page reads the data named after it, from wherever the
// page is opened.
TEST_F(ReportPage, TwoReportsInOneFolderShowTheirOwnNumbers) {
    TModellingResults other;
    FillResults(other);
    // Just this value, M[x] at step 0, differs from the first report's 0.5, so it tells which data
    // file a page has read.
    other.FStateMean->SetElement(0, 42);
    WriteReport((Folder / "second").string(), ReportTemplatePage(), Input, other, Picture(0, 255, 0),
                Picture(0, 255, 0));
    const fs::path before = fs::current_path();
    // The working directory is moved out of the report folder, so a data file looked up from there
    // instead of beside the page would not be found.
    fs::current_path(fs::temp_directory_path());
    TLoadedPage first, second;
    ASSERT_TRUE(first.Load((Folder / "report.htm").string()));
    ASSERT_TRUE(second.Load((Folder / "second.htm").string()));
    fs::current_path(before);
    ASSERT_EQ(first.Tables().size(), kFilterCount);
    ASSERT_EQ(second.Tables().size(), kFilterCount);
    // The indices are table 0, row 1 (step 0, after the headings) and column 1, M[x].
    EXPECT_EQ(first.Tables()[0].toList()[1].toStringList()[1], "0.5");
    EXPECT_EQ(second.Tables()[0].toList()[1].toStringList()[1], "42");
}

// The criterion column is the run's own M[e]² + D[e] in six decimals, shown
// like the other columns: 0.1² + 0.2 computed in the page from the rounded
// arrays would read 0.21000000000000002.
TEST_F(ReportPage, CriterionShownLikeTheOtherColumns) {
    TModellingResults noisy;
    FillResults(noisy);
    noisy.Filter(0).MeanError->SetElement(0, 0.1);
    noisy.Filter(0).ErrorVariance->SetElement(0, 0.2);
    noisy.Filter(0).MeanError->SetElement(1, 1.0 / 3);
    // This variance becomes 0.000000 in six decimals yet still changes the criterion's last digit:
    // 1/9 alone would be shown as 0.111111.
    noisy.Filter(0).ErrorVariance->SetElement(1, 0.0000004);
    WriteReport((Folder / "noisy").string(), ReportTemplatePage(), Input, noisy, Picture(0, 0, 0), Picture(0, 0, 0));
    TLoadedPage page;
    ASSERT_TRUE(page.Load((Folder / "noisy.htm").string()));
    const QVariantList rows = page.Tables()[0].toList();
    EXPECT_EQ(rows[1].toStringList()[5], "0.21");
    // 1/9 + 4e-7 = 0.1111115…: from the rounded 0.333333 and 0.000000 the page made 0.111110888889.
    EXPECT_EQ(rows[2].toStringList()[5], "0.111112");
}

TEST_F(ReportPage, Screenshot) {
    // qWait keeps the event loop running while it waits, which a plain sleep would not, so the
    // page can go on painting.
    QTest::qWait(200);  // let the pictures paint before the grab
    const QImage shot = Page->View().grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save("report_page.png"));
}

}  // namespace
