// tirlan-batch --csv: the same numbers as the JSON of the same run, and no
// file when there is nothing to write or it cannot be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "app/study/CsvText.h"
#include "tests/cli/BatchJson.h"
#include "tests/cli/BatchProcess.h"
#include "tests/support/ExactNumber.h"

namespace {

namespace fs = std::filesystem;

// Has the batch program write its results as CSV, reads the file back into records and compares
// the columns with the arrays of the JSON that the same run prints. Columns are picked by heading,
// and one helper checks a whole sample: it is called for the run and, with the suffix " val",
// again for the validation sample. Numbers are compared as doubles without tolerance. The last
// test covers the runs that must leave no file. These keys serve as JSON object names and as parts
// of the CSV headings.
const char* const kFilterKeys[] = {"AOF", "MAOF", "DUOF", "FOS", "MFOS"};

// A column of the CSV by its heading.
std::vector<double> Column(const std::vector<TCsvRecord>& records, const std::string& heading) {
    // The first record holds the headings, so the caller must pass at least one record.
    const std::vector<std::string>& headings = records.front().Fields;
    const auto at = std::find(headings.begin(), headings.end(), heading);
    // ADD_FAILURE does not leave the function: the loop below is then skipped and an empty column
    // is returned, which also fails the caller's comparison.
    if (at == headings.end()) ADD_FAILURE() << "no column " << heading;
    std::vector<double> values;
    // Row 0 is the headings. at() throws if a row is shorter than the heading row.
    for (std::size_t r = 1; r < records.size() && at != headings.end(); ++r)
        values.push_back(ReadExactNumber(records[r].Fields.at(at - headings.begin())));
    return values;
}

// The columns of one sample (the run's, or the validation sample's with " val")
// against that sample's JSON.
void ExpectSampleColumns(const std::vector<TCsvRecord>& records, const std::string& json,
                         const std::vector<std::string>& keys, const std::string& suffix) {
    // The vectors are compared with ==, so both texts must carry enough digits to read back as the
    // same doubles.
    EXPECT_EQ(Column(records, "M[x]" + suffix), JsonArray(json, "state_mean"));
    EXPECT_EQ(Column(records, "D[x]" + suffix), JsonArray(json, "state_variance"));
    for (const std::string& key : keys) {
        // The bound is called OPT in the CSV headings and "optimal" in the JSON.
        const std::string object = key == "OPT" ? "optimal" : key;
        const std::vector<double> m = JsonArray(json, "mean_error", object);
        const std::vector<double> d = JsonArray(json, "error_variance", object);
        std::vector<double> criterion;
        // The criterion is worked out from the JSON: a mean of 0.5 and a variance of 0.25 give
        // 0.5. As the comparison is exact, the program has to compute it with the same rounding.
        for (std::size_t k = 0; k < m.size(); ++k) criterion.push_back(m[k] * m[k] + d[k]);
        EXPECT_EQ(Column(records, "M[e] " + key + suffix), m);
        EXPECT_EQ(Column(records, "D[e] " + key + suffix), d);
        EXPECT_EQ(Column(records, "I[e] " + key + suffix), criterion);
    }
}

// With --optimal the bound's columns follow the five filters', from its JSON
// object; with --validation the validation sample's columns follow, from its.
TEST(CsvOptionTest, CsvAgreesWithTheJsonOfTheSameRunNumberForNumber) {
    const std::vector<std::string> five(std::begin(kFilterKeys), std::end(kFilterKeys));
    // Three columns for k, M[x] and D[x], and three for each filter. The bound counts as a sixth
    // filter, and a sample repeats all but k. The rows come to 18, 21, 35 and 41 columns.
    const struct {
        std::vector<std::string> Options;
        std::size_t Columns;
    } cases[] = {{{}, 3 + 3 * 5},
                 {{"--optimal"}, 3 + 3 * 6},
                 {{"--validation", "300"}, 3 + 3 * 5 + 2 + 3 * 5},
                 {{"--validation", "300", "--optimal"}, 3 + 3 * 6 + 2 + 3 * 6}};
    for (const auto& c : cases) {
        TScratchFolder folder;
        const fs::path csv = folder.Path() / "результаты.csv";
        std::vector<std::string> args{TIRLAN_EXAMPLES_DIR "/nonlinear-sine.sfd", "--iterations", "400"};
        args.insert(args.end(), c.Options.begin(), c.Options.end());
        std::vector<std::string> both = args;
        // A single run writes both outputs, so any difference comes from the writing and not from
        // the modeling.
        both.insert(both.end(), {"--csv", csv.string(), "--json", "-"});
        const TProcessResult batch = RunBatch(both);
        ASSERT_EQ(batch.Status, 0) << batch.Err;
        const std::string text = ReadAll(csv);
        const std::vector<TCsvRecord> records = ReadCsvRecords(text);
        const std::vector<double> mean = JsonArray(batch.Out, "state_mean");
        // One record of headings and one for each step; the stop also guards front() on the next
        // line.
        ASSERT_EQ(records.size(), 1 + mean.size());
        ASSERT_EQ(records.front().Fields.size(), c.Columns);

        std::vector<double> steps;
        for (std::size_t k = 0; k < mean.size(); ++k) steps.push_back(static_cast<double>(k));
        EXPECT_EQ(Column(records, "k"), steps);
        std::vector<std::string> keys = five;
        if (std::find(c.Options.begin(), c.Options.end(), "--optimal") != c.Options.end()) keys.push_back("OPT");
        ExpectSampleColumns(records, batch.Out, keys, "");
        // The check looks at the first option alone, so in the cases above --validation has to
        // stand first.
        if (!c.Options.empty() && c.Options.front() == "--validation") {
            const std::size_t validation = batch.Out.find("\"validation\": {");
            ASSERT_NE(validation, std::string::npos) << batch.Out;
            // The text is cut at the validation object, which puts the run's arrays of the same
            // names out of reach.
            ExpectSampleColumns(records, batch.Out.substr(validation), keys, " val");
        }

        // To standard output the same bytes, in place of the table.
        args.insert(args.end(), {"--csv", "-"});
        // This is a second run of the same study, so the equality also needs the results to be
        // repeatable.
        const TProcessResult out = RunBatch(args);
        ASSERT_EQ(out.Status, 0) << out.Err;
        EXPECT_EQ(out.Out, text);
    }
}

TEST(CsvOptionTest, NothingIsWrittenWithoutResultsOrWhereTheFileCannotBe) {
    TScratchFolder folder;
    const fs::path csv = folder.Path() / "r.csv";
    // F = 0 divides by zero in the AOF: the run's warning, no table.
    const fs::path study = folder.Path() / "zero.sfd";
    std::ofstream(study)
        << "[System]\nObject=0.5*X+V\nMeasure=X+W\nSteps=4\n[Structure]\nTau=z\nTheta=P\nH=s\nF=0\nG=1\n"
           "[Modeling]\nIterations=50\nFixing=1\n";
    const TProcessResult failed = RunBatch({study.string(), "--csv", csv.string()});
    EXPECT_EQ(failed.Status, 1);
    EXPECT_NE(failed.Err.find("Деление на ноль"), std::string::npos) << failed.Err;
    EXPECT_FALSE(fs::exists(csv));

    // No file can be created in /proc, not even by root. The run itself is valid, so the failure
    // comes from saving and ends with 2, not with the 1 of a failed run.
    const TProcessResult unwritable = RunBatch({"--steps", "2", "--iterations", "10", "--csv", "/proc/tirlan.csv"});
    EXPECT_EQ(unwritable.Status, 2);
    EXPECT_NE(unwritable.Err.find("«/proc/tirlan.csv»"), std::string::npos) << unwritable.Err;
    // Counts the entries of the folder, so a temporary file left by the failed run would show up
    // as well.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1) << "only the study";

    // The option has a value here, but an empty one, which cannot name a file.
    const TProcessResult empty = RunBatch({"--csv", ""});
    EXPECT_EQ(empty.Status, 2);
    EXPECT_NE(empty.Err.find("--csv"), std::string::npos) << empty.Err;
}

}  // namespace
