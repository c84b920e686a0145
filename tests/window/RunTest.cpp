// The modelling run from the window: the count checks, the views a run fills,
// the failures it reports, and what survives a run and a clear.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

#include <cstring>

#include "app/study/ModellingRun.h"
#include "app/window/DrawGrid.h"
#include "app/window/FormulaField.h"
#include "platform/Cp1251.h"
#include "plot/VelaGraphic.h"
#include "tests/window/FailingAllocation.h"
#include "tests/window/MessageCatcher.h"
#include "tests/window/WindowFixture.h"

namespace {

// Runs the modelling from the window and checks the results object together with the views fed
// from it: plots, results table, track slider and caught messages. A test changes fields or
// formulas through the driver, starts a run and reads back what is shown. Two kinds of failure
// behave differently: a refused count stops before the old results are touched, while a failure in
// compiling, filtering or showing leaves no results and empty views. A message catcher has to
// exist before the run whose message it takes. The last test repeats a run without the window and
// compares the filters' estimates byte for byte.
const QString kStepsWarning =
    QString::fromUtf8("Целочисленное поле [число шагов]\nдолжно принадлежать множеству [2,100].");
// Both texts are compared whole, so the range and the line break are part of what the window must
// show.
const QString kIterationWarning =
    QString::fromUtf8("Целочисленное поле [число итераций]\nдолжно принадлежать множеству [10,30000].");

}  // namespace

TEST_F(WindowTest, RunFromTheInitialStudyFillsEveryView) {
    driver->Run();
    const TModellingResults& results = driver->Results();
    ASSERT_TRUE(results.Complete());
    // One header row and one row per step: 9 rows stand for 8 steps, the same 8 that the object
    // plot's matrix has as columns.
    EXPECT_EQ(driver->ResultsRowCount(), 9);
    // These compare addresses, not contents: the two plots show the matrices held by the results,
    // so they have to let go of them when the results are dropped.
    EXPECT_EQ(window->Modeling.grDispersion->DataMatrix(), results.DispersionData);
    EXPECT_EQ(window->Modeling.grCriteria->DataMatrix(), results.CriteriaData);
    ASSERT_NE(window->Trajectories.grObject->DataMatrix(), nullptr);
    ASSERT_NE(window->Trajectories.grMeasure->DataMatrix(), nullptr);
    EXPECT_EQ(window->Trajectories.grObject->DataMatrix()->Rows(), 5);
    EXPECT_EQ(window->Trajectories.grObject->DataMatrix()->Cols(), 8);
    EXPECT_EQ(window->Trajectories.grMeasure->DataMatrix()->Rows(), 2);
    // The slider counts realizations from 0, so 1000 of them give a maximum of 999, and position 0
    // is named iteration 1 in the tooltip.
    EXPECT_EQ(window->Trajectories.trTrackNumber->maximum(), 999);
    EXPECT_EQ(window->Trajectories.trTrackNumber->tickInterval(), 66);
    EXPECT_EQ(window->Trajectories.trTrackNumber->value(), 0);
    EXPECT_EQ(window->Trajectories.trTrackNumber->toolTip(),
              QString::fromUtf8("Траектории, полученные на итерации № 1"));
    // Every cell of the table has its number.
    for (int row = 1; row <= 8; ++row)
        for (int col = 0; col < 6; ++col) EXPECT_FALSE(driver->ResultsText(col, row).isEmpty()) << col << "," << row;
    EXPECT_FALSE(window->HasReportView());
}

// Ten is the smallest count the window accepts. The tick interval is a whole number and falls to 0
// here, which QSlider takes as leave to choose between its single step and page step, not as an
// absence of ticks.
TEST_F(WindowTest, TenRealizationsGiveTickFrequencyZero) {
    driver->SetRealizations("10");
    driver->Run();
    ASSERT_TRUE(driver->Results().Complete());
    EXPECT_EQ(window->Trajectories.trTrackNumber->maximum(), 9);
    EXPECT_EQ(window->Trajectories.trTrackNumber->tickInterval(), 0);
}

TEST_F(WindowTest, FailedCountChecksWarnAndKeepThePreviousResults) {
    driver->Run();
    // The address stands for the whole set of results: a clear or a failed run would turn FStates
    // into null, so finding the same pointer after each refusal shows that the old results stayed.
    const TMatrix* states = driver->Results().FStates;
    ASSERT_NE(states, nullptr);
    // The cases start from the modelling page, so that a jump to the system page for a bad step
    // count can be seen; the end of the loop returns there.
    driver->ShowPage(wpModeling);

    struct TCase {
        QLineEdit* Edit;
        const char* Text;
        QString Warning;
        TWindowPage Page;
    };
    // 1 and 101 lie just outside [2,100], and 30001 just above the other range. "2.0" and "1e3"
    // have values within range but are not written as whole numbers. 99999999999 does not fit in
    // 32 bits and must be refused, not wrapped into some accepted number.
    const TCase cases[] = {
        {window->System.edSteps, "1", kStepsWarning, wpSystem},
        {window->System.edSteps, "", kStepsWarning, wpSystem},
        {window->System.edSteps, "2.0", kStepsWarning, wpSystem},
        {window->System.edSteps, "101", kStepsWarning, wpSystem},
        {window->System.edSteps, "abc", kStepsWarning, wpSystem},
        {window->System.edSteps, "99999999999", kStepsWarning, wpSystem},
        {window->Modeling.edIteration, "5", kIterationWarning, wpModeling},
        {window->Modeling.edIteration, "30001", kIterationWarning, wpModeling},
        {window->Modeling.edIteration, "1e3", kIterationWarning, wpModeling},
    };
    for (const TCase& c : cases) {
        // The valid text is put back after the case, so only one field is bad at a time; otherwise
        // the warning could belong to a field left over from an earlier case.
        const QString before = c.Edit->text();
        c.Edit->setText(c.Text);
        {
            TMessageCatcher catcher;
            driver->PressRun();
            ASSERT_EQ(catcher.Messages().size(), 1u) << c.Text;
            EXPECT_EQ(catcher.Messages()[0].Title, QString::fromUtf8("Тирлан"));
            EXPECT_EQ(catcher.Messages()[0].Text, c.Warning) << c.Text;
            EXPECT_EQ(catcher.Messages()[0].Icon, QMessageBox::Warning);
        }
        EXPECT_EQ(driver->ShownPage(), c.Page) << c.Text;
        // The window's focusWidget() names the child chosen for focus even when the window itself
        // is not active. The bad text stays in that field for the user to correct.
        EXPECT_EQ(window->focusWidget(), c.Edit) << c.Text;
        EXPECT_EQ(driver->Results().FStates, states) << "results kept after " << c.Text;
        EXPECT_EQ(c.Edit->text(), QString(c.Text));
        c.Edit->setText(before);
        driver->ShowPage(wpModeling);
    }
}

// Unlike a refused count, a formula that does not compile costs the earlier results: the first run
// fills the views, so the empty ones at the end prove that the failing run dropped them.
TEST_F(WindowTest, SyntaxErrorInTauIsMarkedAndLeavesNoResults) {
    driver->Run();
    const QString tau = QString::fromUtf8("0.2 * * z");
    driver->TypeFormula(fiTau, tau);
    TMessageCatcher catcher;
    driver->Run();
    ASSERT_EQ(catcher.Messages().size(), 1u);
    const QString text = catcher.Messages()[0].Text;
    const QString stage = QString::fromUtf8(" на этапе компилирования tau(z, P)\n");
    ASSERT_TRUE(text.contains(stage)) << text.toStdString();
    EXPECT_TRUE(text.startsWith(QString::fromUtf8("Синтаксическая ошибка (")));
    // Skips the heading and the stage line, leaving only the formula with its markers.
    const QString marked = text.mid(text.indexOf(stage) + stage.size());
    EXPECT_TRUE(marked.contains(" { ") && marked.contains(" } ")) << marked.toStdString();
    // The markers are inserted around the faulty place and replace nothing, so taking them out
    // must give back the typed formula exactly.
    EXPECT_EQ(QString(marked).remove(" { ").remove(" } "), tau);
    EXPECT_EQ(driver->FormulaText(fiTau), tau);
    EXPECT_FALSE(driver->Results().Complete());
    EXPECT_EQ(driver->Results().FStates, nullptr);
    EXPECT_EQ(window->Modeling.grDispersion->DataMatrix(), nullptr);
    EXPECT_EQ(window->Trajectories.grObject->DataMatrix(), nullptr);
    EXPECT_EQ(window->Trajectories.trTrackNumber->maximum(), 0);
    EXPECT_TRUE(driver->ResultsText(1, 1).isEmpty());
}

// The second line of the message tells where the filter failed; there steps are counted from 0 and
// realizations from 1.
TEST_F(WindowTest, ZeroDivisionInTheFilterNamesItsStage) {
    driver->TypeFormula(fiF, "0");
    TMessageCatcher catcher;
    driver->Run();
    ASSERT_EQ(catcher.Messages().size(), 1u);
    EXPECT_EQ(catcher.Messages()[0].Text,
              QString::fromUtf8("Деление на ноль на этапе синтеза АОФ\nФильтр АОФ, шаг 0, реализация 1"));
    EXPECT_FALSE(driver->Results().Complete());
}

TEST_F(WindowTest, FailureWhileShowingTheResultsIsTheLastStagesAndLeavesNone) {
    driver->Run();
    // 100 steps and 10 realizations: the trajectory matrix, 5 x 100 doubles, is
    // the only block of that size; it is made after the run, for the views.
    driver->SetSteps("100");
    driver->SetRealizations("10");
    // With 8-byte doubles this is 4000 bytes. The states matrix of the same run, 100 x 10, takes
    // 8000 and so is not hit.
    FailNextArrayAllocationOf(5 * 100 * sizeof(double));
    TMessageCatcher catcher;
    driver->Run();
    // Proves that the armed failure was used up. If the matrix changed its size, the failure would
    // stay pending and the checks below would say nothing about this stage.
    EXPECT_FALSE(ArrayAllocationFailurePending());
    ASSERT_EQ(catcher.Messages().size(), 1u);
    EXPECT_EQ(catcher.Messages()[0].Text,
              QString::fromUtf8("Недостаточно оперативной памяти на этапе формирования графиков критериев"));
    EXPECT_EQ(catcher.Messages()[0].Icon, QMessageBox::Warning);
    ExpectNoResults();
    // The next run shows everything again.
    driver->Run();
    EXPECT_TRUE(driver->Results().Complete());
    EXPECT_NE(window->Trajectories.grObject->DataMatrix(), nullptr);
}

TEST_F(WindowTest, BadFormulaTextsAreReportedNotCrashed) {
    const QString snowman = QString::fromUtf8("X + \u2603");
    QString longText = "X";
    // Adds 3000 terms of 6 characters each, 18001 characters in all, whose value is still that of
    // X, so this long formula has to run.
    for (int i = 0; i < 3000; ++i) longText += " + 0*X";
    struct TCase {
        QString Text;
        bool Runs;
    };
    // An empty formula is refused like a wrong one, and 5000 unclosed brackets must end in a
    // message instead of exhausting the stack through nesting.
    const TCase cases[] = {{snowman, false}, {QString(), false}, {longText, true}, {QString(5000, '('), false}};
    for (const TCase& c : cases) {
        driver->TypeFormula(fiObject, c.Text);
        TMessageCatcher catcher;
        driver->Run();
        EXPECT_EQ(driver->Results().Complete(), c.Runs) << c.Text.left(20).toStdString();
        // A message and complete results exclude each other: a run that completes says nothing,
        // and one that fails must speak.
        EXPECT_EQ(catcher.Messages().empty(), c.Runs) << c.Text.left(20).toStdString();
        EXPECT_EQ(driver->FormulaText(fiObject), c.Text);
    }
    // The character outside code page 1251 reaches the compiler as '?'.
    driver->TypeFormula(fiObject, snowman);
    TMessageCatcher catcher;
    driver->Run();
    ASSERT_EQ(catcher.Messages().size(), 1u);
    // The compiler gets "X + ?" and puts " { " and " } " around the question mark. The space after
    // the plus and the one opening the marker give the two spaces expected here.
    EXPECT_TRUE(catcher.Messages()[0].Text.endsWith("X +  { ? } ")) << catcher.Messages()[0].Text.toStdString();
}

// Both the $ and the 0x prefix are read as hexadecimal: $10 is 16 steps, hence 17 table rows with
// the header, and 0x64 is 100 realizations.
TEST_F(WindowTest, HexadecimalCountsAreCounts) {
    driver->SetSteps("$10");
    driver->SetRealizations("0x64");
    driver->Run();
    ASSERT_TRUE(driver->Results().Complete());
    EXPECT_EQ(driver->Results().FStates->Rows(), 16);
    EXPECT_EQ(driver->Results().FStates->Cols(), 100);
    EXPECT_EQ(driver->ResultsRowCount(), 17);
    EXPECT_FALSE(driver->ResultsText(1, 16).isEmpty());
}

TEST_F(WindowTest, FieldsKeepWhatWasTypedThroughARunAndAClear) {
    driver->TypeFormula(fiObject, "0.5 * X + V");
    // The leading blank does not stop the text from being read as 12, and the field must still
    // show it after the run and the clear.
    driver->SetSteps(" 12");
    driver->SetRealizations("200");
    driver->SetFixing(false);
    driver->Run();
    ASSERT_TRUE(driver->Results().Complete());
    EXPECT_EQ(driver->Results().FStates->Rows(), 12);
    driver->PressClear();
    EXPECT_FALSE(driver->Results().Complete());
    EXPECT_EQ(driver->FormulaText(fiObject), QString("0.5 * X + V"));
    EXPECT_EQ(driver->StepsText(), QString(" 12"));
    EXPECT_EQ(driver->RealizationsText(), QString("200"));
    EXPECT_FALSE(window->Modeling.cbFixing->isChecked());
    EXPECT_EQ(driver->ResultsRowCount(), 13);
}

TEST_F(WindowTest, ClearEmptiesEveryView) {
    driver->Run();
    driver->PressClear();
    EXPECT_EQ(driver->Results().FStates, nullptr);
    for (TVelaGraphic* plot : {window->Modeling.grDispersion, window->Modeling.grCriteria,
                               window->Trajectories.grObject, window->Trajectories.grMeasure})
        EXPECT_EQ(plot->DataMatrix(), nullptr);
    EXPECT_EQ(window->Trajectories.trTrackNumber->maximum(), 0);
    EXPECT_EQ(window->Trajectories.trTrackNumber->value(), 0);
    // The first column holds step numbers counted from 0, so row 3 shows 2. A clear keeps this
    // column and the row count, and empties the cells beside it.
    EXPECT_EQ(driver->ResultsText(0, 3), QString("2"));
    EXPECT_TRUE(driver->ResultsText(2, 3).isEmpty());
}

TEST_F(WindowTest, FixedRunsGiveIdenticalTables) {
    driver->Run();
    std::vector<QString> first;
    // Column 0 is left out because it holds the step number, which would match in any two runs;
    // the vector therefore keeps column 1 at index 0.
    for (int col = 1; col < 6; ++col) first.push_back(driver->ResultsText(col, 4));
    driver->Run();
    for (int col = 1; col < 6; ++col) EXPECT_EQ(driver->ResultsText(col, 4), first[col - 1]);
}

TEST_F(WindowTest, EnterStartsTheRunFromTheModellingPage) {
    driver->ShowPage(wpModeling);
    window->Modeling.edIteration->setFocus();
    QTest::keyClick(window->Modeling.edIteration, Qt::Key_Return);
    EXPECT_TRUE(driver->Results().Complete());
}

// Return must act on the focused button. Had it started the run instead, the results would be
// complete again.
TEST_F(WindowTest, EnterOnTheFocusedClearButtonClears) {
    driver->Run();
    driver->ShowPage(wpModeling);
    window->Modeling.btClear->setFocus();
    QTest::keyClick(window->Modeling.btClear, Qt::Key_Return);
    EXPECT_FALSE(driver->Results().Complete());
    // On another page the run button is out of sight and Enter does nothing.
    driver->ShowPage(wpStructure);
    window->Structure.edTau->setFocus();
    QTest::keyClick(window->Structure.edTau->lineEdit(), Qt::Key_Return);
    EXPECT_FALSE(driver->Results().Complete());
}

// The growth model reads the step number in a(X, V) and tau: the window runs it,
// with the bound, as the run without a window does.
TEST_F(WindowTest, GrowthModelRunsWithTheSameDoublesAsTheRunWithoutWindow) {
    window->LoadStudyFile(TIRLAN_SOURCE_DIR "/Examples/growth-model.sfd");
    driver->SetRealizations("100");
    driver->SetOptimal(true);
    TMessageCatcher messages;
    driver->Run();
    EXPECT_TRUE(messages.Messages().empty());
    const TModellingResults& shown = driver->Results();
    ASSERT_TRUE(shown.Complete());
    ASSERT_TRUE(shown.Optimal && shown.Optimal->Available()) << Cp1251ToUtf8(shown.Optimal->Unavailable);

    TModellingResults serial;
    TRunControl control;
    // A single thread gives a reference that does not depend on how work is shared out between
    // threads.
    control.Threads = 1;
    ASSERT_FALSE(RunModelling(window->StudyInput(), *window->FConstants, serial, control));
    // The byte comparison is stricter than ==: it tells 0.0 from -0.0 and accepts equal NaNs. The
    // size is taken from the states, so it relies on the estimates having the same rows and
    // columns.
    for (int f = 0; f < kFilterCount; ++f)
        EXPECT_EQ(std::memcmp(shown.Filter(f).Estimates->Data(), serial.Filter(f).Estimates->Data(),
                              sizeof(double) * serial.FStates->Rows() * serial.FStates->Cols()),
                  0)
            << FilterName(f);
}
