// The two spinners: the decade stepping of the realizations and the steps click.
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "app/window/DrawGrid.h"
#include "plot/VelaGraphic.h"
#include "tests/window/MessageCatcher.h"
#include "tests/window/WindowFixture.h"

// Clicks and types into the two spinners and checks what that leaves in the position, the edit
// field, the results and the table. In the expected lists a repeated value is a click that changes
// the increment and not the position, or one stopped at an end of the range. Each click depends on
// the increment left by the one before, so the order matters: going up, one click at 10000 is
// absorbed and the next adds 10000.
TEST_F(WindowTest, RealizationsStepByDecadesUpAndDown) {
    TUpDown* spinner = window->Modeling.udIteration;
    const std::vector<int> up = {2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 10000, 20000, 30000, 30000};
    for (int expected : up) {
        spinner->Step(udUp);
        EXPECT_EQ(spinner->Position(), expected);
        EXPECT_EQ(driver->RealizationsText(), QString::number(expected));
    }
    const std::vector<int> down = {20000, 10000, 10000, 9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1000,
                                   1000,  900,   800,   700,  600,  500,  400,  300,  200,  100,  100,  90,
                                   80,    70,    60,    50,   40,   30,   20,   10,   10,   10};
    for (int expected : down) {
        spinner->Step(udDown);
        EXPECT_EQ(spinner->Position(), expected);
    }
    // At 10 with step 1 one click up is absorbed and restores step 10.
    EXPECT_EQ(spinner->Increment(), 1);
    spinner->Step(udUp);
    EXPECT_EQ(spinner->Position(), 10);
    spinner->Step(udUp);
    EXPECT_EQ(spinner->Position(), 20);
}

TEST_F(WindowTest, SpinnerArrowsAndKeysStepFromTheTypedValue) {
    driver->ShowPage(wpModeling);
    driver->SetRealizations("1500");
    const QList<QToolButton*> arrows = window->Modeling.udIteration->findChildren<QToolButton*>();
    ASSERT_EQ(arrows.size(), 2);
    // A step adds the increment to the typed number without rounding it to a decade: 1500 + 1000 =
    // 2500, and the Down key then takes the 1000 off again.
    QTest::mouseClick(arrows[0], Qt::LeftButton);
    EXPECT_EQ(driver->RealizationsText(), QString("2500"));
    window->Modeling.edIteration->setFocus();
    QTest::keyClick(window->Modeling.edIteration, Qt::Key_Down);
    EXPECT_EQ(driver->RealizationsText(), QString("1500"));
}

TEST_F(WindowTest, StepsClickDiscardsResultsAndSizesTheTable) {
    driver->Run();
    ASSERT_TRUE(driver->Results().Complete());
    window->System.udSteps->Step(udUp);
    EXPECT_FALSE(driver->Results().Complete());
    EXPECT_EQ(window->Modeling.grDispersion->DataMatrix(), nullptr);
    EXPECT_EQ(driver->StepsText(), QString("9"));
    // The table has one row more than there are steps: 9 + 1 = 10 here, 100 + 1 = 101 below.
    EXPECT_EQ(driver->ResultsRowCount(), 10);
    // A click at the maximum still discards.
    driver->SetSteps("100");
    window->System.udSteps->Step(udUp);
    EXPECT_EQ(driver->StepsText(), QString("100"));
    EXPECT_EQ(driver->ResultsRowCount(), 101);
}

TEST_F(WindowTest, LabLimitsLowerTheMaximaAndTheChecks) {
    window->SetLabLimits();
    EXPECT_EQ(window->System.udSteps->Maximum(), 8);
    EXPECT_EQ(window->Modeling.udIteration->Maximum(), 1000);
    EXPECT_FALSE(window->Menu.miClear->isEnabled());
    driver->SetSteps("9");
    // The catcher has to exist before the run, which reports 9 as outside the lowered range of 2
    // to 8 in a single message.
    TMessageCatcher catcher;
    driver->Run();
    ASSERT_EQ(catcher.Messages().size(), 1u);
    EXPECT_TRUE(catcher.Messages()[0].Text.endsWith("[2,8]."));
}
