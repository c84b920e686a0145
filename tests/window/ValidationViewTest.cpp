// The validation sample and the seed in the window: the option on
// "Моделирование", the switch of the results table and the criteria plot,
// the loss of the chosen filter, the seed on the status bar, and the sample's
// failure told after the training results.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "app/study/ValidationResults.h"
#include "app/window/DrawGrid.h"
#include "app/window/FormulaField.h"
#include "core/NumberText.h"
#include "platform/Cp1251.h"
#include "plot/VelaGraphic.h"
#include "tests/window/MessageCatcher.h"
#include "tests/window/WindowFixture.h"

namespace {

QString Number(double value) { return QString::fromStdString(Cp1251ToUtf8(RealToText(value))); }

}  // namespace

TEST_F(WindowTest, WithoutTheSampleTheRunShowsItsSeedAndNothingElseChanges) {
    EXPECT_FALSE(window->Modeling.cbValidation->isChecked());
    EXPECT_FALSE(window->Modeling.edValidation->isEnabled());
    EXPECT_FALSE(window->Modeling.pnSampleSwitch->isEnabled());
    EXPECT_TRUE(window->lbSeed->text().isEmpty());
    Run();
    ASSERT_TRUE(window->FResults.Complete());
    EXPECT_EQ(window->lbSeed->text(), QString::fromUtf8("Зерно датчика: 0"));
    EXPECT_FALSE(window->Modeling.pnSampleSwitch->isEnabled());
    EXPECT_TRUE(window->Modeling.lbValidationLoss->text().isEmpty());
    EXPECT_EQ(window->Modeling.grCriteria->DataMatrix(), window->FResults.CriteriaData);
    EXPECT_TRUE(window->Modeling.grCriteria->AutoReal);

    // A clock-seeded run shows the clock's value; clearing forgets it.
    window->Modeling.cbFixing->setChecked(false);
    Run();
    ASSERT_TRUE(window->FResults.Seed);
    EXPECT_EQ(window->lbSeed->text(), QString::fromUtf8("Зерно датчика: %1").arg(*window->FResults.Seed));
    window->Modeling.btClear->click();
    EXPECT_TRUE(window->lbSeed->text().isEmpty());
}

TEST_F(WindowTest, SwitchShowsTheSampleInTheTableAndThePlotOnOneScale) {
    window->Modeling.cbValidation->setChecked(true);
    EXPECT_TRUE(window->Modeling.edValidation->isEnabled());
    window->Modeling.edValidation->setText("300");
    Run();
    const TModellingResults& results = window->FResults;
    ASSERT_TRUE(results.Complete());
    ASSERT_NE(results.Validation, nullptr);
    EXPECT_EQ(results.Validation->Iterations, 300);
    EXPECT_TRUE(window->Modeling.pnSampleSwitch->isEnabled());
    EXPECT_TRUE(window->Modeling.rbTraining->isChecked());
    EXPECT_EQ(ResultsText(1, 1), Number(results.FStateMean->GetElement(0)));
    const TRealRect trainingRange = window->Modeling.grCriteria->RealRect();

    window->Modeling.FResultButtons[1]->setChecked(true);
    QTest::mouseClick(window->Modeling.rbValidation, Qt::LeftButton);
    EXPECT_TRUE(window->ShowsValidation());
    const TValidationResults& v = *results.Validation;
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(ResultsText(1, k + 1), Number(v.StateMean->GetElement(k)));
        EXPECT_EQ(ResultsText(2, k + 1), Number(v.StateVariance->GetElement(k)));
        EXPECT_EQ(ResultsText(3, k + 1), Number(v.Filters[1].MeanError->GetElement(k)));
        EXPECT_EQ(ResultsText(5, k + 1), Number(Criterion(v.Filters[1], k)));
    }
    EXPECT_EQ(window->Modeling.grCriteria->DataMatrix(), v.CriteriaData.get());
    const TRealRect validationRange = window->Modeling.grCriteria->RealRect();
    EXPECT_EQ(validationRange.YMin, trainingRange.YMin);
    EXPECT_EQ(validationRange.YMax, trainingRange.YMax);

    // The loss of the chosen filter: its criteria summed over the steps, sample against run.
    double training = 0, validation = 0;
    for (int k = 0; k < 8; ++k) {
        training += Criterion(results.Filter(1), k);
        validation += Criterion(v.Filters[1], k);
    }
    const double loss = 100 * (validation / training - 1);
    EXPECT_EQ(window->Modeling.lbValidationLoss->text(),
              QString("%1%2 %").arg(loss >= 0 ? "+" : "").arg(loss, 0, 'f', 1));

    window->pgMain->setCurrentWidget(window->Modeling.tsModeling);
    QApplication::processEvents();
    EXPECT_TRUE(window->grab().save("window-validation-sample.png"));

    QTest::mouseClick(window->Modeling.rbTraining, Qt::LeftButton);
    EXPECT_EQ(ResultsText(1, 1), Number(results.FStateMean->GetElement(0)));
    EXPECT_EQ(window->Modeling.grCriteria->DataMatrix(), results.CriteriaData);

    // A run without the sample after one with it: the switch goes back and the plot fits its own data again.
    QTest::mouseClick(window->Modeling.rbValidation, Qt::LeftButton);
    window->Modeling.cbValidation->setChecked(false);
    Run();
    EXPECT_EQ(results.Validation, nullptr);
    EXPECT_TRUE(window->Modeling.rbTraining->isChecked());
    EXPECT_FALSE(window->Modeling.pnSampleSwitch->isEnabled());
    EXPECT_TRUE(window->Modeling.grCriteria->AutoReal);
    EXPECT_EQ(ResultsText(1, 1), Number(results.FStateMean->GetElement(0)));
}

// Cleared while the sample is shown, the criteria plot lets go of every matrix
// before the results are freed; before, switching back to the run's own
// criteria handed the plot the matrix about to be freed.
TEST_F(WindowTest, ClearingWhileTheSampleIsShownLeavesThePlotNoMatrix) {
    window->Modeling.cbValidation->setChecked(true);
    Run();
    ASSERT_NE(window->FResults.Validation, nullptr);
    QTest::mouseClick(window->Modeling.rbValidation, Qt::LeftButton);
    ASSERT_TRUE(window->ShowsValidation());
    window->ClearResults();
    EXPECT_EQ(window->Modeling.grCriteria->DataMatrix(), nullptr);
    EXPECT_TRUE(window->Modeling.rbTraining->isChecked());
}

TEST_F(WindowTest, SampleSizeIsCheckedLikeTheRealizationsAndEmptyMeansTheSame) {
    window->Modeling.cbValidation->setChecked(true);
    Run();
    ASSERT_NE(window->FResults.Validation, nullptr);
    EXPECT_EQ(window->FResults.Validation->Iterations, 1000);
    const TMatrix* states = window->FResults.FStates;
    for (const char* text : {"9", "30001", "abc"}) {
        window->Modeling.edValidation->setText(text);
        TMessageCatcher catcher;
        window->Modeling.btModeling->click();
        ASSERT_EQ(catcher.Messages().size(), 1u) << text;
        EXPECT_EQ(catcher.Messages()[0].Text,
                  QString::fromUtf8("Целочисленное поле [число итераций проверки]\nдолжно принадлежать множеству "
                                    "[10,30000]."));
        EXPECT_EQ(window->FResults.FStates, states) << text;
    }
    // Off, the sample's field is not looked at.
    window->Modeling.cbValidation->setChecked(false);
    Run();
    EXPECT_TRUE(window->FResults.Complete());
}

TEST_F(WindowTest, FaultOfTheSampleIsToldAfterTheTrainingResultsAreShown) {
    window->System.edObject->setEditText("0.5 * X + V + 0 * sqrt(V + 3)");
    window->System.edSteps->setText("3");
    window->Modeling.edIteration->setText("10");
    window->Modeling.cbValidation->setChecked(true);
    window->Modeling.edValidation->setText("30000");
    TMessageCatcher catcher;
    Run();
    ASSERT_EQ(catcher.Messages().size(), 1u);
    EXPECT_EQ(catcher.Messages()[0].Text,
              QString::fromUtf8("Ошибка в операциях с плавающей точкой на этапе моделирования выборки проверки\n"
                                "Проверочная выборка не построена; результаты обучающей выборки сохранены."));
    EXPECT_EQ(catcher.Messages()[0].Icon, QMessageBox::Warning);
    EXPECT_TRUE(window->FResults.Complete());
    EXPECT_EQ(window->Modeling.grCriteria->DataMatrix(), window->FResults.CriteriaData);
    EXPECT_FALSE(window->Modeling.pnSampleSwitch->isEnabled());
    EXPECT_FALSE(ResultsText(5, 1).isEmpty());
}

// With the bound, the sample has a bound of its own: the sixth choice and the
// sixth curve show it when the switch shows the sample.
TEST_F(WindowTest, BoundOfTheSampleIsTheSixthChoiceOnTheSample) {
    window->Modeling.cbOptimal->setChecked(true);
    window->Modeling.cbValidation->setChecked(true);
    window->Modeling.edValidation->setText("400");
    Run();
    const TModellingResults& results = window->FResults;
    ASSERT_TRUE(results.Complete());
    ASSERT_NE(results.Validation, nullptr);
    ASSERT_TRUE(results.Validation->Optimal && results.Validation->Optimal->Available());
    const FilterResult& bound = results.Validation->Optimal->Result;
    window->Modeling.FResultButtons[kOptimalChoice]->setChecked(true);
    QTest::mouseClick(window->Modeling.rbValidation, Qt::LeftButton);
    EXPECT_EQ(window->Modeling.grCriteria->DataMatrix()->Rows(), 2 + kFilterCount);
    for (int row = 1; row < 9; ++row) {
        EXPECT_EQ(ResultsText(3, row), Number(bound.MeanError->GetElement(row - 1)));
        EXPECT_EQ(ResultsText(5, row), Number(Criterion(bound, row - 1)));
    }
    EXPECT_FALSE(window->Modeling.lbValidationLoss->text().isEmpty());
    window->pgMain->setCurrentWidget(window->Modeling.tsModeling);
    QApplication::processEvents();
    EXPECT_TRUE(window->grab().save("window-validation-with-bound.png"));
}
