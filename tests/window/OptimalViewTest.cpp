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

QString Number(double x) { return QString::fromStdString(RealToText(x)); }

TEST_F(WindowTest, BoundIsOffAtStartAndItsChoicesWaitForIt) {
    EXPECT_FALSE(window->Modeling.cbOptimal->isChecked());
    EXPECT_EQ(window->Modeling.cbOptimal->text(), QString::fromUtf8("Оптимальный фильтр (граница)"));
    EXPECT_FALSE(window->StudyInput().Optimal);
    EXPECT_FALSE(window->Modeling.FResultButtons[kOptimalChoice]->isEnabled());
    EXPECT_FALSE(window->Trajectories.FTrackButtons[kOptimalChoice]->isEnabled());
    // Its mark takes the colour table's slot after the five filters: navy.
    EXPECT_EQ(window->Modeling.FResultShapes[kOptimalChoice]->Color(), QColor(0, 0, 128));
    Run();
    ASSERT_TRUE(window->FResults.Complete());
    EXPECT_EQ(window->FResults.Optimal, nullptr);
    EXPECT_EQ(window->Modeling.grCriteria->DataMatrix()->Rows(), 1 + kFilterCount);
    EXPECT_FALSE(window->Modeling.FResultButtons[kOptimalChoice]->isEnabled());
}

TEST_F(WindowTest, BoundAddsTheSixthCurveChoiceAndEstimate) {
    window->Modeling.cbOptimal->setChecked(true);
    Run();
    ASSERT_TRUE(window->FResults.Complete());
    ASSERT_TRUE(window->FResults.Optimal && window->FResults.Optimal->Available());
    const FilterResult& bound = window->FResults.Optimal->Result;
    EXPECT_EQ(window->Modeling.grCriteria->DataMatrix()->Rows(), 2 + kFilterCount);

    ASSERT_TRUE(window->Modeling.FResultButtons[kOptimalChoice]->isEnabled());
    QTest::mouseClick(window->Modeling.FResultButtons[kOptimalChoice], Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_TRUE(window->Modeling.FResultButtons[kOptimalChoice]->isChecked());
    for (int row = 1; row < 9; ++row) {
        const double m = bound.MeanError->GetElement(row - 1);
        const double d = bound.ErrorVariance->GetElement(row - 1);
        EXPECT_EQ(ResultsText(3, row), Number(m));
        EXPECT_EQ(ResultsText(4, row), Number(d));
        EXPECT_EQ(ResultsText(5, row), Number(m * m + d));
    }

    window->pgMain->setCurrentWidget(window->Trajectories.tsTraction);
    QTest::mouseClick(window->Trajectories.FTrackButtons[kOptimalChoice], Qt::LeftButton, {}, QPoint(8, 8));
    window->Trajectories.trTrackNumber->setValue(7);
    const TMatrix& track = *window->Trajectories.grObject->DataMatrix();
    for (int k = 0; k < 8; ++k) EXPECT_EQ(track.GetElement(2, k), bound.Estimates->GetElement(k, 7));

    // Results gone: the choices fall back to the first filter.
    window->Modeling.btClear->click();
    EXPECT_TRUE(window->Modeling.FResultButtons[0]->isChecked());
    EXPECT_TRUE(window->Trajectories.FTrackButtons[0]->isChecked());
    EXPECT_FALSE(window->Modeling.FResultButtons[kOptimalChoice]->isEnabled());
}

TEST_F(WindowTest, UnavailableBoundIsToldAndTheRunKeepsItsResults) {
    window->Modeling.cbOptimal->setChecked(true);
    window->System.edMeasure->SetText("X + 0.25 * sin(W)");
    TMessageCatcher catcher;
    Run();
    ASSERT_TRUE(window->FResults.Complete());
    ASSERT_EQ(catcher.Messages().size(), 1u);
    EXPECT_TRUE(catcher.Messages()[0].Text.startsWith(
        QString::fromUtf8("Оптимальный фильтр недоступен: b(X, W) не аффинна по W при X = ")))
        << catcher.Messages()[0].Text.toStdString();
    EXPECT_EQ(catcher.Messages()[0].Icon, QMessageBox::Information);
    EXPECT_FALSE(window->Modeling.FResultButtons[kOptimalChoice]->isEnabled());
    EXPECT_EQ(window->Modeling.grCriteria->DataMatrix()->Rows(), 1 + kFilterCount);
}

TEST_F(WindowTest, ModellingPageWithTheBoundRenders) {
    window->Modeling.cbOptimal->setChecked(true);
    Run();
    window->Modeling.FResultButtons[kOptimalChoice]->setChecked(true);
    window->Trajectories.FTrackButtons[kOptimalChoice]->setChecked(true);
    for (QSize size : {window->DesignSize(), QSize(1280, 800)}) {
        window->resize(size);
        for (QWidget* page : {window->Modeling.tsModeling, window->Trajectories.tsTraction}) {
            window->pgMain->setCurrentWidget(page);
            QApplication::processEvents();
            const QString name = QString("window-optimal-%1-%2x%3.png")
                                     .arg(page == window->Modeling.tsModeling ? "modeling" : "traction")
                                     .arg(size.width())
                                     .arg(size.height());
            EXPECT_TRUE(window->grab().save(name));
        }
    }
}

}  // namespace
