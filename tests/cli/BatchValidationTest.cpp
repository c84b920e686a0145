// --validation [R2]: the sample's JSON object and table beside the run's, which stay as they are.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <unistd.h>

#include "tests/cli/BatchJson.h"
#include "tests/cli/BatchProcess.h"

namespace {

// Compares runs made with a validation sample against the same runs without one, by cutting the
// sample's part out of the output and requiring the rest to match exactly. The tests cover the
// JSON layout, the ways to ask for a sample, the printed tables, a floating-point fault that
// occurs only in the sample, and the bound computed for it. This constant is the filters' part of
// the JSON after Shape has masked the numbers; it has two places per array, so it fits runs of two
// steps only.
const std::string kFilters =
    "\"filters\": {"
    "\"AOF\": {\"mean_error\": [#, #], \"error_variance\": [#, #]}, "
    "\"MAOF\": {\"mean_error\": [#, #], \"error_variance\": [#, #]}, "
    "\"DUOF\": {\"mean_error\": [#, #], \"error_variance\": [#, #]}, "
    "\"FOS\": {\"mean_error\": [#, #], \"error_variance\": [#, #]}, "
    "\"MFOS\": {\"mean_error\": [#, #], \"error_variance\": [#, #]}}";

// Masks each number, so a comparison fixes keys, order, punctuation and array lengths but no
// values: "[0.5, -1.25e-03]" becomes "[#, #]". A nan or inf is not matched by the pattern and
// would stay visible as a difference.
std::string Shape(const std::string& json) {
    return std::regex_replace(json, std::regex(R"(-?[0-9]+(\.[0-9]+)?(e[-+][0-9]+)?)"), "#");
}

TEST(BatchValidationTest, JsonGetsTheSampleAndKeepsTheRunAsItWas) {
    const std::vector<std::string> run{"--steps", "2", "--iterations", "10", "--json", "-"};
    // The reference output: the same arguments without the sample.
    const TProcessResult plain = RunBatch(run);
    std::vector<std::string> withSample = run;
    withSample.insert(withSample.end(), {"--validation", "20"});
    const TProcessResult sampled = RunBatch(withSample);
    ASSERT_EQ(sampled.Status, 0) << sampled.Err;
    EXPECT_EQ(Shape(sampled.Out),
              "{\"steps\": #, \"iterations\": #, \"state_mean\": [#, #], \"state_variance\": [#, #], " + kFilters +
                  ", \"validation\": {\"iterations\": #, \"state_mean\": [#, #], "
                  "\"state_variance\": [#, #], " +
                  kFilters + "}, \"seed\": #}\n");
    // Shape has hidden the size, so it is looked up in the raw text. The comma after 20 keeps 200
    // from matching.
    EXPECT_NE(sampled.Out.find("\"validation\": {\"iterations\": 20, "), std::string::npos);
    // Cut out, the sample leaves the run's own output byte for byte.
    const std::size_t from = sampled.Out.find(", \"validation\""), to = sampled.Out.find(", \"seed\"");
    // The cut starts at the comma before "validation" and ends before the comma of "seed", so the
    // remaining text joins up without a stray separator.
    EXPECT_EQ(sampled.Out.substr(0, from) + sampled.Out.substr(to), plain.Out);
    // Without R2 the sample is as large as the run, and a study file after the option is no R2.
    TScratchFolder folder;
    const std::string study = (folder.Path() / "s.sfd").string();
    // [Modeling] comes last on purpose: the entries appended further down land in that section.
    // The 15 iterations are the size expected of a sample requested without a number.
    std::ofstream(study) << "[System]\nObject=0.5 * X + V\nMeasure=X + W\nSteps=3\n[Structure]\nTau=0.5 * z\n"
                            "Theta=0.25 * P + 1\nH=s\nF=Q + 1\nG=1\n[Modeling]\nIterations=15\n";
    // The path stands directly after the option, where a number could stand.
    const TProcessResult bare = RunBatch({"--validation", study, "--json", "-"});
    ASSERT_EQ(bare.Status, 0) << bare.Err;
    EXPECT_NE(bare.Out.find("\"validation\": {\"iterations\": 15, "), std::string::npos) << bare.Out;
    // Nor is a study whose name starts with a digit: only a whole number is R2.
    std::filesystem::copy_file(study, folder.Path() / "3s.sfd");
    // The relative name makes the argument itself begin with a digit, which an absolute path would
    // not; hence the change of folder. _exit ends the process at once, without exit handlers or
    // flushing of stdio buffers.
    const TProcessResult digitName = RunBatch({"--validation", "3s.sfd", "--json", "-"}, [&] {
        if (chdir(folder.Path().c_str()) != 0) _exit(126);
    });
    ASSERT_EQ(digitName.Status, 0) << digitName.Err;
    EXPECT_EQ(digitName.Out, bare.Out);
    // The study file may ask for it too.
    std::ofstream(study, std::ios::app) << "Validation=1\nValidationIterations=12\n";
    // No option this time. 12 differs from the 15 iterations, so the size can only come from the
    // file's own entry.
    EXPECT_NE(RunBatch({study, "--json", "-"}).Out.find("\"validation\": {\"iterations\": 12, "), std::string::npos);
}

TEST(BatchValidationTest, TableOfOneFilterIsFollowedByTheSamplesTable) {
    // The filter name is given in lower case, while the title expected below shows it in capitals.
    const TProcessResult batch =
        RunBatch({"--steps", "3", "--iterations", "10", "--validation", "25", "--filter", "mfos"});
    ASSERT_EQ(batch.Status, 0) << batch.Err;
    const std::string title = "Модифицированный фильтр опт. структуры (MFOS)\n";
    // The match begins at the line feed of the empty line between the tables, so that line belongs
    // to the second count below.
    const std::size_t sample = batch.Out.find("\nПроверочная выборка (R2 = 25)\n" + title);
    ASSERT_NE(sample, std::string::npos) << batch.Out;
    EXPECT_EQ(batch.Out.find(title), 0u);
    // Each table: its title, the heading and three steps.
    EXPECT_EQ(std::count(batch.Out.begin(), batch.Out.begin() + sample, '\n'), 5);
    // The empty line, the sample's heading, the title, the column heading and three steps make 7.
    EXPECT_EQ(std::count(batch.Out.begin() + sample, batch.Out.end(), '\n'), 7);
    EXPECT_NE(batch.Out.find("M[e]", sample), std::string::npos);
}

TEST(BatchValidationTest, FaultOfTheSampleKeepsTheRunsOutputsAndFails) {
    TScratchFolder folder;
    const std::string study = (folder.Path() / "s.sfd").string(), json = (folder.Path() / "r.json").string();
    // The term 0 * sqrt(V + 3) adds nothing while V is at least -3, but below that the root of a
    // negative number is an invalid operation. Ten realizations pass, as the plain run shows,
    // while the 30000 of the sample include V = -3.058..., where V + 3 is about -0.058.
    std::ofstream(study)
        << "[System]\nObject=0.5 * X + V + 0 * sqrt(V + 3)\nMeasure=X + W\nSteps=3\n"
           "[Structure]\nTau=0.5 * z\nTheta=0.25 * P + 1\nH=s\nF=Q + 1\nG=1\n[Modeling]\nIterations=10\n";
    const TProcessResult plain = RunBatch({study, "--json", "-"});
    ASSERT_EQ(plain.Status, 0) << plain.Err;
    const TProcessResult batch = RunBatch({study, "--validation", "30000", "--json", json});
    EXPECT_EQ(batch.Status, 1);
    // The sample's realization 210 draws V < -3 at step 1.
    const std::string message =
        "Ошибка в операциях с плавающей точкой на этапе моделирования выборки проверки\n"
        "Формула a(X, V), шаг 1, реализация 210, X = -0.25603009570134183, V = -3.0581656292184727\n"
        "Проверочная выборка не построена; результаты обучающей выборки сохранены.";
    EXPECT_EQ(batch.Err, message + "\n");
    const std::string written = ReadAll(json);
    // The same message inside JSON: its line feeds become the two characters \n, and formula, step
    // and realization are repeated as separate fields. The last two braces close the error and
    // validation objects.
    const std::string error =
        ", \"validation\": {\"error\": {\"stage\": \"моделирования выборки проверки\", "
        "\"message\": \"Ошибка в операциях с плавающей точкой на этапе моделирования "
        "выборки проверки\\nФормула a(X, V), шаг 1, реализация 210, X = -0.25603009570134183, V = "
        "-3.0581656292184727\\nПроверочная выборка не построена; результаты обучающей "
        "выборки сохранены.\", \"formula\": \"a(X, V)\", \"step\": 1, \"realization\": 210}}";
    const std::size_t at = written.find(error);
    ASSERT_NE(at, std::string::npos) << written;
    // The run's results reach the file complete although the command failed: without the error
    // object the text equals what the plain run printed.
    EXPECT_EQ(written.substr(0, at) + written.substr(at + error.size()), plain.Out);
}

TEST(BatchValidationTest, BoundOfTheSampleGoesIntoItsObjectAndItsTable) {
    const TProcessResult json =
        RunBatch({"--steps", "3", "--iterations", "40", "--optimal", "--validation", "30", "--json", "-"});
    ASSERT_EQ(json.Status, 0) << json.Err;
    // Later searches start here, so the run's own "optimal" object, which stands earlier, cannot
    // satisfy them.
    const std::size_t sample = json.Out.find("\"validation\": {");
    ASSERT_NE(sample, std::string::npos);
    EXPECT_NE(json.Out.find(", \"optimal\": {\"mean_error\": [", sample), std::string::npos) << json.Out;
    // Cutting the text at the sample's "optimal" key keeps the filters' arrays before it out of
    // the lookup; the bound has one value for each of the three steps.
    EXPECT_EQ(JsonArray(json.Out.substr(json.Out.find("\"optimal\"", sample)), "mean_error").size(), 3u);

    const TProcessResult table =
        RunBatch({"--steps", "3", "--iterations", "40", "--optimal", "--validation", "30", "--filter", "OPT"});
    ASSERT_EQ(table.Status, 0) << table.Err;
    const std::string title = "Оптимальный фильтр (граница) (OPT)\n";
    // The run's table opens the output; the same title must then appear again under the sample's
    // heading.
    EXPECT_EQ(table.Out.find(title), 0u);
    EXPECT_NE(table.Out.find("\nПроверочная выборка (R2 = 30)\n" + title), std::string::npos) << table.Out;
}

}  // namespace
