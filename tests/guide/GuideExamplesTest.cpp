// Every statement the guide makes about a formula, an option or a key is one
// the program is asked about here: the formula examples run through
// tirlan-batch --formula and give the value or the message the guide states;
// every option of --help has its line in the batch section; every key a study
// file holds with all features on is in the files section.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "app/study/StudyFile.h"
#include "core/NumberText.h"
#include "core/Matrix.h"
#include "core/Objects.h"
#include "tests/cli/BatchProcess.h"
#include "tests/guide/GuidePages.h"
#include "tests/support/FileText.h"
#include "tests/support/ScratchFolder.h"

namespace {

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// What a shell command prints on standard output.
std::string Printed(const std::string& command) {
    std::string printed;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer;
        for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
            printed.append(buffer.data(), n);
        ::pclose(pipe);
    }
    return printed;
}

// A shell command run in the source tree, as the guide's commands are typed.
std::string InSourceTree(const std::string& command) {
    return "cd " + Quoted(GuideSourceFolder().parent_path().string()) + " && " + command;
}

std::string Line(const std::string& text, const std::string& head) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(head, 0) == 0) return line.substr(head.size());
    return {};
}

class GuideTest : public ::testing::Test {
protected:
    // The initial study with one key changed ("KEY=TEXT"), as a file.
    std::filesystem::path InitialStudyWith(const std::string& change) {
        const std::string key = change.substr(0, change.find('='));
        std::string study;
        std::istringstream in(ReadAll(std::filesystem::path(TIRLAN_EXAMPLES_DIR) / "initial.sfd"));
        for (std::string line; std::getline(in, line);) study += (line.rfind(key + "=", 0) == 0 ? change : line) + "\n";
        const std::filesystem::path file = scratch.Path() / "study.sfd";
        std::ofstream(file, std::ios::binary) << study;
        return file;
    }

    TScratchFolder scratch{"guide"};
};

}  // namespace

TEST_F(GuideTest, EveryFormulaExampleGivesWhatTheGuideSays) {
    int examples = 0;
    for (const std::string& page : GuidePageNames()) {
        for (const TGuideElement& example : GuideElements(page, "formula")) {
            ++examples;
            SCOPED_TRACE(page + ": " + example.Text);
            std::vector<std::string> args{"--formula", example.Text};
            if (auto set = example.Attributes.find("data-set"); set != example.Attributes.end()) {
                std::istringstream settings(set->second);
                for (std::string s; settings >> s;) args.insert(args.end(), {"--set", s});
            }
            const TProcessResult answer = RunBatch(args);
            if (auto error = example.Attributes.find("data-error"); error != example.Attributes.end()) {
                EXPECT_EQ(answer.Err, error->second + "\n");
                continue;
            }
            EXPECT_EQ(answer.Err, "") << "the guide shows it as a working formula";
            if (auto value = example.Attributes.find("data-value"); value != example.Attributes.end()) {
                EXPECT_EQ(std::strtod(Line(answer.Out, "value: ").c_str(), nullptr),
                          std::strtod(value->second.c_str(), nullptr))
                    << answer.Out;
            }
            // The vector form's value, or its words for a value handed back to the exact engine.
            if (auto vector = example.Attributes.find("data-vector"); vector != example.Attributes.end())
                EXPECT_EQ(Line(answer.Out, "vector: "), vector->second) << answer.Out;
        }
    }
    EXPECT_GT(examples, 0) << "the pages hold no formula examples: the markup changed";
}

TEST_F(GuideTest, EveryRunMessageIsWhatTheRunSays) {
    // The initial study with one key changed (data-formula="KEY=TEXT"), on the
    // engine data-engine names if any: the run's message begins with the
    // guide's text, line for line.
    int messages = 0;
    for (const std::string& page : GuidePageNames()) {
        for (const TGuideElement& message : GuideElements(page, "run-message")) {
            ++messages;
            SCOPED_TRACE(page + ": " + message.Text);
            const std::filesystem::path file = InitialStudyWith(message.Attributes.at("data-formula"));
            std::vector<std::string> args = {file.string()};
            if (const auto engine = message.Attributes.find("data-engine"); engine != message.Attributes.end())
                args.insert(args.end(), {"--engine", engine->second});
            const TProcessResult answer = RunBatch(args);
            EXPECT_EQ(answer.Err.substr(0, message.Text.size()), message.Text);
        }
    }
    EXPECT_GT(messages, 0) << "the pages hold no run messages: the markup changed";
}

TEST_F(GuideTest, EveryShownOutputIsWhatTheBatchToolPrints) {
    // A shown output's first line is the command, typed in the source tree;
    // each further line is a line of what it prints, where "…" stands for
    // what changes from run to run (the code's addresses).
    int outputs = 0;
    for (const std::string& page : GuidePageNames()) {
        for (const TGuideElement& shown : GuideElements(page, "batch-output")) {
            ++outputs;
            std::istringstream lines(shown.Text);
            std::string command;
            std::getline(lines, command);
            SCOPED_TRACE(page + ": " + command);
            ASSERT_EQ(command.rfind("tirlan-batch ", 0), 0u);
            const std::string shell =
                InSourceTree(Quoted(TIRLAN_BATCH) + command.substr(std::string("tirlan-batch").size()));
            std::istringstream out(Printed(shell));
            for (std::string expected, actual; std::getline(lines, expected);) {
                ASSERT_TRUE(std::getline(out, actual)) << "missing: " << expected;
                const std::size_t gap = expected.find("…");
                if (gap == std::string::npos) {
                    EXPECT_EQ(actual, expected);
                } else {
                    const std::string head = expected.substr(0, gap), tail = expected.substr(gap + strlen("…"));
                    EXPECT_TRUE(actual.size() >= head.size() + tail.size() && actual.rfind(head, 0) == 0 &&
                                actual.compare(actual.size() - tail.size(), tail.size(), tail) == 0)
                        << actual << " is not " << expected;
                }
            }
        }
    }
    EXPECT_GT(outputs, 0) << "the pages show no outputs: the markup changed";
}

TEST_F(GuideTest, EveryExitCodeIsWhatTheBatchToolReturns) {
    // Each code of the table comes with the command that gives it (data-args,
    // typed in the source tree; STUDY is the initial study changed by
    // data-formula) and, for a stopped run, the signal sent to it.
    int codes = 0;
    for (const TGuideElement& code : GuideElements("batch.html", "exit-code")) {
        ++codes;
        std::string args = code.Attributes.at("data-args");
        SCOPED_TRACE(code.Text + ": " + args);
        if (const std::size_t at = args.find("STUDY"); at != std::string::npos)
            args.replace(at, 5, Quoted(InitialStudyWith(code.Attributes.at("data-formula")).string()));
        const std::string run = Quoted(TIRLAN_BATCH) + " " + args + " >/dev/null 2>&1";
        const auto signal = code.Attributes.find("data-signal");
        const std::string shell =
            InSourceTree(signal == code.Attributes.end() ? run + "; echo $?"
                                                         : "{ " + run + " & } ; p=$!; sleep 0.2; kill -" +
                                                               signal->second + " $p; wait $p; echo $?");
        EXPECT_EQ(Printed(shell), code.Text + "\n");
    }
    EXPECT_GT(codes, 0) << "the exit table has no codes: the markup changed";
}

TEST_F(GuideTest, EveryBatchOptionHasItsLineInTheBatchSection) {
    const std::string help = RunBatch({"--help"}).Out;
    const std::string section = GuidePageText("batch.html");
    const std::regex option("^  (--[a-z0-9-]+)");
    std::set<std::string> options;
    std::istringstream in(help);
    for (std::string line; std::getline(in, line);)
        if (std::smatch m; std::regex_search(line, m, option)) options.insert(m[1]);
    ASSERT_FALSE(options.empty()) << help;
    for (const std::string& name : options)
        EXPECT_NE(section.find("<code>" + name), std::string::npos) << name << " is not in batch.html";
}

TEST_F(GuideTest, EveryStudyKeyIsInTheFilesSection) {
    // A study with every feature on writes every key the loader reads.
    TStudyInput study = InitialStudy();
    study.Optimal = study.Validation = study.References = true;
    study.Particles = 2000;
    study.Seed = 7;
    study.ValidationIterations = 500;
    TSSList constants;
    constants.Add(new TScalar("A", 1));
    const std::filesystem::path file = scratch.Path() / "all.sfd";
    SaveStudy(file, study, constants);

    std::set<std::string> documented;
    for (const TGuideElement& key : GuideElements("files.html", "key")) documented.insert(key.Text);
    std::istringstream in(ReadAll(file));
    int keys = 0;
    for (std::string line; std::getline(in, line);) {
        const std::size_t equals = line.find('=');
        if (line.empty() || line[0] == '[' || equals == std::string::npos) continue;
        ++keys;
        EXPECT_TRUE(documented.count(line.substr(0, equals))) << line.substr(0, equals) << " is not in files.html";
    }
    EXPECT_GT(keys, 15);
}

TEST_F(GuideTest, EveryDefaultOfTheKeyTableIsWhatALoadedStudyGets) {
    // Studies loaded from files that lack the keys: one with no key at all, one
    // with a single constant and neither its name nor its value.
    const auto load = [&](const std::string& text, TStudyInput& study, TSSList& constants) {
        const std::filesystem::path file = scratch.Path() / "bare.sfd";
        std::ofstream(file) << text;
        study = InitialStudy();
        return LoadStudy(file, study, constants);
    };
    TStudyInput study, withConstant;
    TSSList constants, oneConstant;
    ASSERT_TRUE(load("[System]\n", study, constants));
    ASSERT_TRUE(load("[System]\nConsts=1\n", withConstant, oneConstant));
    ASSERT_EQ(oneConstant.Count(), 1);
    const auto& constant = *static_cast<const TScalar*>(oneConstant.Items(0));

    std::map<std::string, std::string> loaded = {
        {"Steps", std::to_string(study.Steps)},
        {"Consts", std::to_string(constants.Count())},
        {"Name0", constant.Name() == "Name0" ? "имя самого ключа" : constant.Name()},
        {"Value0", (std::ostringstream() << constant.Value).str()},
        {"Iterations", std::to_string(study.Iterations)},
        {"Fixing", study.Fixing ? "1" : "0"}};
    for (int index = 0; index < fiCount; ++index)
        loaded[FormulaKey(index)] = study.Formulas[index].empty() ? "пусто" : study.Formulas[index];

    // Each row: section, the key (the first one named is the one checked), what it holds, the default.
    const std::string page = GuidePageText("files.html");
    const std::regex row(
        R"(<tr><td>\w+</td><td><code class="key">(\w+)</code>.*?</td><td>.*?</td><td>([^<]*)</td></tr>)");
    int rows = 0;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), row); it != std::sregex_iterator(); ++it) {
        ++rows;
        const std::string key = (*it)[1], stated = (*it)[2];
        ASSERT_TRUE(loaded.count(key)) << key << ": a key the test does not load";
        EXPECT_EQ(loaded[key], stated) << key;
    }
    EXPECT_GT(rows, 0) << "the key table has no rows: the markup changed";
}

TEST_F(GuideTest, EveryLinkAndPictureResolves) {
    for (const std::string& page : GuidePageNames()) {
        for (const std::string& link : GuideLinks(page)) {
            SCOPED_TRACE(page + " -> " + link);
            ASSERT_EQ(link.find("://"), std::string::npos) << "the guide links nothing outside itself";
            const std::size_t hash = link.find('#');
            const std::string target = link.substr(0, hash);
            const std::string targetPage = target.empty() ? page : target;
            // Pictures of the window are made by the build; the rest is in the source tree.
            const bool built = target.rfind("pictures/", 0) == 0;
            EXPECT_TRUE(std::filesystem::exists((built ? GuideBuiltFolder() : GuideSourceFolder()) / targetPage));
            if (hash != std::string::npos) {
                const std::vector<std::string> anchors = GuideAnchors(targetPage);
                EXPECT_NE(std::find(anchors.begin(), anchors.end(), link.substr(hash + 1)), anchors.end());
            }
        }
    }
}
