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

const char* const kFilterKeys[] = {"AOF", "MAOF", "DUOF", "FOS", "MFOS"};

// A column of the CSV by its heading.
std::vector<double> Column(const std::vector<TCsvRecord>& records, const std::string& heading) {
    const std::vector<std::string>& headings = records.front().Fields;
    const auto at = std::find(headings.begin(), headings.end(), heading);
    if (at == headings.end()) ADD_FAILURE() << "no column " << heading;
    std::vector<double> values;
    for (std::size_t r = 1; r < records.size() && at != headings.end(); ++r)
        values.push_back(ReadExactNumber(records[r].Fields.at(at - headings.begin())));
    return values;
}

TEST(CsvOptionTest, CsvAgreesWithTheJsonOfTheSameRunNumberForNumber) {
    TScratchFolder folder;
    const fs::path csv = folder.Path() / "результаты.csv";
    const TProcessResult batch = RunBatch(
        {TIRLAN_EXAMPLES_DIR "/nonlinear-sine.sfd", "--iterations", "400", "--csv", csv.string(), "--json", "-"});
    ASSERT_EQ(batch.Status, 0) << batch.Err;
    const std::string text = ReadAll(csv);
    const std::vector<TCsvRecord> records = ReadCsvRecords(text);
    const std::vector<double> mean = JsonArray(batch.Out, "state_mean");
    ASSERT_EQ(records.size(), 1 + mean.size());

    std::vector<double> steps;
    for (std::size_t k = 0; k < mean.size(); ++k) steps.push_back(static_cast<double>(k));
    EXPECT_EQ(Column(records, "k"), steps);
    EXPECT_EQ(Column(records, "M[x]"), mean);
    EXPECT_EQ(Column(records, "D[x]"), JsonArray(batch.Out, "state_variance"));
    for (const char* key : kFilterKeys) {
        const std::vector<double> m = JsonArray(batch.Out, "mean_error", key);
        const std::vector<double> d = JsonArray(batch.Out, "error_variance", key);
        std::vector<double> criterion;
        for (std::size_t k = 0; k < m.size(); ++k) criterion.push_back(m[k] * m[k] + d[k]);
        EXPECT_EQ(Column(records, std::string("M[e] ") + key), m);
        EXPECT_EQ(Column(records, std::string("D[e] ") + key), d);
        EXPECT_EQ(Column(records, std::string("I[e] ") + key), criterion);
    }

    // To standard output the same bytes, in place of the table.
    const TProcessResult out =
        RunBatch({TIRLAN_EXAMPLES_DIR "/nonlinear-sine.sfd", "--iterations", "400", "--csv", "-"});
    ASSERT_EQ(out.Status, 0) << out.Err;
    EXPECT_EQ(out.Out, text);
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

    const TProcessResult unwritable = RunBatch({"--steps", "2", "--iterations", "10", "--csv", "/proc/tirlan.csv"});
    EXPECT_EQ(unwritable.Status, 2);
    EXPECT_NE(unwritable.Err.find("«/proc/tirlan.csv»"), std::string::npos) << unwritable.Err;
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1) << "only the study";

    const TProcessResult empty = RunBatch({"--csv", ""});
    EXPECT_EQ(empty.Status, 2);
    EXPECT_NE(empty.Err.find("--csv"), std::string::npos) << empty.Err;
}

}  // namespace
