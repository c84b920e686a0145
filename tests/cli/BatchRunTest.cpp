// tirlan-batch runs a study: the same numbers as the run inside the window,
// the table, the JSON and the failures.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/study/ModellingRun.h"
#include "app/study/StudyFile.h"
#include "core/NumberText.h"
#include "platform/Cp1251.h"
#include "tests/cli/BatchJson.h"
#include "tests/cli/BatchProcess.h"

namespace {

namespace fs = std::filesystem;

// The order must match the index taken by the results' Filter(i), since the tests pair the two by
// position.
const char* const kFilterKeys[] = {"AOF", "MAOF", "DUOF", "FOS", "MFOS"};

// The object formula uses the constant Alpha, which the study does not define itself. It has to be
// stored through SaveWithConstant, or the name has no value when the file is run.
TStudyInput SmallStudy() {
    TStudyInput study = InitialStudy();
    study.Formulas[fiObject] = "Alpha * X * X + 0.8 * V";
    study.Steps = 6;
    study.Iterations = 300;
    return study;
}

void SaveWithConstant(const fs::path& file, const TStudyInput& study) {
    TSSList constants;
    constants.Add(new TScalar("Alpha", 0.15));
    SaveStudy(file, study, constants);
}

// Copies Rows() consecutive values, which gives the whole content of a single-column vector.
std::vector<double> Values(const TVector& v) { return std::vector<double>(v.Data(), v.Data() + v.Rows()); }

// A final line break adds no empty line: "a\nb\n" gives two lines. The line counts in the tests
// rely on this.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Splits on runs of white space, so column widths do not matter. A heading such as "I[e] AOF"
// becomes two words.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The same study run here, in this process, as the window would run it.
struct TInsideRun {
    TStudyInput Study;
    TSSList Constants;
    TModellingResults Results;
    // A null file stands for the initial study, which is what the program runs when no file is
    // named.
    explicit TInsideRun(const fs::path* file) {
        Study = InitialStudy();
        if (file) {
            LoadStudy(*file, Study, Constants);
            // The counts are limited after loading, because the file may hold values outside the
            // range and the program limits them too. Without this step the two runs could differ
            // in size.
            KeepCountsInRange(Study, kNormalLimits);
        }
        // A returned value describes a failure, so an empty one means that the results are filled
        // in.
        EXPECT_FALSE(RunModelling(Study, Constants, Results).has_value());
    }
};

TEST(BatchRunTest, JsonHoldsExactlyTheNumbersOfTheRunInside) {
    TScratchFolder folder;
    // The file names contain Cyrillic letters, and this one a space, so the run also shows that
    // such paths reach the program and its output intact.
    const fs::path file = folder.Path() / "малая система.sfd";
    SaveWithConstant(file, SmallStudy());
    // Two passes: the first with the saved study, the second with a null pointer and no file
    // argument.
    for (const fs::path* study : {&file, static_cast<const fs::path*>(nullptr)}) {
        const fs::path json = folder.Path() / "результат.json";
        std::vector<std::string> args{"--json", json.string()};
        if (study) args.insert(args.begin(), study->string());
        const TProcessResult batch = RunBatch(args);
        ASSERT_EQ(batch.Status, 0) << batch.Err;
        const std::string text = ReadAll(json);

        TInsideRun inside(study);
        // The counts are taken from the study as it was run inside, after limiting, and not from
        // literals, so the check holds for both passes.
        EXPECT_EQ(text.rfind("{\"steps\": " + std::to_string(inside.Study.Steps) +
                                 ", \"iterations\": " + std::to_string(inside.Study.Iterations) + ", \"state_mean\": [",
                             0),
                  0u)
            << text.substr(0, 80);
        EXPECT_EQ(JsonArray(text, "state_mean"), Values(*inside.Results.FStateMean));
        EXPECT_EQ(JsonArray(text, "state_variance"), Values(*inside.Results.FStateVariance));
        for (int i = 0; i < kFilterCount; ++i) {
            // The filter's key is passed as the place to start, because every filter has a
            // mean_error array and a plain search would find the first one each time.
            EXPECT_EQ(JsonArray(text, "mean_error", kFilterKeys[i]), Values(*inside.Results.Filter(i).MeanError));
            EXPECT_EQ(JsonArray(text, "error_variance", kFilterKeys[i]),
                      Values(*inside.Results.Filter(i).ErrorVariance));
        }
        // A fixed run says that it started at 0.
        EXPECT_EQ(text.substr(text.size() - 16), "]}}, \"seed\": 0}\n");
    }
}

TEST(BatchRunTest, TablesShowTheWindowsNumbers) {
    TScratchFolder folder;
    const fs::path file = folder.Path() / "s.sfd";
    SaveWithConstant(file, SmallStudy());
    TInsideRun inside(&file);
    const TModellingResults& r = inside.Results;

    const TProcessResult all = RunBatch({file.string()});
    ASSERT_EQ(all.Status, 0) << all.Err;
    std::vector<std::string> lines = Lines(all.Out);
    // A title, a line of column names and one line for each of the 6 steps.
    ASSERT_EQ(lines.size(), 2u + 6u);
    EXPECT_EQ(lines[0], "Критерии эффективности I[e]");
    EXPECT_EQ(Words(lines[1]), (std::vector<std::string>{"k", "M[x]", "D[x]", "I[e]", "AOF", "I[e]", "MAOF", "I[e]",
                                                         "DUOF", "I[e]", "FOS", "I[e]", "MFOS"}));
    std::vector<std::string> row{"5", RealToText(r.FStateMean->GetElement(5)),
                                 RealToText(r.FStateVariance->GetElement(5))};
    for (int i = 0; i < kFilterCount; ++i) {
        const double m = r.Filter(i).MeanError->GetElement(5);
        // The criterion I[e] is the mean square error, the squared mean plus the variance: a mean
        // of 0.5 and a variance of 0.25 give 0.25 + 0.25 = 0.5.
        row.push_back(RealToText(m * m + r.Filter(i).ErrorVariance->GetElement(5)));
    }
    EXPECT_EQ(Words(lines[7]), row);

    const TProcessResult one = RunBatch({file.string(), "--filter", "duof"});
    ASSERT_EQ(one.Status, 0) << one.Err;
    lines = Lines(one.Out);
    ASSERT_EQ(lines.size(), 2u + 6u);
    EXPECT_EQ(lines[0], "Двухшаговый условно оптимальный фильтр (DUOF)");
    EXPECT_EQ(Words(lines[1]), (std::vector<std::string>{"k", "M[x]", "D[x]", "M[e]", "D[e]", "I[e]"}));
    const FilterResult& duof = r.FResultDUOF;
    const double m = duof.MeanError->GetElement(0), d = duof.ErrorVariance->GetElement(0);
    // The first step is checked here and the last one in the table above. Going through RealToText
    // compares the printed form, not the binary value.
    EXPECT_EQ(Words(lines[2]), (std::vector<std::string>{"0", RealToText(r.FStateMean->GetElement(0)),
                                                         RealToText(r.FStateVariance->GetElement(0)), RealToText(m),
                                                         RealToText(d), RealToText(m * m + d)}));
}

// The JSON's whole shape, every number replaced by "#": keys, their order,
// the separators and the filters' names; each number has at most 17
// significant digits.
TEST(BatchRunTest, JsonHasExactlyTheAgreedShape) {
    // Two steps give each array exactly two numbers, which keeps the expected text short.
    const TProcessResult batch = RunBatch({"--steps", "2", "--iterations", "10", "--json", "-"});
    ASSERT_EQ(batch.Status, 0) << batch.Err;
    // Matches an optional minus, digits, an optional fraction and an optional signed exponent, so
    // -1.5e-07 becomes a single #. The keys contain no digits and stay as they are, while a NaN or
    // an infinity would remain in the text and fail the comparison.
    const std::regex number(R"(-?[0-9]+(\.[0-9]+)?(e[-+][0-9]+)?)");
    EXPECT_EQ(std::regex_replace(batch.Out, number, "#"),
              "{\"steps\": #, \"iterations\": #, \"state_mean\": [#, #], \"state_variance\": [#, #], \"filters\": {"
              "\"AOF\": {\"mean_error\": [#, #], \"error_variance\": [#, #]}, "
              "\"MAOF\": {\"mean_error\": [#, #], \"error_variance\": [#, #]}, "
              "\"DUOF\": {\"mean_error\": [#, #], \"error_variance\": [#, #]}, "
              "\"FOS\": {\"mean_error\": [#, #], \"error_variance\": [#, #]}, "
              "\"MFOS\": {\"mean_error\": [#, #], \"error_variance\": [#, #]}}, \"seed\": #}\n");
    for (std::sregex_iterator it(batch.Out.begin(), batch.Out.end(), number), end; it != end; ++it) {
        // The exponent is dropped first, since its digits are not significant ones.
        std::string digits = it->str(0).substr(0, it->str(0).find('e'));
        digits.erase(std::remove_if(digits.begin(), digits.end(), [](char c) { return c < '0' || c > '9'; }),
                     digits.end());
        // Leading zeros are not significant either: 0.00125 is now 000125 and becomes 125, three
        // digits. For a zero no other digit is found, and the limit to the size empties the whole
        // string.
        digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
        // 17 significant digits are enough to restore any double exactly, so more would only be
        // noise.
        EXPECT_LE(digits.size(), 17u) << it->str(0);
    }
}

TEST(BatchRunTest, JsonToStandardOutputReplacesTheTable) {
    const TProcessResult batch = RunBatch({"--steps", "3", "--iterations", "10", "--json", "-"});
    ASSERT_EQ(batch.Status, 0) << batch.Err;
    EXPECT_EQ(batch.Out.rfind("{\"steps\": 3, \"iterations\": 10, ", 0), 0u) << batch.Out;
    // The whole JSON is one line, so a table printed along with it would raise the count.
    EXPECT_EQ(Lines(batch.Out).size(), 1u);
}

TEST(BatchRunTest, FailedRunGivesTheWindowsWarningAndTheErrorShape) {
    TScratchFolder folder;
    const fs::path file = folder.Path() / "f0.sfd", json = folder.Path() / "r.json";
    TStudyInput study = SmallStudy();
    // With F equal to 0 the synthesis of the first filter divides by zero, which makes the run
    // fail at a known step and realization.
    study.Formulas[fiF] = "0";
    SaveWithConstant(file, study);
    const TProcessResult batch = RunBatch({file.string(), "--json", json.string()});
    // Status 1 means that the run itself failed; bad usage and failed outputs give 2.
    EXPECT_EQ(batch.Status, 1);
    EXPECT_EQ(batch.Out, "");
    EXPECT_EQ(batch.Err, "Деление на ноль на этапе синтеза АОФ\nФильтр АОФ, шаг 0, реализация 1\n");
    // The JSON file is written for a failed run as well, with an error object in place of the
    // results. The line break in the message appears there as a backslash and an n, while the
    // standard error above has a real one.
    EXPECT_EQ(ReadAll(json),
              "{\"steps\": 6, \"iterations\": 300, \"error\": {\"stage\": \"синтеза АОФ\", "
              "\"message\": \"Деление на ноль на этапе синтеза АОФ\\nФильтр АОФ, шаг 0, реализация 1\", "
              "\"filter\": \"AOF\", \"step\": 0, \"realization\": 1}, \"seed\": 0}\n");

    // An output that cannot be written after a failed run does not hide its warning.
    const fs::path unwritable = folder.Path() / "нет папки" / "r.json";
    // The folder in this path does not exist, so the output fails after the run has already
    // failed. Status 2 then takes precedence over 1.
    const TProcessResult both = RunBatch({file.string(), "--json", unwritable.string()});
    EXPECT_EQ(both.Status, 2);
    // Tests the beginning of the text: the run's warning comes first, and the program's own
    // message about the file follows on a new line.
    EXPECT_EQ(
        both.Err.rfind("Деление на ноль на этапе синтеза АОФ\nФильтр АОФ, шаг 0, реализация 1\ntirlan-batch: ", 0), 0u)
        << both.Err;

    // A syntax error's warning has a line break, which JSON escapes.
    study.Formulas[fiF] = "Q +";
    SaveWithConstant(file, study);
    const TProcessResult syntax = RunBatch({file.string(), "--json", "-"});
    EXPECT_EQ(syntax.Status, 1);
    EXPECT_NE(syntax.Out.find("на этапе компилирования F(s, Q)\\nQ +"), std::string::npos) << syntax.Out;
}

TEST(BatchRunTest, StudyCountsAreKeptInRangeAndOverridesApply) {
    TScratchFolder folder;
    const fs::path file = folder.Path() / "s.sfd";
    TStudyInput study = SmallStudy();
    // 500 steps are above the upper limit and 5 iterations below the lower one, so the run is
    // expected with 100 and 10.
    study.Steps = 500;
    study.Iterations = 5;
    SaveWithConstant(file, study);
    // The dollar sign marks a hexadecimal number: $14 is 1 * 16 + 4 = 20. The first case has no
    // overrides and shows the limits alone.
    struct TCase {
        std::vector<std::string> Extra;
        std::string Expected;
    } cases[] = {
        {{}, "{\"steps\": 100, \"iterations\": 10, "},
        {{"--steps", "4", "--iterations", "$14"}, "{\"steps\": 4, \"iterations\": 20, "},
    };
    for (const TCase& c : cases) {
        std::vector<std::string> args{file.string(), "--json", "-"};
        args.insert(args.end(), c.Extra.begin(), c.Extra.end());
        const TProcessResult batch = RunBatch(args);
        EXPECT_EQ(batch.Out.rfind(c.Expected, 0), 0u) << batch.Out.substr(0, 80) << batch.Err;
    }
}

TEST(BatchRunTest, FixingDecidesWhetherRunsRepeat) {
    // The list ends with the option's name, so the lambda below must append its value as the very
    // next argument.
    const std::vector<std::string> base{"--steps", "3", "--iterations", "10", "--json", "-", "--fixing"};
    auto run = [&](const char* fixing) {
        std::vector<std::string> args = base;
        args.push_back(fixing);
        return JsonArray(RunBatch(args).Out, "state_mean");
    };
    // With fixing on, two separate processes must give identical state means; with it off, each
    // run starts from different random numbers and the means must differ.
    EXPECT_EQ(run("1"), run("1"));
    EXPECT_NE(run("0"), run("0"));
}

TEST(BatchRunTest, OddStudyFilesRunOrFailCleanly) {
    TScratchFolder folder;
    const fs::path lf = folder.Path() / "lf.sfd", big = folder.Path() / "big.sfd", binary = folder.Path() / "bin.sfd";
    SaveWithConstant(lf, SmallStudy());
    std::string text = ReadAll(lf), unix;
    for (char c : text)
        if (c != '\r') unix += c;
    // Cutting one character removes the last line feed, so the file's final line has no end mark.
    // The study must still be read completely.
    std::ofstream(lf, std::ios::binary) << unix.substr(0, unix.size() - 1);  // LF, no final line end

    // An unknown section of at least 10 MiB is placed before the study. Each key contains the
    // current length of the text, which grows with every line, so no key occurs twice.
    std::string filler = "[Foreign]\n";
    while (filler.size() < 10 * 1024 * 1024) filler += "Key" + std::to_string(filler.size()) + "=filler\n";
    std::ofstream(big, std::ios::binary) << filler << unix;

    std::string noise(4096, '\0');
    // Fills the buffer with a repeatable pattern of bytes from 0 to 250 that starts 0, 138, 25.
    // The same input is therefore produced on every run, without a random generator.
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>(i * 7919 % 251);
    std::ofstream(binary, std::ios::binary) << noise;

    // The counts 6 and 300 come from the saved study, so finding them in the output shows that its
    // sections were read despite the line ends or the filler.
    for (const fs::path* file : {&lf, &big}) {
        const TProcessResult batch = RunBatch({file->string(), "--json", "-"});
        EXPECT_EQ(batch.Status, 0) << batch.Err;
        EXPECT_EQ(batch.Out.rfind("{\"steps\": 6, \"iterations\": 300, \"state_mean\"", 0), 0u) << *file;
    }
    // Nothing of a study in it: refused, rather than run as a study of defaults.
    const TProcessResult noStudy = RunBatch({binary.string()});
    EXPECT_EQ(noStudy.Status, 2);
    EXPECT_EQ(noStudy.Err,
              "tirlan-batch: В файле «" + binary.string() +
                  "» нет исследования: в нём нет ни одного из разделов [System], [Structure], [Modeling].\n");
}

}  // namespace
