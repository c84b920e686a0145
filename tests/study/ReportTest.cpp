// The whole report: the four file names, the lines of its data file, and
// writing the files in order with earlier files kept when one fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "app/study/Report.h"
#include "platform/Exceptions.h"
#include "tests/support/FileText.h"
#include "tests/support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

// The length is fixed from the list before the elements are set. The vector comes from new and is
// not deleted here: FillResults stores the pointer straight in the results.
TVector* Vector(std::initializer_list<double> values) {
    auto* v = new TVector(static_cast<int>(values.size()), "");
    int i = 0;
    for (double x : values) v->SetElement(i++, x);
    return v;
}

// Two steps with distinct numbers in every array: filter f, step k has
// mean error f + k / 10 and error variance f + k / 100 + 0.5.
void FillResults(TModellingResults& results) {
    results.FStateMean = Vector({0.25, -1.5});
    results.FStateVariance = Vector({1, 2.125});
    for (int f = 0; f < kFilterCount; ++f) {
        FilterResult& filter = results.Filter(f);
        // Adding 0.0 makes the int a double, as the initializer list allows no narrowing. Filter 2
        // gets means 2.0 and 2.1 and variances 2.5 and 2.51, which are the meduof and deduof lines
        // expected below; a swapped filter or array would show.
        filter.MeanError = Vector({f + 0.0, f + 0.1});
        filter.ErrorVariance = Vector({f + 0.5, f + 0.51});
    }
}

TStudyInput Input() {
    TStudyInput input = InitialStudy();
    input.Steps = 2;
    input.Iterations = 500;
    // The formula is the five characters "1\2" with the quotes included, so its script line needs
    // both kinds of escape.
    input.Formulas[fiG] = "\"1\\2\"";
    return input;
}

TEST(ReportFiles, StemTakenAsTyped) {
    const TReportFiles typed = ReportFiles("/tmp/out/report.htm");
    EXPECT_EQ(typed.Page, "/tmp/out/report.htm.htm");
    EXPECT_EQ(typed.Dispersion, "/tmp/out/report.htm_disp.jpg");
    EXPECT_EQ(typed.Criteria, "/tmp/out/report.htm_crit.jpg");
    EXPECT_EQ(typed.Data, "/tmp/out/report.htm_data.js");
    const TReportFiles bare = ReportFiles("report");
    EXPECT_EQ(bare.Page, "report.htm");
    EXPECT_EQ(bare.Data, "report_data.js");
}

// Each report reads its own data file, so that two reports in one folder keep their own numbers.
TEST(ReportPage, PicturesAndDataNamedAfterTheStem) {
    const std::string page =
        "<script src=\"data.js\"></script>\r\n"
        "<p><img src=\"report_disp.jpg\"></p>\r\n<h3><img src=\"report_crit.jpg\"></h3>";
    const struct {
        const char* Stem;
        const char* Name;
    } cases[] = {
        {"report", "report"},
        {"/tmp/out/report.htm", "report.htm"},
        {"out/Отчет 2", "%D0%9E%D1%82%D1%87%D0%B5%D1%82%202"},
        {"q\"#%<", "q%22%23%25%3C"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReportPage(page, c.Stem), std::string("<script src=\"") + c.Name + "_data.js\"></script>\r\n" +
                                                "<p><img src=\"" + c.Name + "_disp.jpg\"></p>\r\n<h3><img src=\"" +
                                                c.Name + "_crit.jpg\"></h3>")
            << c.Stem;
}

// The 21 lines of the input and the statistics, then each filter's criterion
// from the doubles themselves: 0.1² + 0.51 is 0.52 exactly to six decimals,
// where the rounded arrays' own arithmetic in the page gave float noise.
TEST(ReportScript, TwentyOneLinesInOrderThenTheCriteria) {
    TModellingResults results;
    FillResults(results);
    const std::string expected =
        "object = \"0.2 * X * X + 0.8 * V\";\r\n"
        "measure = \"X + 0.25 * W\";\r\n"
        "steps = 2;\r\n"
        "tau = \"0.2 * (z * z + P)\";\r\n"
        "theta = \"0.04 * (4 *z * z * P + 2 * P * P) + 0.64\";\r\n"
        "h = \"s\";\r\n"
        "F = \"Q + 0.0625\";\r\n"
        "G = \"\\\"1\\\\2\\\"\";\r\n"
        "iterations = 500;\r\n"
        "xmean = new Array(0.250000, -1.500000);\r\n"
        "xdisp = new Array(1.000000, 2.125000);\r\n"
        "meaof = new Array(0.000000, 0.100000);\r\n"
        "deaof = new Array(0.500000, 0.510000);\r\n"
        "memaof = new Array(1.000000, 1.100000);\r\n"
        "demaof = new Array(1.500000, 1.510000);\r\n"
        "meduof = new Array(2.000000, 2.100000);\r\n"
        "deduof = new Array(2.500000, 2.510000);\r\n"
        "mefos = new Array(3.000000, 3.100000);\r\n"
        "defos = new Array(3.500000, 3.510000);\r\n"
        "memfos = new Array(4.000000, 4.100000);\r\n"
        "demfos = new Array(4.500000, 4.510000);\r\n"
        "ieaof = new Array(0.500000, 0.520000);\r\n"
        "iemaof = new Array(2.500000, 2.720000);\r\n"
        "ieduof = new Array(6.500000, 6.920000);\r\n"
        "iefos = new Array(12.500000, 13.120000);\r\n"
        "iemfos = new Array(20.500000, 21.320000);\r\n";
    EXPECT_EQ(ReportScript(Input(), results), expected);
}

TEST(ReportScript, MissingVectorsGiveNoLines) {
    TModellingResults results;
    const std::string script = ReportScript(Input(), results);
    // The formulas and counts come from the input, so they stay when there are no results; the 12
    // array lines are dropped.
    EXPECT_EQ(script.find("Array"), std::string::npos);
    EXPECT_NE(script.find("iterations = 500;\r\n"), std::string::npos);
}

// Tests of WriteReport in a scratch folder of their own. One flat picture serves as both the
// dispersion and the criteria picture, as only the presence and first bytes of the files are
// checked.
class ReportWriting : public ::testing::Test {
protected:
    void SetUp() override {
        FillResults(Results);
        // The buffer must hold exactly width * height * 3 bytes, or the encoder refuses the
        // picture with the same EWriteError that the failure tests expect from the disk.
        Picture = TRgbImage{304, 166, std::vector<uint8_t>(304 * 166 * 3, 200)};
    }
    void Write(const std::string& stem) { WriteReport(stem, Page, Input(), Results, Picture, Picture); }

    TScratchFolder Scratch{""};
    // A reference obtained from Scratch: members are initialized in the order they are declared,
    // so Scratch must stay above it.
    const fs::path& Folder = Scratch.Path();
    TModellingResults Results;
    TRgbImage Picture;
    // These bytes are not valid UTF-8, so the page must reach the file byte for byte. It names no
    // pictures, so the stem changes nothing in it.
    const std::string Page = "<html>\xCE\xF2\xF7\xE5\xF2</html>\r\n";
};

TEST_F(ReportWriting, FourFilesBesideTheStem) {
    Write((Folder / "report").string());
    EXPECT_EQ(ReadAll(Folder / "report.htm"), Page);
    for (const char* jpeg : {"report_disp.jpg", "report_crit.jpg"})
        EXPECT_EQ(ReadAll(Folder / jpeg).substr(0, 2), "\xFF\xD8");
    EXPECT_EQ(ReadAll(Folder / "report_data.js"), ReportScript(Input(), Results));
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder), {}), 4);
}

// A second report in the folder leaves the first one's data as it was.
TEST_F(ReportWriting, TwoReportsInOneFolderKeepTheirOwnData) {
    Write((Folder / "first").string());
    const std::string first = ReadAll(Folder / "first_data.js");
    Results.FStateMean->SetElement(0, 7);
    Write((Folder / "second").string());
    EXPECT_EQ(ReadAll(Folder / "first_data.js"), first);
    EXPECT_NE(ReadAll(Folder / "second_data.js"), first);
    EXPECT_FALSE(fs::exists(Folder / "data.js"));
}

TEST_F(ReportWriting, StemWithExtensionKeepsIt) {
    Write((Folder / "report.htm").string());
    for (const char* name : {"report.htm.htm", "report.htm_disp.jpg", "report.htm_crit.jpg", "report.htm_data.js"})
        EXPECT_TRUE(fs::exists(Folder / name)) << name;
    EXPECT_EQ(ReadAll(Folder / "report.htm.htm"), ReportPage(Page, "report.htm"));
}

TEST_F(ReportWriting, MissingFolderWritesNothing) {
    EXPECT_THROW(Write((Folder / "absent" / "report").string()), EWriteError);
    EXPECT_TRUE(fs::is_empty(Folder));
}

// The criteria picture cannot be written: the page and the first picture stay,
// the data of an earlier report stays as it was.
TEST_F(ReportWriting, FailureStopsAtThatFileAndKeepsEarlierOnes) {
    std::ofstream(Folder / "report_data.js", std::ios::binary) << "old";
    fs::create_directories(Folder / "report_crit.jpg" / "x");
    EXPECT_THROW(Write((Folder / "report").string()), EWriteError);
    EXPECT_EQ(ReadAll(Folder / "report.htm"), Page);
    EXPECT_TRUE(fs::is_regular_file(Folder / "report_disp.jpg"));
    EXPECT_EQ(ReadAll(Folder / "report_data.js"), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder), {}), 4) << "no temporary file left";
}

// The data file cannot be replaced (a folder of that name): the page and both
// pictures are written, the command stops there.
TEST_F(ReportWriting, DataThatCannotBeReplacedStopsLast) {
    fs::create_directories(Folder / "report_data.js" / "x");
    EXPECT_THROW(Write((Folder / "report").string()), EWriteError);
    EXPECT_EQ(ReadAll(Folder / "report.htm"), Page);
    for (const char* jpeg : {"report_disp.jpg", "report_crit.jpg"})
        EXPECT_TRUE(fs::is_regular_file(Folder / jpeg)) << jpeg;
    EXPECT_TRUE(fs::is_directory(Folder / "report_data.js" / "x"));
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder), {}), 4) << "no temporary file left";
}

}  // namespace
