#include <gtest/gtest.h>

#include "compiler/FormulaProbe.h"
#include "platform/Cp1251.h"
#include "tests/compiler/LowCells.h"

namespace {

class FormulaProbe : public ::testing::Test {
protected:
    std::vector<TProbeBinding> Bindings(std::initializer_list<std::pair<const char*, bool>> names) {
        std::vector<TProbeBinding> bindings;
        for (const auto& [name, hasValue] : names) bindings.push_back({name, cells[name], hasValue});
        return bindings;
    }
    LowCells cells;
};

TEST_F(FormulaProbe, RunsAFormulaWhoseVariablesHaveValues) {
    cells.Set("X", 2);
    cells.Set("V", 1);
    const TFormulaProbe probe = ProbeFormula("0.2 * X * X + 0.8 * V", Bindings({{"X", true}, {"V", true}}));
    EXPECT_EQ(probe.Text, "(((0.2*X)*X)+(0.8*V))");
    EXPECT_EQ(probe.Code.size(), 39u);
    ASSERT_TRUE(probe.Value.has_value());
    EXPECT_DOUBLE_EQ(*probe.Value, 1.6);
    EXPECT_EQ(probe.Failure, "");
}

TEST_F(FormulaProbe, CompilesWithoutRunningWhenAValueIsMissing) {
    const TFormulaProbe probe = ProbeFormula("X+V", Bindings({{"X", true}, {"V", false}}));
    EXPECT_EQ(probe.Code.size(), 15u);  // two loads, FADDP, RET
    EXPECT_FALSE(probe.Value.has_value());
    EXPECT_EQ(probe.Failure, "");
}

TEST_F(FormulaProbe, EveryFailingStepGivesItsMessage) {
    cells.Set("X", 0);
    const struct {
        const char* text;
        const char* failure;
        bool hasText;
        bool hasCode;
    } cases[] = {
        {"X+", "Синтаксическая ошибка (3).", false, false},
        {"foo(X)", "Неизвестная функция foo(.).", false, false},
        {"1/0", "Деление на ноль.", false, false},
        {"X+Y", "Переменная Y не определена.", true, false},
        {"*X", "Синтаксическая ошибка.", true, false},
        {"1/X", "Деление на ноль.", true, true},
    };
    for (const auto& c : cases) {
        const TFormulaProbe probe = ProbeFormula(c.text, Bindings({{"X", true}}));
        EXPECT_EQ(Cp1251ToUtf8(probe.Failure), c.failure) << c.text;
        EXPECT_EQ(!probe.Text.empty(), c.hasText) << c.text;
        EXPECT_EQ(!probe.Code.empty(), c.hasCode) << c.text;
        EXPECT_FALSE(probe.Value.has_value()) << c.text;
    }
}

}  // namespace
