// The vector engine's switch on "Моделирование", beside the bound's.
#include <QCheckBox>
#include <QGroupBox>

#include "app/study/ModellingRun.h"
#include "tests/study/SameResults.h"
#include "tests/window/WindowFixture.h"

namespace {

// Off at start; both captions whole in their places; checked, the window's run
// is the vector engine's run of its study, and not the exact engine's.
TEST_F(WindowTest, VectorEngineSwitchRunsTheVectorEngine) {
    QCheckBox* vector = window->Modeling.cbVectorEngine;
    EXPECT_FALSE(vector->isChecked());
    EXPECT_EQ(vector->text(), QString::fromUtf8("Вектор"));
    for (QCheckBox* box : {vector, window->Modeling.cbOptimal})
        EXPECT_LE(box->sizeHint().width(), box->width()) << box->text().toStdString();
    EXPECT_LE(vector->geometry().right(), window->Modeling.gbFilterOptions->contentsRect().right());
    EXPECT_TRUE(window->Modeling.gbFilterOptions->grab().save("window-filter-options.png"));
    EXPECT_EQ(window->StudyInput().Engine, feX87);

    vector->setChecked(true);
    TStudyInput input = window->StudyInput();
    EXPECT_EQ(input.Engine, feVector);
    driver->Run();
    ASSERT_TRUE(driver->Results().Complete());
    TModellingResults expected, exact;
    ASSERT_FALSE(RunModelling(input, *window->FConstants, expected));
    EXPECT_TRUE(SameResults(driver->Results(), expected));
    input.Engine = feX87;
    ASSERT_FALSE(RunModelling(input, *window->FConstants, exact));
    EXPECT_FALSE(SameResults(driver->Results(), exact));
}

}  // namespace
