/*
 * Gives each test a fresh window that is exposed and active before the body starts, and checks the
 * state without results.
 */
#include "tests/window/WindowFixture.h"

#include <QSlider>
#include <QTest>

#include "app/window/Application.h"
#include "plot/VelaGraphic.h"

void WindowTest::SetUp() {
    SetUpApplicationLook();
    window = std::make_unique<TfmMain>();
    driver = std::make_unique<TWindowDriver>(*window);
    window->show();
    // A failed assertion here leaves SetUp at once and the test body is skipped, though TearDown
    // still runs.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
}

void WindowTest::TearDown() {
    // The driver holds a reference to the window, so it goes first.
    driver.reset();
    window.reset();
}

void WindowTest::ExpectNoResults() const {
    EXPECT_FALSE(driver->Results().Complete());
    EXPECT_EQ(driver->Results().FStates, nullptr);
    for (TVelaGraphic* plot : {window->Modeling.grDispersion, window->Modeling.grCriteria,
                               window->Trajectories.grObject, window->Trajectories.grMeasure})
        EXPECT_EQ(plot->DataMatrix(), nullptr);
    EXPECT_EQ(window->Trajectories.trTrackNumber->maximum(), 0);
    EXPECT_TRUE(driver->ResultsText(1, 1).isEmpty());
}
