// --formula shows how a formula was understood: text, code, value, or the failure.

#include <gtest/gtest.h>

#include "tests/cli/BatchProcess.h"

namespace {

TEST(BatchFormulaTest, ShowsTextCodeAndValue) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string text;   // the "text: " line
        std::string value;  // the "value: " line, empty when there is none
        std::string error;  // standard error
    } cases[] = {
        {{"-X+1", "--set", "X=1"}, 0, "neg((X+1))", "-2", ""},  // the minus takes all to its right
        {{"A * x", "--set", "A=2.5", "--set", "x=3"}, 0, "(A*x)", "7.5", ""},
        {{"0.1 + 0.2"}, 0, "0.3", "0.30000000000000004", ""},
        {{"X + 1"}, 0, "(X+1)", "", ""},  // X has no value: nothing to run
        {{"A + B", "--set", "A=1", "--set", "B=2", "--set", "A=5"}, 0, "(A+B)", "7", ""},
        {{"1 / X", "--set", "X=0"}, 1, "(1/X)", "", "Деление на ноль.\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--formula"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const TProcessResult batch = RunBatch(args);
        EXPECT_EQ(batch.Status, c.status) << c.args[0] << batch.Err;
        EXPECT_EQ(batch.Err, c.error) << c.args[0];
        std::string expected = "text: " + c.text + "\n";
        const std::size_t code = batch.Out.find("code: DD ");
        ASSERT_NE(code, std::string::npos) << batch.Out;
        const std::size_t codeEnd = batch.Out.find(" C3\n", code);
        ASSERT_NE(codeEnd, std::string::npos) << batch.Out;
        expected += batch.Out.substr(code, codeEnd + 4 - code);
        if (!c.value.empty()) expected += "value: " + c.value + "\n";
        EXPECT_EQ(batch.Out, expected) << c.args[0];
    }
}

TEST(BatchFormulaTest, FailuresPrintTheSystemsMessage) {
    struct Case {
        const char* formula;
        std::string error;
    } cases[] = {
        {"X +", "Синтаксическая ошибка (4).\n"},
        {"Y + 1", "Переменная Y не определена.\n"},
    };
    for (const Case& c : cases) {
        const TProcessResult batch = RunBatch({"--formula", c.formula});
        EXPECT_EQ(batch.Status, 1) << c.formula;
        EXPECT_EQ(batch.Err, c.error) << c.formula;
        EXPECT_EQ(batch.Out.find("code:"), std::string::npos) << batch.Out;
    }
}

}  // namespace
