#include "tests/window/WindowFixture.h"

#include <QApplication>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "app/window/Application.h"
#include "platform/Cp1251.h"
#include "plot/VelaGraphic.h"

void WindowTest::SetUp() {
    SetUpApplicationLook();
    window = std::make_unique<TfmMain>();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
}

void WindowTest::TearDown() { window.reset(); }

void WindowTest::Run() {
    window->Modeling.btModeling->click();
    QApplication::processEvents();
}

QString WindowTest::ResultsText(int col, int row) const {
    const std::optional<std::string> text = window->ResultsCellText(col, row);
    return text ? QString::fromStdString(Cp1251ToUtf8(*text)) : QString();
}

QString WindowTest::ConstantsText(int col, int row) const {
    const std::optional<std::string> text = window->ConstantsCellText(col, row);
    return text ? QString::fromStdString(Cp1251ToUtf8(*text)) : QString();
}

void WindowTest::ExpectNoResults() const {
    EXPECT_FALSE(window->FResults.Complete());
    EXPECT_EQ(window->FResults.FStates, nullptr);
    for (TVelaGraphic* plot : {window->Modeling.grDispersion, window->Modeling.grCriteria, window->Trajectories.grObject, window->Trajectories.grMeasure})
        EXPECT_EQ(plot->DataMatrix(), nullptr);
    EXPECT_EQ(window->Trajectories.trTrackNumber->maximum(), 0);
    EXPECT_TRUE(ResultsText(1, 1).isEmpty());
}
