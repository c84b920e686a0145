// The optimal-filter bound in the window: its switch on "Моделирование", the
// sixth curve, the sixth choice of the results table and of the trajectory view.
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

#include "app/window/ColorShape.h"
#include "app/window/FormulaField.h"
#include "core/NumberText.h"
#include "plot/VelaGraphic.h"
#include "tests/window/MessageCatcher.h"
#include "tests/window/WindowFixture.h"

namespace {

// Expected cells go through RealToText too, so the tables are compared as exact strings, with no
// tolerance.
QString Number(double x) { return QString::fromStdString(RealToText(x)); }

TEST_F(WindowTest, BoundIsOffAtStartAndItsChoicesWaitForIt) {
    EXPECT_FALSE(window->Modeling.cbOptimal->isChecked());
    EXPECT_EQ(window->Modeling.cbOptimal->text(), QString::fromUtf8("Оптимальный фильтр (граница)"));
    EXPECT_FALSE(window->StudyInput().Optimal);
    EXPECT_FALSE(window->Modeling.FResultButtons[kOptimalChoice]->isEnabled());
    EXPECT_FALSE(window->Trajectories.FTrackButtons[kOptimalChoice]->isEnabled());
    // Its mark takes the colour table's slot after the five filters: navy.
    EXPECT_EQ(window->Modeling.FResultShapes[kOptimalChoice]->Color(), QColor(0, 0, 128));
    driver->Run();
    ASSERT_TRUE(driver->Results().Complete());
    EXPECT_EQ(driver->Results().Optimal, nullptr);
    // One row of abscissas, then one row per filter; the bound would add one more.
    EXPECT_EQ(window->Modeling.grCriteria->DataMatrix()->Rows(), 1 + kFilterCount);
    EXPECT_FALSE(window->Modeling.FResultButtons[kOptimalChoice]->isEnabled());
}

TEST_F(WindowTest, BoundAddsTheSixthCurveChoiceAndEstimate) {
    // The switch has to be on before the run, because the run computes the bound.
    driver->SetOptimal(true);
    driver->Run();
    ASSERT_TRUE(driver->Results().Complete());
    ASSERT_TRUE(driver->Results().Optimal && driver->Results().Optimal->Available());
    // A reference into the driver's results, so it is read only before PressClear below.
    const FilterResult& bound = driver->Results().Optimal->Result;
    EXPECT_EQ(window->Modeling.grCriteria->DataMatrix()->Rows(), 2 + kFilterCount);

    ASSERT_TRUE(window->Modeling.FResultButtons[kOptimalChoice]->isEnabled());
    // Without a point the click would go to the widget's centre, which can miss a radio button's
    // mark and label.
    QTest::mouseClick(window->Modeling.FResultButtons[kOptimalChoice], Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_TRUE(window->Modeling.FResultButtons[kOptimalChoice]->isChecked());
    // Row 0 of the table is skipped, so table row 1 shows element 0 of the vectors and row 8 shows
    // element 7.
    for (int row = 1; row < 9; ++row) {
        const double m = bound.MeanError->GetElement(row - 1);
        const double d = bound.ErrorVariance->GetElement(row - 1);
        EXPECT_EQ(driver->ResultsText(3, row), Number(m));
        EXPECT_EQ(driver->ResultsText(4, row), Number(d));
        // The mean square of the error is its squared mean plus its variance: a mean of 0.5 and a
        // variance of 0.25 give 0.5.
        EXPECT_EQ(driver->ResultsText(5, row), Number(m * m + d));
    }

    driver->ShowPage(wpTrajectories);
    QTest::mouseClick(window->Trajectories.FTrackButtons[kOptimalChoice], Qt::LeftButton, {}, QPoint(8, 8));
    driver->ShowRealization(7);
    const TMatrix& track = *window->Trajectories.grObject->DataMatrix();
    // The indices swap: the plot keeps the estimate in row 2 with a column per step, while
    // Estimates has a row per step and a column per realization, here column 7.
    for (int k = 0; k < 8; ++k) EXPECT_EQ(track.GetElement(2, k), bound.Estimates->GetElement(k, 7));

    // Results gone: the choices fall back to the first filter.
    driver->PressClear();
    EXPECT_TRUE(window->Modeling.FResultButtons[0]->isChecked());
    EXPECT_TRUE(window->Trajectories.FTrackButtons[0]->isChecked());
    EXPECT_FALSE(window->Modeling.FResultButtons[kOptimalChoice]->isEnabled());
}

TEST_F(WindowTest, UnavailableBoundIsToldAndTheRunKeepsItsResults) {
    driver->SetOptimal(true);
    // The sine makes the measurement bend in W: at 0, pi/2 and pi it adds 0, 0.25 and 0, which no
    // straight line does. The filters can still run, so only the bound is lost.
    driver->SetFormula(fiMeasure, "X + 0.25 * sin(W)");
    // Must exist before the run, which waits inside the message box until something answers it.
    TMessageCatcher catcher;
    driver->Run();
    ASSERT_TRUE(driver->Results().Complete());
    ASSERT_EQ(catcher.Messages().size(), 1u);
    // Only the beginning is compared, since the text goes on with the value of X at which the
    // check failed.
    EXPECT_TRUE(catcher.Messages()[0].Text.startsWith(
        QString::fromUtf8("Оптимальный фильтр недоступен: b(X, W) не аффинна по W при X = ")))
        << catcher.Messages()[0].Text.toStdString();
    EXPECT_EQ(catcher.Messages()[0].Icon, QMessageBox::Information);
    EXPECT_FALSE(window->Modeling.FResultButtons[kOptimalChoice]->isEnabled());
    EXPECT_EQ(window->Modeling.grCriteria->DataMatrix()->Rows(), 1 + kFilterCount);
}

TEST_F(WindowTest, ModellingPageWithTheBoundRenders) {
    driver->SetOptimal(true);
    driver->Run();
    // Chosen after the run, because the bound's choices stay disabled until there are results for
    // it.
    driver->ChooseFilter(kOptimalChoice);
    driver->ChooseTrackFilter(kOptimalChoice);
    for (QSize size : {window->DesignSize(), QSize(1280, 800)}) {
        window->resize(size);
        for (TWindowPage page : {wpModeling, wpTrajectories}) {
            driver->ShowPage(page);
            // Lets the pending layout and paint events through before the window is grabbed.
            QApplication::processEvents();
            // For example, window-optimal-modeling-1280x800.png.
            const QString name = QString("window-optimal-%1-%2x%3.png")
                                     .arg(page == wpModeling ? "modeling" : "traction")
                                     .arg(size.width())
                                     .arg(size.height());
            EXPECT_TRUE(window->grab().save(name));
        }
    }
}

}  // namespace
