// tirlan-batch --references: the reference filters' JSON object, their CSV
// columns and the table of --filter PF; without the option nothing of the
// output changes.

#include <gtest/gtest.h>

#include "app/study/ModellingRun.h"
#include "app/study/ReferenceRun.h"
#include "app/study/StudyFile.h"
#include "tests/cli/BatchJson.h"
#include "tests/cli/BatchProcess.h"
#include "tests/cli/SineMeasurementStudy.h"
#include "tests/support/ScratchFolder.h"

namespace {

// The JSON without the filters' own variance and ANEES.
std::string WithoutOwnVariance(std::string json) {
    // Each pass erases from the comma before own_variance up to, but not including, the next
    // closing brace, which takes the ANEES along. For example, {"error_variance": [1],
    // "own_variance": [2], "anees": [3]} becomes {"error_variance": [1]}. This needs the two
    // members to be the last of their object and to hold no braces themselves.
    for (std::size_t at; (at = json.find(", \"own_variance\": ")) != std::string::npos;)
        json.erase(at, json.find('}', at) - at);
    return json;
}

TEST(BatchReferences, JsonGetsTheReferencesAndNothingElseChanges) {
    const std::vector<std::string> run{"--steps", "6", "--iterations", "300", "--json", "-"};
    std::vector<std::string> asked = run;
    asked.insert(asked.end(), {"--references", "--particles", "200"});
    const TProcessResult without = RunBatch(run);
    const TProcessResult with = RunBatch(asked);
    ASSERT_EQ(without.Status, 0) << without.Err;
    ASSERT_EQ(with.Status, 0) << with.Err;
    EXPECT_EQ(without.Out.find("references"), std::string::npos);
    // The search text also fixes EKF as the first of the references, and its leading comma belongs
    // to the part that is cut out.
    const std::size_t at = with.Out.find(", \"references\": {\"EKF\": {\"mean_error\": [");
    ASSERT_NE(at, std::string::npos) << with.Out;
    const std::size_t seed = with.Out.rfind(", \"seed\": ");
    ASSERT_NE(seed, std::string::npos);
    // The text outside the references object is also stripped of own variances, so those members
    // on the five filters do not count as a difference. Everything else must match byte for byte.
    EXPECT_EQ(WithoutOwnVariance(with.Out.substr(0, at) + with.Out.substr(seed)), without.Out);

    // The same numbers as the particle filter computed in this process.
    TStudyInput study = InitialStudy();
    // The counts must equal the options given above: a different number of particles or
    // realizations would give other numbers.
    study.Steps = 6;
    study.Iterations = 300;
    study.References = true;
    study.Particles = 200;
    TSSList constants;
    TModellingResults results;
    ASSERT_FALSE(RunModelling(study, constants, results));
    // The particle filter is the last of the reference filters, hence the index one below the
    // count.
    const TReferenceResult& pf = results.References->Filters[kReferenceCount - 1];
    const TVector& variance = *pf.Result.ErrorVariance;
    // Naming PF as the place to start skips the error_variance arrays of the filters before it.
    // The comparison is exact, so the printed digits must restore the same doubles.
    EXPECT_EQ(JsonArray(with.Out, "error_variance", "PF"),
              std::vector<double>(variance.Data(), variance.Data() + variance.Rows()));
    EXPECT_EQ(JsonArray(with.Out, "own_variance", "PF"), pf.Consistency.OwnVariance);
    EXPECT_EQ(JsonArray(with.Out, "anees", "PF"), pf.Consistency.Anees);
}

// --consistency adds the five filters' own variance and ANEES, null for
// those without, and the bound's when it runs; removed, the output is that of
// the run without it.
TEST(BatchReferences, ConsistencyAddsOwnVarianceAndNothingElse) {
    for (const bool optimal : {false, true}) {
        SCOPED_TRACE(optimal);
        std::vector<std::string> run{"--steps", "5", "--iterations", "300", "--json", "-"};
        // The bound is requested before the first run, so both runs have it and differ only in the
        // consistency option.
        if (optimal) run.push_back("--optimal");
        const TProcessResult without = RunBatch(run);
        run.push_back("--consistency");
        const TProcessResult with = RunBatch(run);
        ASSERT_EQ(with.Status, 0) << with.Err;
        EXPECT_EQ(WithoutOwnVariance(with.Out), without.Out);
        EXPECT_NE(with.Out.find("\"DUOF\": {\"mean_error\": ["), std::string::npos);
        // The DUOF has no variance of its own, so both members are null. The FOS key that follows
        // ties the match to the DUOF, the object directly before it.
        EXPECT_NE(with.Out.find(", \"own_variance\": null, \"anees\": null}, \"FOS\""), std::string::npos) << with.Out;
        // One value for each of the 5 steps.
        EXPECT_EQ(JsonArray(with.Out, "own_variance", "AOF").size(), 5u);
        // The bound gets its ANEES when it runs, but asking for consistency alone must not turn
        // the bound on.
        if (optimal)
            EXPECT_EQ(JsonArray(with.Out, "anees", "optimal").size(), 5u) << with.Out;
        else
            EXPECT_EQ(with.Out.find("\"optimal\""), std::string::npos);
    }
}

// The validation sample gets them too: the five's own variance (the FOS and
// MFOS among them), and the reference filters inside "validation".
TEST(BatchReferences, ValidationGetsThemToo) {
    std::vector<std::string> run{"--steps", "5", "--iterations", "300", "--validation", "--json", "-"};
    const TProcessResult without = RunBatch(run);
    run.push_back("--consistency");
    const TProcessResult with = RunBatch(run);
    ASSERT_EQ(with.Status, 0) << with.Err;
    EXPECT_EQ(WithoutOwnVariance(with.Out), without.Out);
    // The same filter keys occur earlier, in the results of the main sample. Cutting the text here
    // makes the array lookup read the validation sample's values.
    const std::size_t validation = with.Out.find("\"validation\": {");
    ASSERT_NE(validation, std::string::npos);
    EXPECT_EQ(JsonArray(with.Out.substr(validation), "anees", "FOS").size(), 5u) << with.Out;

    // The argument list still holds the consistency and validation options, so the references are
    // added to both.
    run.insert(run.end(), {"--references", "--particles", "100"});
    const TProcessResult references = RunBatch(run);
    ASSERT_EQ(references.Status, 0) << references.Err;
    const std::size_t inside = references.Out.find("\"validation\": {");
    ASSERT_NE(inside, std::string::npos);
    EXPECT_EQ(JsonArray(references.Out.substr(inside), "anees", "PF").size(), 5u) << references.Out;
}

TEST(BatchReferences, CsvGetsTheirColumnsAfterTheFive) {
    const TProcessResult csv =
        RunBatch({"--steps", "3", "--iterations", "200", "--references", "--particles", "100", "--csv", "-"});
    ASSERT_EQ(csv.Status, 0) << csv.Err;
    // The expected text starts with the last column of the MFOS, which proves that the reference
    // columns come straight after the five filters, in the order EKF, UKF, GHF, PF.
    const std::string tail =
        "I[e] MFOS,M[e] EKF,D[e] EKF,I[e] EKF,M[e] UKF,D[e] UKF,I[e] UKF,M[e] GHF,D[e] GHF,I[e] GHF,M[e] PF,D[e] "
        "PF,I[e] "
        "PF\r\n";
    // The end of the matched text must be the end of the first line, so no further column follows
    // the PF in the header.
    EXPECT_EQ(csv.Out.find(tail) + tail.size(), csv.Out.find("\r\n") + 2) << csv.Out;
}

TEST(BatchReferences, UnavailableIsItsMessageAndTheRunSucceeds) {
    TScratchFolder scratch;
    const auto file = SaveSineMeasurementStudy(scratch.Path());
    // One study whose measurement rules the particle filter out is enough: the message takes the
    // place of its numbers and the exit status stays 0.
    const TProcessResult json = RunBatch({file.string(), "--references", "--json", "-"});
    ASSERT_EQ(json.Status, 0) << json.Err;
    EXPECT_NE(json.Out.find(", \"PF\": {\"unavailable\": \"Фильтр частиц недоступен: b(X, W) не аффинна по W при X = "),
              std::string::npos)
        << json.Out;
    const TProcessResult table = RunBatch({file.string(), "--references", "--filter", "PF"});
    ASSERT_EQ(table.Status, 0);
    EXPECT_EQ(table.Out.rfind("Фильтр частиц (PF)\nФильтр частиц недоступен: b(X, W)", 0), 0u) << table.Out;
}

TEST(BatchReferences, FilterPfPrintsItsOwnVarianceAndTheBand) {
    const TProcessResult run =
        RunBatch({"--steps", "4", "--iterations", "200", "--references", "--particles", "100", "--filter", "pf"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    // Only the title and the first column name are matched here, so the check does not depend on
    // the padding between columns.
    EXPECT_EQ(run.Out.rfind("Фильтр частиц (PF)\nk ", 0), 0u) << run.Out;
    EXPECT_NE(run.Out.find("I[e]  "), std::string::npos);
    EXPECT_NE(run.Out.find("  P  "), std::string::npos);
    EXPECT_NE(run.Out.find("ANEES\n"), std::string::npos);
    // For a scalar state the normalized squared error of a consistent filter has mean 1 and
    // variance 2. Averaged over 200 realizations its standard deviation is sqrt(2 / 200) = 0.1,
    // and the 95% band is 1.96 * 0.1 = 0.196. Changing the number of iterations above changes this
    // number.
    EXPECT_NE(run.Out.find("\nANEES согласованного фильтра: 1 ± 0.196000000000000\n"), std::string::npos) << run.Out;
}

TEST(BatchReferences, BadUsageIsRefused) {
    // 99 and 100001 lie just outside the accepted range of 100 to 100000, so both of its ends are
    // tested.
    struct TCase {
        std::vector<std::string> Arguments;
        const char* Message;
    } cases[] = {
        {{"--filter", "PF"}, "tirlan-batch: таблица --filter PF есть только вместе с --references\n"},
        {{"--references", "--particles", "99"},
         "tirlan-batch: Целочисленное поле [Число частиц]\nдолжно принадлежать множеству [100,100000].\n"},
        {{"--references", "--particles", "100001"},
         "tirlan-batch: Целочисленное поле [Число частиц]\nдолжно принадлежать множеству [100,100000].\n"},
    };
    for (const TCase& c : cases) {
        const TProcessResult run = RunBatch(c.Arguments);
        EXPECT_EQ(run.Status, 2);
        // Only the beginning is compared, cut to the length of the expected message, so text that
        // follows it does not matter.
        EXPECT_EQ(run.Err.substr(0, std::string(c.Message).size()), c.Message);
        EXPECT_EQ(run.Out, "");
    }
}

}  // namespace
