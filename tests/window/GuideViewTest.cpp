// The guide behind F1: the contents from anywhere in the window, the formula
// language from a formula field, the search line on Ctrl+F, and the status
// line pointing to F1 after a formula's failure. The viewer on the formula
// section is saved as guide-window.png in the build tree for looking at.
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>
#include <QWebEngineView>

#include "app/window/Application.h"
#include "app/window/FormulaField.h"
#include "app/window/GuideWindow.h"
#include "tests/window/MessageCatcher.h"
#include "tests/window/WindowFixture.h"

namespace {

constexpr int kEngineGuardMs = 60000;

TGuideWindow* PressF1(QWidget* focus) {
    QTest::keyClick(focus, Qt::Key_F1);
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* guide = qobject_cast<TGuideWindow*>(widget); guide && guide->isVisible()) return guide;
    return nullptr;
}

// Whether the viewer comes to show the page, with its title loaded from the resources.
bool Shows(TGuideWindow& guide, const QString& page) {
    return QTest::qWaitFor(
        [&] { return guide.View()->url().fileName() == page && !guide.View()->title().startsWith("qrc:"); },
        kEngineGuardMs);
}

}  // namespace

TEST_F(WindowTest, F1OpensTheGuideAndFromAFormulaFieldItsFormulaSection) {
    AllowReportViewerAsRoot();
    driver->ShowPage(wpModeling);
    TGuideWindow* guide = PressF1(window.get());
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(Shows(*guide, "index.html"));

    driver->ShowPage(wpStructure);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->Structure.edTau->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(PressF1(QApplication::focusWidget()), guide) << "one guide window, shown again";
    EXPECT_TRUE(Shows(*guide, "formulas.html"));
    QTest::qWait(300);
    EXPECT_TRUE(guide->grab().save("guide-window.png"));

    guide->activateWindow();
    QTest::keyClick(guide, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(guide->FindField()->hasFocus());
}

TEST_F(WindowTest, AFormulasFailurePointsToTheGuideOnTheStatusLine) {
    driver->TypeFormula(fiTau, QString::fromUtf8("0.2 * * z"));
    {
        TMessageCatcher catcher;
        driver->Run();
        ASSERT_EQ(catcher.Messages().size(), 1u);
    }
    EXPECT_TRUE(driver->Status().contains("F1")) << driver->Status().toStdString();

    // A failure of the run itself is about no formula's writing.
    window->sbMain->clearMessage();
    driver->TypeFormula(fiTau, QString::fromUtf8("0.2 * (z * z + P)"));
    driver->TypeFormula(fiF, "0");
    {
        TMessageCatcher catcher;
        driver->Run();
        ASSERT_EQ(catcher.Messages().size(), 1u);
    }
    EXPECT_FALSE(driver->Status().contains("F1")) << driver->Status().toStdString();
}
