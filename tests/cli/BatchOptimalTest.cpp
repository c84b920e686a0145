// tirlan-batch --optimal: the bound's JSON object and its table; without the
// option nothing of the output changes.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/study/ModellingRun.h"
#include "app/study/StudyFile.h"
#include "tests/cli/BatchJson.h"
#include "tests/cli/BatchProcess.h"
#include "tests/cli/SineMeasurementStudy.h"
#include "tests/support/ScratchFolder.h"

namespace {

TEST(BatchOptimal, JsonGetsTheBoundAndNothingElseChanges) {
    // Both runs use the same counts and leave the seeding at its default, so their shared part can
    // be compared as text. A run that drew different random numbers would fail here even with
    // correct JSON.
    const TProcessResult without = RunBatch({"--steps", "6", "--iterations", "300", "--json", "-"});
    const TProcessResult with = RunBatch({"--steps", "6", "--iterations", "300", "--optimal", "--json", "-"});
    ASSERT_EQ(without.Status, 0) << without.Err;
    ASSERT_EQ(with.Status, 0) << with.Err;
    EXPECT_EQ(without.Out.find("optimal"), std::string::npos);
    // The search text includes the leading comma. A cut at this position therefore leaves the
    // member before it complete, and the seed's own comma follows directly.
    const std::size_t at = with.Out.find(", \"optimal\": {\"mean_error\": [");
    ASSERT_NE(at, std::string::npos) << with.Out;
    // Removing the object gives back the output without the option, byte for byte (the run's seed ends both).
    const std::size_t seed = with.Out.rfind(", \"seed\": ");
    ASSERT_NE(seed, std::string::npos);
    EXPECT_EQ(with.Out.substr(0, at) + with.Out.substr(seed), without.Out);
    // The character before the seed's comma must be the bound's closing brace, so the cut above
    // took out one whole object and the seed comes straight after it.
    EXPECT_EQ(with.Out.substr(seed - 1, 1), "}");
    // The search starts at the bound's object because the five filters carry an error_variance key
    // earlier in the text.
    for (const char* key : {"\"error_variance\": [", "\"grid\": {\"lo\": ", ", \"hi\": ", ", \"points\": ",
                            "}, \"refinement\": ", ", \"end_mass\": "})
        EXPECT_NE(with.Out.find(key, at), std::string::npos) << key;

    // The same numbers as the bound computed in this process.
    TStudyInput study = InitialStudy();
    // These three settings must mirror the options of the run above, or the two sets of numbers
    // differ for reasons unrelated to the output.
    study.Steps = 6;
    study.Iterations = 300;
    study.Optimal = true;
    TSSList constants;
    TModellingResults results;
    ASSERT_FALSE(RunModelling(study, constants, results));
    const TVector& variance = *results.Optimal->Result.ErrorVariance;
    // The doubles are compared exactly, so the JSON must write enough digits to read back as the
    // same value.
    EXPECT_EQ(JsonArray(with.Out, "error_variance", "optimal"),
              std::vector<double>(variance.Data(), variance.Data() + variance.Rows()));
}

TEST(BatchOptimal, UnavailableBoundIsItsMessageAndTheRunSucceeds) {
    TScratchFolder scratch;
    const auto file = SaveSineMeasurementStudy(scratch.Path());
    const TProcessResult sine = RunBatch({file.string(), "--optimal", "--json", "-"});
    ASSERT_EQ(sine.Status, 0) << sine.Err;
    // The expected text stops before the value of X, so the test does not fix the point at which
    // the check failed.
    EXPECT_NE(sine.Out.find(", \"optimal\": {\"unavailable\": \"Оптимальный фильтр недоступен: b(X, W) не аффинна по W "
                            "при X = "),
              std::string::npos)
        << sine.Out;
    const TProcessResult table = RunBatch({file.string(), "--optimal", "--filter", "OPT"});
    ASSERT_EQ(table.Status, 0);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // the title, then the message in place of the table.
    EXPECT_EQ(table.Out.rfind("Оптимальный фильтр (граница) (OPT)\nОптимальный фильтр недоступен: b(X, W)", 0), 0u)
        << table.Out;
}

TEST(BatchOptimal, FilterOptPrintsTheBoundWithTheRatios) {
    // The filter name is given in lower case here and in upper case in the other tests; both
    // select the same table.
    const TProcessResult run = RunBatch({"--steps", "4", "--iterations", "200", "--optimal", "--filter", "opt"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out.rfind("Оптимальный фильтр (граница) (OPT)\n", 0), 0u) << run.Out;
    std::istringstream lines(run.Out);
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        // Splitting on white space makes the checks independent of column widths. Row 0 is the
        // title, row 1 the column names, and the steps follow.
        rows.emplace_back();
        for (std::string word; in >> word;) rows.back().push_back(word);
    }
    ASSERT_EQ(rows.size(), 2u + 4u);
    EXPECT_EQ(rows[1], (std::vector<std::string>{"k", "M[x]", "D[x]", "M[e]", "D[e]", "I[e]", "AOF/OPT", "MAOF/OPT",
                                                 "DUOF/OPT", "FOS/OPT", "MFOS/OPT"}));
    // One step number, two state columns, three error columns and five ratios make 11 words in
    // each row.
    for (std::size_t r = 2; r < rows.size(); ++r) EXPECT_EQ(rows[r].size(), 11u);

    // Without the bound there is no such table, so the request is refused as bad usage with status
    // 2 and an empty standard output.
    const TProcessResult alone = RunBatch({"--filter", "OPT"});
    EXPECT_EQ(alone.Status, 2);
    EXPECT_EQ(alone.Out, "");
    EXPECT_EQ(alone.Err, "tirlan-batch: таблица --filter OPT есть только вместе с --optimal\n");
}

TEST(BatchOptimal, StudySavedWithTheBoundOnRunsWithIt) {
    TScratchFolder folder;
    const std::string study = (folder.Path() / "s.sfd").string();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the program reads it.
    std::ofstream(study) << "[System]\nObject=0.9 * X + 0.5 * V\nMeasure=X + 0.5 * W\nSteps=4\n"
                            "[Structure]\nTau=0.9 * z\nTheta=0.81 * P + 0.25\nH=s\nF=Q + 0.25\nG=1\n"
                            "[Modeling]\nIterations=50\nOptimal=1\n";
    const TProcessResult fromFile = RunBatch({study, "--json", "-"});
    const TProcessResult fromOption = RunBatch({study, "--optimal", "--json", "-"});
    ASSERT_EQ(fromFile.Status, 0) << fromFile.Err;
    EXPECT_NE(fromFile.Out.find(", \"optimal\": {\"mean_error\": ["), std::string::npos) << fromFile.Out;
    // Giving the option on top of the study's own Optimal=1 must change nothing.
    EXPECT_EQ(fromFile.Out, fromOption.Out);
    // The table is accepted without the option on the command line, because the study itself turns
    // the bound on.
    const TProcessResult table = RunBatch({study, "--filter", "OPT"});
    EXPECT_EQ(table.Status, 0) << table.Err;
}

}  // namespace
