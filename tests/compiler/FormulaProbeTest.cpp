/*
 * Checks ProbeFormula, which takes a formula through creation, compilation and a run, and reports
 * how far it came as text, code, value and failure message. The fixture supplies bindings that
 * pair a cell with a flag telling whether its value may be used.
 */
#include <gtest/gtest.h>

#include "compiler/FormulaProbe.h"
#include "platform/Cp1251.h"
#include "tests/compiler/LowCells.h"

namespace {

class FormulaProbe : public ::testing::Test {
protected:
    // Cells[name] makes a missing cell with 0, so each binding has an address even when hasValue
    // is false.
    std::vector<TProbeBinding> Bindings(std::initializer_list<std::pair<const char*, bool>> names) {
        std::vector<TProbeBinding> bindings;
        for (const auto& [name, hasValue] : names) bindings.push_back({name, Cells[name], hasValue});
        return bindings;
    }
    TLowCells Cells;
};

TEST_F(FormulaProbe, RunsAFormulaWhoseVariablesHaveValues) {
    Cells.Set("X", 2);
    Cells.Set("V", 1);
    const TFormulaProbe probe = ProbeFormula("0.2 * X * X + 0.8 * V", Bindings({{"X", true}, {"V", true}}));
    EXPECT_EQ(probe.Text, "(((0.2*X)*X)+(0.8*V))");
    // Five loads of 6 bytes, four arithmetic instructions of 2 bytes and a RET: 30 + 8 + 1.
    EXPECT_EQ(probe.Code.size(), 39u);
    ASSERT_TRUE(probe.Value.has_value());
    EXPECT_DOUBLE_EQ(*probe.Value, 1.6);
    EXPECT_EQ(probe.Failure, "");
}

TEST_F(FormulaProbe, CompilesWithoutRunningWhenAValueIsMissing) {
    // V has a cell but no value: the probe stops after compiling, and that is not a failure.
    const TFormulaProbe probe = ProbeFormula("X+V", Bindings({{"X", true}, {"V", false}}));
    EXPECT_EQ(probe.Code.size(), 15u);  // two loads, FADDP, RET
    EXPECT_FALSE(probe.Value.has_value());
    EXPECT_EQ(probe.Failure, "");
}

TEST_F(FormulaProbe, EveryFailingStepGivesItsMessage) {
    Cells.Set("X", 0);
    // The two flags show the step that failed. Without text it was creation, which includes
    // folding 1/0; with text but no code it was compilation, as for the unbound Y; with both it
    // was the run.
    const struct {
        const char* Text;
        const char* Failure;
        bool HasText;
        bool HasCode;
    } cases[] = {
        {"X+", "Синтаксическая ошибка (3).", false, false}, {"foo(X)", "Неизвестная функция foo(.).", false, false},
        {"1/0", "Деление на ноль.", false, false},          {"X+Y", "Переменная Y не определена.", true, false},
        {"*X", "Синтаксическая ошибка.", true, false},      {"1/X", "Деление на ноль.", true, true},
    };
    for (const auto& c : cases) {
        const TFormulaProbe probe = ProbeFormula(c.Text, Bindings({{"X", true}}));
        // Failure is in code page 1251, the literals here in UTF-8.
        EXPECT_EQ(Cp1251ToUtf8(probe.Failure), c.Failure) << c.Text;
        EXPECT_EQ(!probe.Text.empty(), c.HasText) << c.Text;
        EXPECT_EQ(!probe.Code.empty(), c.HasCode) << c.Text;
        EXPECT_FALSE(probe.Value.has_value()) << c.Text;
    }
}

}  // namespace
