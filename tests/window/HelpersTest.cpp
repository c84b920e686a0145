// The window's helpers: the message box, the field check, files, the home
// directory, and what the window shows at start.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QWebEngineView>

#include <filesystem>
#include <fstream>

#include "app/window/Application.h"
#include "app/window/FormulaField.h"
#include "app/window/HomeDir.h"
#include "app/window/InputChecks.h"
#include "app/window/SystemHelpers.h"
#include "platform/Cp1251.h"
#include "platform/Exceptions.h"
#include "tests/window/MessageCatcher.h"
#include "tests/window/WindowFixture.h"

// Only the last path component counts, and it has to be the whole name, compared without regard to
// case. "/opt/App/TIRLAN" gives "/opt/App/": the folder keeps its own case and its trailing slash.
// A folder called tirlan higher up does not match, nor does a longer name such as tirlan-batch;
// these and an empty path give an empty string.
TEST(HomeDir, IsTheFolderOfAProgramNamedTirlanInAnyCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/app/tirlan", "/opt/app/"},
        {"/opt/App/TIRLAN", "/opt/App/"},
        {"/home/u/TirLan", "/home/u/"},
        {"/home/tirlan/build/app/window/tirlan", "/home/tirlan/build/app/window/"},
        {"/opt/app/tirlan-batch", ""},
        {"/opt/tirlan/other", ""},
        {"", ""},
    };
    for (const auto& [path, home] : cases) EXPECT_EQ(HomeDirOf(path), home) << path;
}

TEST(Files, DeleteFileIfExistsErasesOrReportsTheFailure) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "tirlan-window-delete.txt";
    // The stream is a temporary, so the file is written and closed by the end of this statement,
    // before the deletion below.
    std::ofstream(file) << "x";
    EXPECT_TRUE(DeleteFileIfExists(file.string()));
    EXPECT_FALSE(std::filesystem::exists(file));
    // The file is already gone here: a missing file counts as success, so callers need not check
    // for existence first. Only a file that is there and cannot be erased throws.
    EXPECT_TRUE(DeleteFileIfExists(file.string()));
    // A file that cannot be erased, even by the root user.
    EXPECT_THROW(DeleteFileIfExists("/proc/version"), EInOutError);
}

TEST(Files, CurrentDirectoryIsThePlatformsOne) {
    EXPECT_EQ(CurrentDirectory(), std::filesystem::current_path().string());
}

TEST_F(WindowTest, EveryMessageBoxCarriesTheApplicationTitle) {
    // The catcher has to be alive before the first box opens. It answers No, which ShowAppMessage
    // returns as idNo, and keeps the boxes in the order shown: the question is message 0, the
    // About box message 1.
    TMessageCatcher catcher(QMessageBox::No);
    EXPECT_EQ(ShowAppMessage(Cp1251("Сбросить все данные?"), msQuestion), idNo);
    window->Menu.miAbout->trigger();
    ASSERT_EQ(catcher.Messages().size(), 2u);
    for (const TShownMessage& message : catcher.Messages()) EXPECT_EQ(message.Title, QString::fromUtf8("Тирлан"));
    EXPECT_EQ(catcher.Messages()[0].Icon, QMessageBox::Question);
    EXPECT_EQ(catcher.Messages()[1].Text, QString::fromUtf8("Тирлан 1.6"));
    EXPECT_EQ(catcher.Messages()[1].Icon, QMessageBox::Information);
}

TEST_F(WindowTest, DisabledOrHiddenFieldsPassEveryCheck) {
    // The field is a child of the page but lives on the stack. It is destroyed at the end of the
    // test, before the window, and so leaves its parent's list of children and is not deleted
    // twice.
    QLineEdit field(window->System.tsSystem);
    // Empty text fails ckText in a field that is checked, so a pass below comes from the field's
    // state and not from its contents.
    field.setText("");
    TMessageCatcher catcher;
    field.setEnabled(false);
    for (int kind : {ckIdentifier, ckInteger, ckReal, ckText})
        EXPECT_TRUE(CheckEditField(&field, "f", kind, 1, 2, 15)) << kind;
    // Enabled again, so that the second loop passes because the field is hidden and not because it
    // is disabled.
    field.setEnabled(true);
    field.hide();
    for (int kind : {ckIdentifier, ckInteger, ckReal, ckText})
        EXPECT_TRUE(CheckEditField(&field, "f", kind, 1, 2, 15)) << kind;
    EXPECT_TRUE(catcher.Messages().empty());
}

TEST_F(WindowTest, AFailingFieldOnAHiddenPageIsCheckedAndFocused) {
    driver->ShowPage(wpStructure);
    TMessageCatcher catcher;
    // With the initial formula in place the check passes silently, which makes the single message
    // counted below the one for the emptied field.
    EXPECT_TRUE(CheckEditField(window->System.edObject, Cp1251("объект"), ckText, 0, 0, 0));
    EXPECT_TRUE(catcher.Messages().empty());
    driver->TypeFormula(fiObject, "");
    EXPECT_FALSE(CheckEditField(window->System.edObject, Cp1251("объект"), ckText, 0, 0, 0));
    ASSERT_EQ(catcher.Messages().size(), 1u);
    EXPECT_EQ(catcher.Messages()[0].Text, QString::fromUtf8("Строковое поле [объект] пусто."));
    // The focus may sit in a child of the formula field, such as its line editor, so either the
    // field or a descendant is accepted.
    EXPECT_TRUE(window->System.edObject->isAncestorOf(window->focusWidget()) ||
                window->focusWidget() == window->System.edObject);
}

TEST_F(WindowTest, StartsWithTheInitialStudyOnTheFirstPage) {
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Тирлан"));
    EXPECT_EQ(window->size(), window->DesignSize());
    EXPECT_EQ(driver->ShownPage(), wpSystem);
    EXPECT_EQ(window->pgMain->tabPosition(), QTabWidget::South);
    const char* pages[] = {"Система", "Структурные функции", "Моделирование", "Траектории", "Отчет"};
    for (int page = 0; page < 5; ++page) EXPECT_EQ(window->pgMain->tabText(page), QString::fromUtf8(pages[page]));
    const TStudyInput input = window->StudyInput();
    const TStudyInput initial = InitialStudy();
    EXPECT_EQ(input.Formulas, initial.Formulas);
    EXPECT_EQ(input.Steps, 8);
    EXPECT_EQ(input.Iterations, 1000);
    EXPECT_TRUE(input.Fixing);
    EXPECT_EQ(window->Structure.edTau->statusTip(), QString::fromUtf8("Структурная функция tau(z, P), k - номер шага"));
    EXPECT_TRUE(window->Modeling.btModeling->isDefault());
    EXPECT_EQ(driver->ConstantCount(), 0);
    EXPECT_TRUE(window->FHomeDir.empty());
    // The study commands and the report are on outside lab mode.
    for (QAction* command : {window->Menu.miClear, window->Menu.miLoad, window->Menu.miSave})
        EXPECT_TRUE(command->isEnabled());
    EXPECT_TRUE(window->Report.btReport->isEnabled());
    EXPECT_EQ(window->Menu.miLoad->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_EQ(window->Menu.miSave->shortcut(), QKeySequence(Qt::Key_F2));
}

TEST_F(WindowTest, TheReportViewerIsMadeOnlyWhenAsked) {
    // Running, clearing and opening the report page must all work with no viewer made. These
    // checks come before ReportView(), since that call creates it.
    driver->Run();
    driver->PressClear();
    driver->ShowPage(wpReport);
    EXPECT_FALSE(window->HasReportView());
    EXPECT_EQ(window->findChild<QWebEngineView*>(), nullptr);
    AllowReportViewerAsRoot();
    QWebEngineView* viewer = window->ReportView();
    // Later calls return the same viewer instead of making another.
    EXPECT_EQ(window->ReportView(), viewer);
    EXPECT_EQ(viewer->parentWidget(), window->Report.pnReport);
    // A page is loaded first so that the about:blank below can only come from the clearing, not
    // from a viewer that never showed anything.
    viewer->setUrl(QUrl("data:text/html,<p>report</p>"));
    driver->PressClear();
    EXPECT_EQ(viewer->url(), QUrl("about:blank"));
}

TEST_F(WindowTest, AFailureNoCommandHandlesGetsTheStandardErrorMessage) {
    TMessageCatcher catcher;
    // The return type is spelled out because a lambda that only throws would deduce void. The
    // exception stops here: it becomes a message box and a false result.
    EXPECT_FALSE(DeliverShowingFailures([]() -> bool { throw EListError(Cp1251("Индекс списка")); }));
    // A call that succeeds passes its own result through and shows nothing, so the message count
    // stays at one.
    EXPECT_TRUE(DeliverShowingFailures([] { return true; }));
    ASSERT_EQ(catcher.Messages().size(), 1u);
    EXPECT_EQ(catcher.Messages()[0].Text, QString::fromUtf8("Индекс списка"));
    EXPECT_EQ(catcher.Messages()[0].Title, QString::fromUtf8("Тирлан"));
    EXPECT_EQ(catcher.Messages()[0].Icon, QMessageBox::Critical);
}

TEST_F(WindowTest, TheStatusBarShowsTheHintUnderTheMouse) {
    QTest::mouseMove(window->System.edSteps, QPoint(5, 5));
    QApplication::processEvents();
    EXPECT_EQ(driver->Status(), QString::fromUtf8("Число шагов дискретного времени"));
}

// The track bar's hint names the realization shown; moved by keys while the
// mouse rests on it, the status bar follows without the mouse leaving it.
TEST_F(WindowTest, TheStatusBarFollowsAHintTheKeyboardChanges) {
    // The run gives the track bar its range: the initial study has 1000 iterations, hence the
    // "1000" expected after End.
    driver->Run();
    driver->ShowPage(wpTrajectories);
    QApplication::processEvents();
    const QString track = QString::fromUtf8("Траектории, полученные на итерации № ");
    QTest::mouseMove(window->Trajectories.trTrackNumber, QPoint(15, 100));
    QApplication::processEvents();
    EXPECT_EQ(driver->Status(), track + "1");
    window->Trajectories.trTrackNumber->setFocus();
    struct TCase {
        Qt::Key Key;
        const char* Number;
    };
    // The cases build on each other and their order matters: from 1, End goes to 1000, Up lowers
    // that to 999, and Home returns to 1.
    for (const TCase& c : {TCase{Qt::Key_End, "1000"}, TCase{Qt::Key_Up, "999"}, TCase{Qt::Key_Home, "1"}}) {
        QTest::keyClick(window->Trajectories.trTrackNumber, c.Key);
        EXPECT_EQ(window->Trajectories.trTrackNumber->toolTip(), track + c.Number) << c.Number;
        EXPECT_EQ(driver->Status(), track + c.Number) << c.Number;
    }
    // With the mouse elsewhere the status bar keeps that control's hint.
    QTest::mouseMove(window->Trajectories.lbGObject, QPoint(3, 3));
    // The move has to be processed before the status is read, or the text kept for comparison
    // could still be the track bar's hint.
    QApplication::processEvents();
    const QString elsewhere = driver->Status();
    QTest::keyClick(window->Trajectories.trTrackNumber, Qt::Key_End);
    EXPECT_EQ(window->Trajectories.trTrackNumber->toolTip(), track + "1000");
    EXPECT_EQ(driver->Status(), elsewhere);
}

TEST_F(WindowTest, PickListItemsAreNumbered) {
    // The index counts from zero and the shown number from one, so index 11 reads "12: ".
    EXPECT_EQ(FormulaListItemText(0, "X + V"), QString("1: X + V"));
    EXPECT_EQ(FormulaListItemText(11, "s"), QString("12: s"));
    window->Structure.edH->addItem("s");
    window->Structure.edH->addItem("s * Q");
    window->Structure.edH->MakePickList();
    EXPECT_TRUE(window->Structure.edH->IsPickList());
    // SetText takes the bare formula and selects the matching item, here the second, at index 1.
    // Text() gives the formula back without the number, so the numbering stays out of the study.
    window->Structure.edH->SetText("s * Q");
    EXPECT_EQ(window->Structure.edH->Text(), "s * Q");
    EXPECT_EQ(window->Structure.edH->currentIndex(), 1);
}

TEST_F(WindowTest, ClosingDiscardsTheResultsAndTheConstants) {
    driver->Run();
    // A new window has no constants, so without this one the last check would pass even if closing
    // discarded nothing.
    window->FConstants->Add(new TScalar("c", 1));
    window->close();
    EXPECT_FALSE(driver->Results().Complete());
    EXPECT_EQ(driver->ConstantCount(), 0);
}

TEST_F(WindowTest, TheNumberPadEnterStartsTheRunToo) {
    driver->ShowPage(wpModeling);
    window->Modeling.edIteration->setFocus();
    // Qt reports the number pad's key as Key_Enter and the main one as Key_Return, so a handler
    // for one does not cover the other. The run finishes inside this call, and the results can be
    // checked without waiting.
    QTest::keyClick(window->Modeling.edIteration, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(driver->Results().Complete());
}
