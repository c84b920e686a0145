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

// With --optimal the bound's columns follow the five filters', from its JSON object.
TEST(CsvOptionTest, CsvAgreesWithTheJsonOfTheSameRunNumberForNumber) {
    for (const bool optimal : {false, true}) {
        TScratchFolder folder;
        const fs::path csv = folder.Path() / "результаты.csv";
        std::vector<std::string> args{TIRLAN_EXAMPLES_DIR "/nonlinear-sine.sfd", "--iterations", "400"};
        if (optimal) args.push_back("--optimal");
        std::vector<std::string> both = args;
        both.insert(both.end(), {"--csv", csv.string(), "--json", "-"});
        const TProcessResult batch = RunBatch(both);
        ASSERT_EQ(batch.Status, 0) << batch.Err;
        const std::string text = ReadAll(csv);
        const std::vector<TCsvRecord> records = ReadCsvRecords(text);
        const std::vector<double> mean = JsonArray(batch.Out, "state_mean");
        ASSERT_EQ(records.size(), 1 + mean.size());
        ASSERT_EQ(records.front().Fields.size(), 3u + 3u * (optimal ? 6 : 5));

        std::vector<double> steps;
        for (std::size_t k = 0; k < mean.size(); ++k) steps.push_back(static_cast<double>(k));
        EXPECT_EQ(Column(records, "k"), steps);
        EXPECT_EQ(Column(records, "M[x]"), mean);
        EXPECT_EQ(Column(records, "D[x]"), JsonArray(batch.Out, "state_variance"));
        std::vector<std::string> keys(std::begin(kFilterKeys), std::end(kFilterKeys));
        if (optimal) keys.push_back("OPT");
        for (const std::string& key : keys) {
            const std::string object = key == "OPT" ? "optimal" : key;
            const std::vector<double> m = JsonArray(batch.Out, "mean_error", object);
            const std::vector<double> d = JsonArray(batch.Out, "error_variance", object);
            std::vector<double> criterion;
            for (std::size_t k = 0; k < m.size(); ++k) criterion.push_back(m[k] * m[k] + d[k]);
            EXPECT_EQ(Column(records, "M[e] " + key), m);
            EXPECT_EQ(Column(records, "D[e] " + key), d);
            EXPECT_EQ(Column(records, "I[e] " + key), criterion);
        }

        // To standard output the same bytes, in place of the table.
        args.insert(args.end(), {"--csv", "-"});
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

    const TProcessResult unwritable = RunBatch({"--steps", "2", "--iterations", "10", "--csv", "/proc/tirlan.csv"});
    EXPECT_EQ(unwritable.Status, 2);
    EXPECT_NE(unwritable.Err.find("«/proc/tirlan.csv»"), std::string::npos) << unwritable.Err;
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1) << "only the study";

    const TProcessResult empty = RunBatch({"--csv", ""});
    EXPECT_EQ(empty.Status, 2);
    EXPECT_NE(empty.Err.find("--csv"), std::string::npos) << empty.Err;
}

}  // namespace
