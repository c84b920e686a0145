// The results table as CSV: its headings, and numbers that read back to the
// run's own doubles under any locale.
#include "app/study/ResultsCsv.h"

#include <gtest/gtest.h>

#include "app/study/CsvText.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/ExactNumber.h"

namespace {

TEST(ResultsCsv, OneRowPerStepWithTheRunsOwnDoublesUnderACommaLocale) {
    TStudyInput study = InitialStudy();
    study.Steps = 5;
    study.Iterations = 200;
    TSSList constants;
    TModellingResults results;
    // The run ends before the comma locale is set, so the locale can affect only the writing and
    // reading of the table.
    ASSERT_FALSE(RunModelling(study, constants, results));

    const TCommaLocale comma;
    ASSERT_TRUE(comma.Active());
    const std::string csv = ResultsCsv(results);
    const std::vector<TCsvRecord> records = ReadCsvRecords(csv);
    // One heading record and one for each of the 5 steps; the assertion guards the indexing below.
    ASSERT_EQ(records.size(), 1u + 5u);
    EXPECT_EQ(records[0].Text,
              "k,M[x],D[x],M[e] AOF,D[e] AOF,I[e] AOF,M[e] MAOF,D[e] MAOF,I[e] MAOF,M[e] DUOF,D[e] DUOF,I[e] DUOF,"
              "M[e] FOS,D[e] FOS,I[e] FOS,M[e] MFOS,D[e] MFOS,I[e] MFOS\r\n");
    for (int k = 0; k < 5; ++k) {
        const std::vector<std::string>& row = records[1 + k].Fields;
        // Step, state mean and state variance come first, then three columns a filter: filter 2
        // takes fields 9, 10 and 11.
        ASSERT_EQ(row.size(), 3u + 3u * kFilterCount);
        EXPECT_EQ(row[0], std::to_string(k));
        // Compared with exact equality, so the text must carry enough digits to give the same
        // double back.
        EXPECT_EQ(ReadExactNumber(row[1]), results.FStateMean->GetElement(k));
        EXPECT_EQ(ReadExactNumber(row[2]), results.FStateVariance->GetElement(k));
        for (int f = 0; f < kFilterCount; ++f) {
            const double m = results.Filter(f).MeanError->GetElement(k),
                         d = results.Filter(f).ErrorVariance->GetElement(k);
            EXPECT_EQ(ReadExactNumber(row[3 + 3 * f]), m) << k << ' ' << f;
            EXPECT_EQ(ReadExactNumber(row[4 + 3 * f]), d) << k << ' ' << f;
            // The mean square error is the squared mean plus the variance: 0.5 and 0.25 give 0.5.
            // It must match to the last bit as well.
            EXPECT_EQ(ReadExactNumber(row[5 + 3 * f]), m * m + d) << k << ' ' << f;
        }
    }
    // Fields stay separated by commas, even under a locale whose decimal sign is a comma.
    EXPECT_EQ(csv.find(';'), std::string::npos);
}

}  // namespace
