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
#include "app/window/WidgetText.h"
#include "core/NumberText.h"
#include "plot/VelaGraphic.h"
#include "tests/window/MessageCatcher.h"
#include "tests/window/WindowFixture.h"

namespace {

QString Number(double value) { return Cp1251Text(RealToText(value)); }

}  // namespace

TEST_F(WindowTest, WithoutTheSampleTheRunShowsItsSeedAndNothingElseChanges) {
    EXPECT_FALSE(window->Modeling.cbValidation->isChecked());
    EXPECT_FALSE(window->Modeling.edValidation->isEnabled());
    EXPECT_FALSE(window->Modeling.pnSampleSwitch->isEnabled());
    EXPECT_TRUE(driver->SeedText().isEmpty());
    driver->Run();
    ASSERT_TRUE(driver->Results().Complete());
    EXPECT_EQ(driver->SeedText(), QString::fromUtf8("Зерно датчика: 0"));
    EXPECT_FALSE(window->Modeling.pnSampleSwitch->isEnabled());
    EXPECT_TRUE(driver->ValidationLossText().isEmpty());
    EXPECT_EQ(window->Modeling.grCriteria->DataMatrix(), driver->Results().CriteriaData);
    EXPECT_TRUE(window->Modeling.grCriteria->AutoReal);

    // A clock-seeded run shows the clock's value; clearing forgets it.
    driver->SetFixing(false);
    driver->Run();
    ASSERT_TRUE(driver->Results().Seed);
    EXPECT_EQ(driver->SeedText(), QString::fromUtf8("Зерно датчика: %1").arg(*driver->Results().Seed));
    driver->PressClear();
    EXPECT_TRUE(driver->SeedText().isEmpty());
}

TEST_F(WindowTest, SwitchShowsTheSampleInTheTableAndThePlotOnOneScale) {
    driver->SetValidation(true);
    EXPECT_TRUE(window->Modeling.edValidation->isEnabled());
    driver->SetValidationRealizations("300");
    driver->Run();
    const TModellingResults& results = driver->Results();
    ASSERT_TRUE(results.Complete());
    ASSERT_NE(results.Validation, nullptr);
    EXPECT_EQ(results.Validation->Iterations, 300);
    EXPECT_TRUE(window->Modeling.pnSampleSwitch->isEnabled());
    EXPECT_TRUE(window->Modeling.rbTraining->isChecked());
    EXPECT_EQ(driver->ResultsText(1, 1), Number(results.FStateMean->GetElement(0)));
    const TRealRect trainingRange = window->Modeling.grCriteria->RealRect();
    const TRealRect trainingDispersionRange = window->Modeling.grDispersion->RealRect();
    EXPECT_EQ(window->Modeling.grDispersion->DataMatrix(), results.DispersionData);

    driver->ChooseFilter(1);
    QTest::mouseClick(window->Modeling.rbValidation, Qt::LeftButton);
    EXPECT_TRUE(window->ShowsValidation());
    const TValidationResults& v = *results.Validation;
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(driver->ResultsText(1, k + 1), Number(v.StateMean->GetElement(k)));
        EXPECT_EQ(driver->ResultsText(2, k + 1), Number(v.StateVariance->GetElement(k)));
        EXPECT_EQ(driver->ResultsText(3, k + 1), Number(v.Filters[1].MeanError->GetElement(k)));
        EXPECT_EQ(driver->ResultsText(5, k + 1), Number(Criterion(v.Filters[1], k)));
    }
    EXPECT_EQ(window->Modeling.grCriteria->DataMatrix(), v.CriteriaData.get());
    const TRealRect validationRange = window->Modeling.grCriteria->RealRect();
    EXPECT_EQ(validationRange.YMin, trainingRange.YMin);
    EXPECT_EQ(validationRange.YMax, trainingRange.YMax);
    // The state variance plot shows the D[x] the table shows, on one scale with the run's.
    const TMatrix* dispersion = window->Modeling.grDispersion->DataMatrix();
    ASSERT_NE(dispersion, nullptr);
    ASSERT_EQ(dispersion->Rows(), 2);
    ASSERT_EQ(dispersion->Cols(), 8);
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(dispersion->GetElement(0, k), k);
        EXPECT_EQ(dispersion->GetElement(1, k), v.StateVariance->GetElement(k));
    }
    EXPECT_EQ(window->Modeling.grDispersion->RealRect().YMin, trainingDispersionRange.YMin);
    EXPECT_EQ(window->Modeling.grDispersion->RealRect().YMax, trainingDispersionRange.YMax);

    // The loss of the chosen filter: its criteria summed over the steps, sample against run.
    double training = 0, validation = 0;
    for (int k = 0; k < 8; ++k) {
        training += Criterion(results.Filter(1), k);
        validation += Criterion(v.Filters[1], k);
    }
    const double loss = 100 * (validation / training - 1);
    EXPECT_EQ(driver->ValidationLossText(), QString("%1%2 %").arg(loss >= 0 ? "+" : "").arg(loss, 0, 'f', 1));

    driver->ShowPage(wpModeling);
    QApplication::processEvents();
    EXPECT_TRUE(window->grab().save("window-validation-sample.png"));

    QTest::mouseClick(window->Modeling.rbTraining, Qt::LeftButton);
    EXPECT_EQ(driver->ResultsText(1, 1), Number(results.FStateMean->GetElement(0)));
    EXPECT_EQ(window->Modeling.grCriteria->DataMatrix(), results.CriteriaData);
    EXPECT_EQ(window->Modeling.grDispersion->DataMatrix(), results.DispersionData);

    // A run without the sample after one with it: the switch goes back and the plot fits its own data again.
    QTest::mouseClick(window->Modeling.rbValidation, Qt::LeftButton);
    driver->SetValidation(false);
    driver->Run();
    EXPECT_EQ(results.Validation, nullptr);
    EXPECT_TRUE(window->Modeling.rbTraining->isChecked());
    EXPECT_FALSE(window->Modeling.pnSampleSwitch->isEnabled());
    EXPECT_TRUE(window->Modeling.grCriteria->AutoReal);
    EXPECT_TRUE(window->Modeling.grDispersion->AutoReal);
    EXPECT_EQ(driver->ResultsText(1, 1), Number(results.FStateMean->GetElement(0)));
}

// Cleared while the sample is shown, the criteria plot lets go of every matrix
// before the results are freed; before, switching back to the run's own
// criteria handed the plot the matrix about to be freed.
TEST_F(WindowTest, ClearingWhileTheSampleIsShownLeavesThePlotNoMatrix) {
    driver->SetValidation(true);
    driver->Run();
    ASSERT_NE(driver->Results().Validation, nullptr);
    QTest::mouseClick(window->Modeling.rbValidation, Qt::LeftButton);
    ASSERT_TRUE(window->ShowsValidation());
    window->ClearResults();
    EXPECT_EQ(window->Modeling.grCriteria->DataMatrix(), nullptr);
    EXPECT_EQ(window->Modeling.grDispersion->DataMatrix(), nullptr);
    EXPECT_TRUE(window->Modeling.rbTraining->isChecked());
}

TEST_F(WindowTest, SampleSizeIsCheckedLikeTheRealizationsAndEmptyMeansTheSame) {
    driver->SetValidation(true);
    driver->Run();
    ASSERT_NE(driver->Results().Validation, nullptr);
    EXPECT_EQ(driver->Results().Validation->Iterations, 1000);
    const TMatrix* states = driver->Results().FStates;
    for (const char* text : {"9", "30001", "abc"}) {
        driver->SetValidationRealizations(text);
        TMessageCatcher catcher;
        driver->PressRun();
        ASSERT_EQ(catcher.Messages().size(), 1u) << text;
        EXPECT_EQ(catcher.Messages()[0].Text,
                  QString::fromUtf8("Целочисленное поле [число итераций проверки]\nдолжно принадлежать множеству "
                                    "[10,30000]."));
        EXPECT_EQ(driver->Results().FStates, states) << text;
    }
    // Off, the sample's field is not looked at.
    driver->SetValidation(false);
    driver->Run();
    EXPECT_TRUE(driver->Results().Complete());
}

TEST_F(WindowTest, FaultOfTheSampleIsToldAfterTheTrainingResultsAreShown) {
    driver->TypeFormula(fiObject, "0.5 * X + V + 0 * sqrt(V + 3)");
    driver->SetSteps("3");
    driver->SetRealizations("10");
    driver->SetValidation(true);
    driver->SetValidationRealizations("30000");
    TMessageCatcher catcher;
    driver->Run();
    ASSERT_EQ(catcher.Messages().size(), 1u);
    EXPECT_EQ(catcher.Messages()[0].Text,
              QString::fromUtf8("Ошибка в операциях с плавающей точкой на этапе моделирования выборки проверки\n"
                                "Формула a(X, V), шаг 1, реализация 210, X = -0.25603009570134183, V = "
                                "-3.0581656292184727\n"
                                "Проверочная выборка не построена; результаты обучающей выборки сохранены."));
    EXPECT_EQ(catcher.Messages()[0].Icon, QMessageBox::Warning);
    EXPECT_TRUE(driver->Results().Complete());
    EXPECT_EQ(window->Modeling.grCriteria->DataMatrix(), driver->Results().CriteriaData);
    EXPECT_FALSE(window->Modeling.pnSampleSwitch->isEnabled());
    EXPECT_FALSE(driver->ResultsText(5, 1).isEmpty());
}

// With the bound, the sample has a bound of its own: the sixth choice and the
// sixth curve show it when the switch shows the sample.
TEST_F(WindowTest, BoundOfTheSampleIsTheSixthChoiceOnTheSample) {
    driver->SetOptimal(true);
    driver->SetValidation(true);
    driver->SetValidationRealizations("400");
    driver->Run();
    const TModellingResults& results = driver->Results();
    ASSERT_TRUE(results.Complete());
    ASSERT_NE(results.Validation, nullptr);
    ASSERT_TRUE(results.Validation->Optimal && results.Validation->Optimal->Available());
    const FilterResult& bound = results.Validation->Optimal->Result;
    driver->ChooseFilter(kOptimalChoice);
    QTest::mouseClick(window->Modeling.rbValidation, Qt::LeftButton);
    EXPECT_EQ(window->Modeling.grCriteria->DataMatrix()->Rows(), 2 + kFilterCount);
    for (int row = 1; row < 9; ++row) {
        EXPECT_EQ(driver->ResultsText(3, row), Number(bound.MeanError->GetElement(row - 1)));
        EXPECT_EQ(driver->ResultsText(5, row), Number(Criterion(bound, row - 1)));
    }
    EXPECT_FALSE(driver->ValidationLossText().isEmpty());
    driver->ShowPage(wpModeling);
    QApplication::processEvents();
    EXPECT_TRUE(window->grab().save("window-validation-with-bound.png"));
}
