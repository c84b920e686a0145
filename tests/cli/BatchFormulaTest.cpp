// --formula shows how a formula was understood: text, code, value, or the failure.

#include <gtest/gtest.h>

#include "tests/cli/BatchProcess.h"

namespace {

TEST(BatchFormulaTest, ShowsTextCodeAndValue) {
    struct TCase {
        std::vector<std::string> Args;
        int Status;
        std::string Text;    // the "text: " line
        std::string Value;   // the "value: " line, empty when there is none
        std::string Vector;  // the "vector: " line, there whenever Value is
        std::string Error;   // standard error
    } cases[] = {
        {{"-X+1", "--set", "X=1"}, 0, "neg((X+1))", "-2", "-2", ""},  // the minus takes all to its right
        {{"A * x", "--set", "A=2.5", "--set", "x=3"}, 0, "(A*x)", "7.5", "7.5", ""},
        {{"0.1 + 0.2"}, 0, "0.3", "0.30000000000000004", "0.30000000000000004", ""},
        {{"X + 1"}, 0, "(X+1)", "", "", ""},  // X has no value: nothing to run
        {{"A + B", "--set", "A=1", "--set", "B=2", "--set", "A=5"}, 0, "(A+B)", "7", "7", ""},
        {{"1 / X", "--set", "X=0"}, 1, "(1/X)", "", "", "Деление на ноль.\n"},
        // k is the step number's cell: bound without a value, set like X.
        {{"cos(1.2 * k)"}, 0, "cos((1.2*k))", "", "", ""},
        {{"k * 2 + X", "--set", "k=3", "--set", "X=1"}, 0, "((k*2)+X)", "7", "7", ""},
        // X*X overflows a double but not the x87's extended register.
        {{"X * X / Y", "--set", "X=1e200", "--set", "Y=1e300"},
         0,
         "((X*X)/Y)",
         "9.9999999999999982e+99",
         "векторная форма вернула бы значение точному движку",
         ""},
    };
    for (const TCase& c : cases) {
        std::vector<std::string> args{"--formula"};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        const TProcessResult batch = RunBatch(args);
        EXPECT_EQ(batch.Status, c.Status) << c.Args[0] << batch.Err;
        EXPECT_EQ(batch.Err, c.Error) << c.Args[0];
        std::string expected = "text: " + c.Text + "\n";
        const std::size_t code = batch.Out.find("code: DD ");
        ASSERT_NE(code, std::string::npos) << batch.Out;
        const std::size_t codeEnd = batch.Out.find(" C3\n", code);
        ASSERT_NE(codeEnd, std::string::npos) << batch.Out;
        expected += batch.Out.substr(code, codeEnd + 4 - code);
        if (!c.Value.empty()) expected += "value: " + c.Value + "\n" + "vector: " + c.Vector + "\n";
        EXPECT_EQ(batch.Out, expected) << c.Args[0];
    }
}

// X without a value is accepted in the test above, while the unknown name Y fails here with status
// 1.
TEST(BatchFormulaTest, FailuresPrintTheSystemsMessage) {
    struct TCase {
        const char* Formula;
        std::string Error;
    } cases[] = {
        {"X +", "Синтаксическая ошибка (4).\n"},
        {"Y + 1", "Переменная Y не определена.\n"},
    };
    for (const TCase& c : cases) {
        const TProcessResult batch = RunBatch({"--formula", c.Formula});
        EXPECT_EQ(batch.Status, 1) << c.Formula;
        EXPECT_EQ(batch.Err, c.Error) << c.Formula;
        // A formula that fails to compile must not leave a code line on standard output.
        EXPECT_EQ(batch.Out.find("code:"), std::string::npos) << batch.Out;
    }
}

}  // namespace
