// --apply SERIES.csv --estimates OUT.csv|-: the filters of the run on measured
// series, in the long CSV and the JSON's "applied"; bad input and failed runs
// write nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "tests/cli/BatchProcess.h"

namespace {

// Replaces each number with # so that a test can fix the layout of the JSON but not its computed
// values: -1.5e-07 and 12 both become #. A value written as null or nan has no digits and stays as
// it is, so a # in the expected text also demands that a number was printed there. Digits inside
// names and strings are replaced too.
std::string Shape(const std::string& json) {
    return std::regex_replace(json, std::regex(R"(-?[0-9]+(\.[0-9]+)?(e[-+][0-9]+)?)"), "#");
}

TEST(BatchApplyTest, EstimatesAndTheInnovationCheckOfEverySeries) {
    const TScratchFolder folder;
    const std::string series = (folder.Path() / "ряды.csv").string();
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // program opens it. Semicolons separate the columns here, which leaves the comma as the
    // decimal sign: the cell 0,5 must come back as 0.5 in the estimates.
    std::ofstream(series) << "a;b\n0,5;1\n1,25;-0,5\n";
    const std::string estimates = (folder.Path() / "est.csv").string();
    const std::vector<std::string> args{"--steps", "4", "--iterations", "50", "--apply", series};
    std::vector<std::string> serial = args, parallel = args;
    // Both runs share the study options and differ in thread count and in where the CSV goes. The
    // serial run gives standard output to the JSON, so its estimates need a file.
    serial.insert(serial.end(), {"--threads", "1", "--estimates", estimates, "--json", "-"});
    parallel.insert(parallel.end(), {"--threads", "4", "--estimates", "-"});
    const TProcessResult one = RunBatch(serial);
    ASSERT_EQ(0, one.Status) << one.Err;
    const std::string csv = ReadAll(estimates);
    // A position of 0 means that the output starts with this text. Steps are counted from 0, so
    // the first row of numbers in the series is k = 0.
    EXPECT_EQ(0u, csv.find("series,k,y,filter,estimate,own_variance,band_low,band_high\r\na,0,0.5,AOF,"));
    // Two series, two steps, five filters; own variances of the AOF and MAOF only.
    EXPECT_EQ(21, std::count(csv.begin(), csv.end(), '\n'));
    // The DUOF row has an empty own_variance, hence the two commas in a row. The line ends on both
    // sides make the pattern cover the whole row.
    EXPECT_TRUE(std::regex_search(csv, std::regex("\r\nb,1,-0.5,DUOF,[^,]+,,[^,]+,[^,]+\r\n")));
    const TProcessResult four = RunBatch(parallel);
    ASSERT_EQ(0, four.Status) << four.Err;
    // The texts are compared whole, so neither the values nor the order of the rows may depend on
    // the thread count.
    EXPECT_EQ(csv, four.Out);
    const std::string applied =
        "\"applied\": {\"band_from\": \"training\", \"linear_gaussian\": false, \"series\": ["
        "{\"name\": \"a\", \"innovation\": {\"mean\": #, \"variance\": #, \"statistic\": #, \"p_value\": #}}, "
        "{\"name\": \"b\", \"innovation\": {\"mean\": #, \"variance\": #, \"statistic\": #, \"p_value\": #}}]}";
    // The text around the block ties it to its place just before the seed, which ends the
    // document. As "applied" closes right after the series, this also shows that it has no
    // "references" or "optimal" member when those options are not given.
    EXPECT_NE(std::string::npos, Shape(one.Out).find(", " + applied + ", \"seed\": #}\n")) << one.Out;

    // The validation sample's D[e] makes the band, and a linear Gaussian study shows the chi-square tail.
    const TProcessResult linear = RunBatch({std::string(TIRLAN_EXAMPLES_DIR) + "/linear-gaussian.sfd", "--iterations",
                                            "200", "--validation", "100", "--apply", series, "--json", "-"});
    ASSERT_EQ(0, linear.Status) << linear.Err;
    // The pattern ends with the innovation of series a. Its extra chi_square_p_value is absent
    // from the first run, where linear_gaussian is false.
    EXPECT_NE(std::string::npos, Shape(linear.Out)
                                     .find("\"applied\": {\"band_from\": \"validation\", "
                                           "\"linear_gaussian\": true, \"series\": [{\"name\": \"a\", "
                                           "\"innovation\": {\"mean\": #, \"variance\": #, \"statistic\": "
                                           "#, \"p_value\": #, \"chi_square_p_value\": #}}"))
        << linear.Out;
}

// With --references their rows follow the five's, and "applied" says which are available.
TEST(BatchApplyTest, TheReferenceFiltersOnlyWithReferences) {
    const TScratchFolder folder;
    const std::string series = (folder.Path() / "ряды.csv").string();
    std::ofstream(series) << "a;b\n0,5;1\n1,25;-0,5\n";
    // The estimates take standard output, so the JSON goes to a file of its own.
    const TProcessResult run =
        RunBatch({"--steps", "4", "--iterations", "50", "--apply", series, "--references", "--particles", "100",
                  "--estimates", "-", "--json", (folder.Path() / "run.json").string()});
    ASSERT_EQ(0, run.Status) << run.Err;
    // Two series, two steps, five filters and four references.
    EXPECT_EQ(37, std::count(run.Out.begin(), run.Out.end(), '\n'));
    // MFOS is the last of the five, and the EKF row of the same series and step must follow it
    // directly. [^\r]+ cannot run past the end of a row, and the second [^,]+ after EKF demands an
    // own variance that is not empty.
    EXPECT_TRUE(std::regex_search(run.Out, std::regex("\r\nb,1,-0.5,MFOS,[^\r]+\r\nb,1,-0.5,EKF,[^,]+,[^,]+,")));
    EXPECT_TRUE(std::regex_search(run.Out, std::regex("\r\nb,1,-0.5,PF,[^,]+,[^,]+,[^,]+,[^,]+\r\n$")));
    // The opening brackets close the last series and the list, so "references" is a member of
    // "applied" beside "series". The block holds no numbers and is compared without Shape.
    EXPECT_NE(std::string::npos, ReadAll(folder.Path() / "run.json")
                                     .find("}}], \"references\": {\"EKF\": {\"available\": true}, \"UKF\": "
                                           "{\"available\": true}, \"GHF\": {\"available\": true}, \"PF\": "
                                           "{\"available\": true}}}"));
}

// With --optimal the bound's rows follow the five's, its own variance the
// posterior's, and "applied" says whether it is available and its refinement.
TEST(BatchApplyTest, TheBoundOnlyWithOptimal) {
    const TScratchFolder folder;
    const std::string series = (folder.Path() / "ряды.csv").string();
    std::ofstream(series) << "a;b\n0,5;1\n1,25;-0,5\n";
    const TProcessResult run = RunBatch({"--steps", "4", "--iterations", "50", "--apply", series, "--optimal",
                                         "--estimates", "-", "--json", (folder.Path() / "run.json").string()});
    ASSERT_EQ(0, run.Status) << run.Err;
    // Two series, two steps, five filters and the bound.
    EXPECT_EQ(25, std::count(run.Out.begin(), run.Out.end(), '\n'));
    // Four non-empty fields after OPT mean that the bound has an own variance, and its row ends
    // the output.
    EXPECT_TRUE(std::regex_search(run.Out,
                                  std::regex("\r\nb,1,-0.5,MFOS,[^\r]+\r\nb,1,-0.5,OPT,[^,]+,[^,]+,[^,]+,[^,]+\r\n$")));
    // The refinement is a number, so the JSON goes through Shape before the search.
    EXPECT_NE(
        std::string::npos,
        Shape(ReadAll(folder.Path() / "run.json")).find("}}], \"optimal\": {\"available\": true, \"refinement\": #}}"));
}

TEST(BatchApplyTest, BadSeriesAreRefusedWithWhereAndNothingIsWritten) {
    const TScratchFolder folder;
    // Content is a std::string because one case holds zero bytes, at which a C string would end.
    // Its length of 7 counts 0x7f, the three letters, two zeros and 0x02.
    const struct {
        const char* Why;
        std::string Content;
        const char* Says;
    } cases[] = {
        {"a word", "1,2\n3,x\n", "строка 2, столбец 2: «x» — не число."},
        {"infinity", "1,-inf\n", "строка 1, столбец 2: «-inf» — не конечное число."},
        {"a ragged row", "1,2\n3\n", "строка 2, столбец 2: значений в строке 1, а в первой строке 2."},
        {"more rows than steps", "1\n2\n3\n4\n", "строка 4, столбец 1: строк с числами больше, чем шагов"},
        {"an empty file", "", "строка 1, столбец 1: файл пуст."},
        {"not text",
         std::string("\x7f"
                     "ELF\0\0\x02",
                     7),
         "строка 1, столбец 1: это не текстовый файл"},
        {"a mixed header", "a,1\n2,3\n", "строка 1, столбец 1: в первой строке и имена, и числа"},
    };
    const std::string series = (folder.Path() / "s.csv").string();
    const std::string estimates = (folder.Path() / "est.csv").string(), json = (folder.Path() / "r.json").string();
    for (const auto& c : cases) {
        // Each case overwrites the same file, in binary so that the bytes arrive exactly as
        // listed. The case with too many rows has four of them against the three steps set below.
        std::ofstream(series, std::ios::binary) << c.Content;
        const TProcessResult r = RunBatch(
            {"--steps", "3", "--iterations", "20", "--apply", series, "--estimates", estimates, "--json", json});
        // Status 2 stands for refused input or options; a run that starts and then fails gives 1,
        // as in the last test.
        EXPECT_EQ(2, r.Status) << c.Why;
        EXPECT_EQ("", r.Out) << c.Why;
        // The message must begin with the file's path and the place of the error, but may go on
        // after the listed text.
        EXPECT_EQ(0u, r.Err.find("tirlan-batch: Ошибка в файле измерений «" + series + "», " + c.Says))
            << c.Why << r.Err;
        // Both output paths are shared by all the cases and nothing here creates them, so a file
        // found now was written by a refused run.
        EXPECT_FALSE(std::filesystem::exists(estimates)) << c.Why;
        EXPECT_FALSE(std::filesystem::exists(json)) << c.Why;
    }
    // The series is valid again, so the refusals below come from the options and not from its
    // content.
    std::ofstream(series) << "1\n";
    const TProcessResult missing = RunBatch({"--apply", (folder.Path() / "нет.csv").string()});
    EXPECT_EQ(2, missing.Status);
    EXPECT_NE(std::string::npos, missing.Err.find("нет.csv")) << missing.Err;
    const TProcessResult alone = RunBatch({"--estimates", estimates});
    EXPECT_EQ(2, alone.Status);
    EXPECT_EQ("tirlan-batch: --estimates действует только вместе с --apply\n", alone.Err);
    // The output names the input file itself. The refusal has to come before the file is opened
    // for writing, or the measurements would be lost; the read after it checks that they are
    // intact.
    const TProcessResult over = RunBatch({"--apply", series, "--estimates", series});
    EXPECT_EQ(2, over.Status);
    EXPECT_NE(std::string::npos, over.Err.find("это файл измерений, который читается")) << over.Err;
    EXPECT_EQ("1\n", ReadAll(series));
    const TProcessResult sweep = RunBatch({"--apply", series, "--sweep", "steps=2:3:2"});
    EXPECT_EQ(2, sweep.Status);
    EXPECT_NE(std::string::npos, sweep.Err.find("--apply не сочетается с --sweep")) << sweep.Err;
}

TEST(BatchApplyTest, AFailedRunWritesNoEstimates) {
    const TScratchFolder folder;
    const std::string study = (folder.Path() / "g0.sfd").string(), series = (folder.Path() / "s.csv").string();
    const std::string estimates = (folder.Path() / "est.csv").string();
    // G = 0: the MAOF's correction terms are all 0 and its fit faults.
    std::ofstream(study) << "[System]\nObject=0.5 * X + V\nMeasure=X + W\nSteps=3\n[Structure]\nTau=0.5 * z\n"
                            "Theta=0.25 * P + 1\nH=s\nF=Q + 1\nG=0\n[Modeling]\nIterations=15\n";
    // Two rows fit into the study's three steps, so the series is accepted and the failure comes
    // from the synthesis.
    std::ofstream(series) << "1\n2\n";
    const TProcessResult r = RunBatch({study, "--apply", series, "--estimates", estimates});
    EXPECT_EQ(1, r.Status) << r.Err;
    EXPECT_NE(std::string::npos, r.Err.find("синтеза МАОФ")) << r.Err;
    // The estimates file must not exist even as an empty one, so it may not be created before the
    // run has succeeded.
    EXPECT_FALSE(std::filesystem::exists(estimates));
}

}  // namespace
