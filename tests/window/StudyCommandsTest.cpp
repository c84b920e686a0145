// The study commands of the menu "Файл" driven through their dialogs: save and
// load, their dialogs and folders, cancelling, failures, and clearing.
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>

#include <fstream>
#include <functional>

#include "app/study/StudyFile.h"
#include "app/window/Application.h"
#include "app/window/DrawGrid.h"
#include "app/window/FileDialogs.h"
#include "app/window/FormulaField.h"
#include "app/window/SystemHelpers.h"
#include "app/window/UpDown.h"
#include "core/Matrix.h"
#include "platform/Cp1251.h"
#include "tests/window/FileDialogDriver.h"
#include "tests/window/MessageCatcher.h"
#include "tests/window/WindowFixture.h"
#include "tests/window/WorkingFolder.h"

namespace {

// Drives saving, loading and clearing a study through scripted dialogs, then checks the fields,
// the files, the results and the current directory. A test usually fills the window with
// EnterStudy(), creates a TFileDialogDriver holding the name to answer with, and passes a window
// command to Deliver(), which turns a failure into an error message. Driver and catcher have to be
// created before the command, because its dialogs open and close inside that call. A successful
// load replaces the input and drops the results; a cancelled one changes nothing, and a failing
// one may already have applied part of the file.
const QString kStudyFilter = QString::fromUtf8("Система + фильтр (*.sfd)");

class StudyCommandsTest : public WindowTest {
protected:
    // Runs a command as the application delivers it: a failure ends in the standard error message.
    template <typename Command>
    void Deliver(Command command) {
        // The window is held by a smart pointer, which has no ->* operator, so the member pointer
        // is applied to the plain pointer from get().
        DeliverShowingFailures([&] {
            (window.get()->*command)();
            return true;
        });
    }

    void EnterStudy() {
        // The order is that of the formula indices: "0.5 * X + a * V" is read back as fiObject and
        // "0.5 * z" as fiTau. The constants a and b used here are typed into the table below.
        const char* formulas[fiCount] = {"0.5 * X + a * V", "X + b * W", "0.5 * z", "0.25 * P + a * a", "s",
                                         "Q + b * b",       "1"};
        // Relies on the fields coming in the order of the formula indices; otherwise the texts
        // would land in the wrong fields.
        const auto fields = window->FormulaFields();
        for (int formula = 0; formula < fiCount; ++formula) fields[formula]->SetText(formulas[formula]);
        driver->SetSteps("12");
        driver->SetRealizations("500");
        driver->SetFixing(false);
        driver->SetOptimal(true);
        window->Modeling.cbVectorEngine->setChecked(true);
        // The column comes first and the row second. Column 0 is the name and column 1 the value,
        // and the constants start at row 1.
        driver->TypeConstantCell(0, 1, "a");
        driver->TypeConstantCell(1, 1, "0.3");
        driver->TypeConstantCell(0, 2, "b");
        driver->TypeConstantCell(1, 2, "0.25");
    }

    // Serves as the process's current directory too, so a bare name such as "study" given to a
    // dialog ends up here.
    TWorkingFolder folder;
};

TEST_F(StudyCommandsTest, SaveThenLoadRestoresTheStudyAndDiscardsTheResults) {
    EnterStudy();
    // Taken before the window is changed, as the measure for what the load has to bring back.
    const TStudyInput saved = window->StudyInput();
    {
        TFileDialogDriver dialogs("study");
        Deliver(&TfmMain::miSaveClick);
        ASSERT_EQ(dialogs.Dialogs().size(), 1u);
        const TShownFileDialog& shown = dialogs.Dialogs()[0];
        EXPECT_EQ(shown.Title, QString::fromUtf8("Сохранить файл"));
        EXPECT_EQ(shown.Filters, QStringList{kStudyFilter});
        EXPECT_EQ(shown.DefaultSuffix, "sfd");
        EXPECT_EQ(shown.AcceptMode, QFileDialog::AcceptSave);
        // The dialog must be Qt's own, made of widgets, since a native one could not be filled in
        // from the test.
        EXPECT_FALSE(shown.Native);
        EXPECT_EQ(shown.Folder, folder.Path());
    }
    ASSERT_TRUE(QFile::exists(folder.File("study.sfd")));

    // Another study and a run, then the saved one back.
    driver->SetFormula(fiObject, "0.9 * X + V");
    driver->SetFormula(fiTau, "z");
    driver->SetSteps("4");
    driver->SetRealizations("100");
    driver->SetFixing(true);
    driver->SetOptimal(false);
    window->Modeling.cbVectorEngine->setChecked(false);
    // A third constant, which is not in the saved file: the count of 2 after loading shows that
    // the list is replaced and not merged.
    driver->TypeConstantCell(0, 3, "c");
    driver->Run();
    ASSERT_TRUE(driver->Results().Complete());
    {
        TFileDialogDriver dialogs("study.sfd");
        Deliver(&TfmMain::miLoadClick);
        ASSERT_EQ(dialogs.Dialogs().size(), 1u);
        const TShownFileDialog& shown = dialogs.Dialogs()[0];
        EXPECT_EQ(shown.Title, QString::fromUtf8("Открыть файл"));
        EXPECT_EQ(shown.Filters, QStringList{kStudyFilter});
        EXPECT_EQ(shown.AcceptMode, QFileDialog::AcceptOpen);
        EXPECT_EQ(shown.FileMode, QFileDialog::ExistingFile);
    }
    const TStudyInput loaded = window->StudyInput();
    EXPECT_EQ(loaded.Formulas, saved.Formulas);
    EXPECT_EQ(loaded.Steps, 12);
    EXPECT_EQ(loaded.Iterations, 500);
    EXPECT_FALSE(loaded.Fixing);
    EXPECT_TRUE(loaded.Optimal);
    EXPECT_EQ(loaded.Engine, feVector);
    ASSERT_EQ(driver->ConstantCount(), 2);
    EXPECT_EQ(driver->ConstantsText(0, 1), "a");
    // An exact comparison on purpose: the number written to the file must read back as the same
    // double that 0.3 gives.
    EXPECT_EQ(static_cast<TScalar*>(window->FConstants->Items(0))->Value, 0.3);
    EXPECT_EQ(driver->ConstantsText(0, 2), "b");
    // Two constants do not shrink the table: it keeps its 7 rows, although the count plus two
    // would be only 4.
    EXPECT_EQ(driver->ConstantsRowCount(), 7);
    EXPECT_FALSE(driver->Results().Complete());
    // Loading drops the results but sizes their table for the loaded study: 12 steps and the
    // header.
    EXPECT_EQ(driver->ResultsRowCount(), 13);
}

TEST_F(StudyCommandsTest, NameTypedWithoutExtensionOpensTheStudyFile) {
    EnterStudy();
    {
        // The name has no extension, and the save adds .sfd. The load must add it as well, since
        // its dialog accepts only files that exist.
        TFileDialogDriver dialogs("typed");
        Deliver(&TfmMain::miSaveClick);
    }
    ASSERT_TRUE(QFile::exists(folder.File("typed.sfd")));
    // Overwrites the formula, so that finding the saved text again can only be the work of the
    // load.
    driver->SetFormula(fiObject, "X");
    TMessageCatcher messages;  // a refused name would be reported by the dialog
    TFileDialogDriver dialogs("typed");
    Deliver(&TfmMain::miLoadClick);
    ASSERT_EQ(dialogs.Dialogs().size(), 1u);
    EXPECT_EQ(dialogs.Dialogs()[0].DefaultSuffix, "sfd");
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(driver->ReadFormula(fiObject), "0.5 * X + a * V");
}

// The title names the study file loaded or saved, marked while the input has
// changed since; clearing the study leaves the application's title alone.
TEST_F(StudyCommandsTest, TitleNamesTheStudyFileAndMarksUnsavedChanges) {
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Тирлан"));
    EnterStudy();
    // Without a study file there is nothing to differ from, so filling in the whole study does not
    // mark the window.
    EXPECT_FALSE(window->isWindowModified());
    {
        TFileDialogDriver dialogs("nonlinear-sine");
        Deliver(&TfmMain::miSaveClick);
    }
    // [*] is Qt's placeholder: windowTitle() returns it as written, and the title bar shows the
    // change mark in its place while the window is modified.
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Тирлан — nonlinear-sine.sfd[*]"));
    EXPECT_FALSE(window->isWindowModified());
    struct TChange {
        const char* What;
        std::function<void()> Make;
    };
    const TChange changes[] = {
        {"a formula", [&] { driver->TypeFormula(fiTau, "0.25 * z"); }},
        {"the steps", [&] { driver->SetSteps("9"); }},
        {"a switch", [&] { driver->SetFixing(true); }},
        {"a constant", [&] { driver->TypeConstantCell(1, 1, "0.5"); }},
    };
    // Each change starts from an unmarked window, because the load at the end of the previous
    // round cleared the mark; so one that fails to set it cannot hide behind another.
    for (const TChange& change : changes) {
        change.Make();
        EXPECT_TRUE(window->isWindowModified()) << change.What;
        // Loading the file again: its input, unchanged.
        TFileDialogDriver dialogs("nonlinear-sine.sfd");
        Deliver(&TfmMain::miLoadClick);
        EXPECT_FALSE(window->isWindowModified()) << change.What;
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Тирлан — nonlinear-sine.sfd[*]"));
    }
    TMessageCatcher yes(QMessageBox::Yes);
    // The clear asks first, and the catcher above answers Yes. Clearing also lets go of the file,
    // so the emptied input does not count as a change.
    window->miClearClick();
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Тирлан"));
    EXPECT_FALSE(window->isWindowModified());
}

// The dialogs never move the process's folder: they remember the study's.
TEST_F(StudyCommandsTest, ChosenFileFolderIsRememberedAndTheCurrentDirectoryStays) {
    QDir(folder.Path()).mkdir("studies");
    // This one driver answers all three dialogs of the test with the same absolute path, and its
    // list of dialogs grows with each command.
    TFileDialogDriver dialogs(folder.File("studies/mine"));
    Deliver(&TfmMain::miSaveClick);
    EXPECT_TRUE(QFile::exists(folder.File("studies/mine.sfd")));
    EXPECT_EQ(QDir::currentPath(), folder.Path());
    // Saving again starts beside the study and asks before replacing the file.
    TMessageCatcher messages(QMessageBox::Yes);
    Deliver(&TfmMain::miSaveClick);
    // Stops the test before the index below if the second dialog did not appear.
    ASSERT_EQ(dialogs.Dialogs().size(), 2u);
    EXPECT_EQ(dialogs.Dialogs()[1].Folder, folder.File("studies"));
    // The one message is the question about replacing mine.sfd, answered Yes by the catcher.
    EXPECT_EQ(messages.Messages().size(), 1u);
    // Loading starts there too.
    Deliver(&TfmMain::miLoadClick);
    ASSERT_EQ(dialogs.Dialogs().size(), 3u);
    EXPECT_EQ(dialogs.Dialogs()[2].Folder, folder.File("studies"));
    EXPECT_EQ(QDir::currentPath(), folder.Path());
}

// A study loaded from a folder where no file can be made (the examples of an
// installed program) is saved to the user's studies folder instead.
TEST_F(StudyCommandsTest, SaveStartsInTheUsersFolderWhenTheStudysFolderCannotTakeFiles) {
    QDir root(folder.Path());
    for (const char* name : {"home", "Users", "examples"}) root.mkdir(name);
    // The home folder is kept as code page 1251 bytes and ends in a separator, so the test path is
    // converted and given one.
    window->FHomeDir = Utf8ToCp1251(folder.File("home/").toStdString());
    EnterStudy();
    {
        TFileDialogDriver dialogs(folder.File("examples/study"));
        Deliver(&TfmMain::miSaveClick);
    }
    {
        // Loading makes "examples" the study's folder, where the next save would otherwise start.
        TFileDialogDriver dialogs(folder.File("examples/study.sfd"));
        Deliver(&TfmMain::miLoadClick);
        ASSERT_EQ(dialogs.Dialogs().size(), 1u);
    }
    // Root may write anywhere: a file where the folder was stands for a folder it may not write.
    ASSERT_TRUE(QDir(folder.File("examples")).removeRecursively());
    // A plain file now has the folder's name, so no file can be made beneath that path.
    std::ofstream(folder.File("examples").toStdString()) << "read-only";
    // The empty name stands for the test folder itself, where the save must start in the current
    // directory. With "home" current, it must start in Users beside it.
    for (const char* current : {"", "home"}) {
        QDir::setCurrent(folder.File(current));
        // An empty answer cancels the dialog: only the folder it starts in matters here.
        TFileDialogDriver dialogs("");
        Deliver(&TfmMain::miSaveClick);
        ASSERT_EQ(dialogs.Dialogs().size(), 1u);
        // In a build tree the user's folder is Users beside the program's folder
        // while that is current, else the current directory.
        EXPECT_EQ(dialogs.Dialogs()[0].Folder, *current ? folder.File("Users") : folder.Path()) << current;
    }
}

TEST_F(StudyCommandsTest, DialogsStartBesideTheProgramsFolderOnlyWhileItIsCurrent) {
    QDir root(folder.Path());
    for (const char* name : {"home", "Examples", "Users", "Reports"}) root.mkdir(name);
    QDir::setCurrent(folder.File("home"));
    // The current directory comes without the trailing separator the home folder has.
    window->FHomeDir = Utf8ToCp1251(folder.File("home/").toStdString());
    // The ".." stays in the returned text; the dialog further down reports the resolved folder,
    // Users.
    EXPECT_EQ(InitialFolder(window->FHomeDir, "Users"), window->FHomeDir + "../Users");
    EXPECT_EQ(InitialFolder("", "Users"), CurrentDirectory());
    // The same directory without its trailing separator is not taken for the program's folder, so
    // the current directory comes back instead. FHomeDir must therefore keep its separator.
    EXPECT_EQ(InitialFolder(CurrentDirectory(), "Users"), CurrentDirectory());

    {
        TFileDialogDriver dialogs("first");
        Deliver(&TfmMain::miSaveClick);
        ASSERT_EQ(dialogs.Dialogs().size(), 1u);
        // No study has a file yet, so the save starts in Users. The bare name is resolved against
        // the dialog's folder and not against the current directory.
        EXPECT_EQ(dialogs.Dialogs()[0].Folder, folder.File("Users"));
        ASSERT_TRUE(QFile::exists(folder.File("Users/first.sfd")));
    }
    // The next dialog opens where the study was saved.
    TFileDialogDriver dialogs("first.sfd");
    Deliver(&TfmMain::miLoadClick);
    ASSERT_EQ(dialogs.Dialogs().size(), 1u);
    EXPECT_EQ(dialogs.Dialogs()[0].Folder, folder.File("Users"));
}

TEST_F(StudyCommandsTest, CancellingChangesNothing) {
    EnterStudy();
    driver->Run();
    const TStudyInput before = window->StudyInput();
    TFileDialogDriver dialogs("");
    Deliver(&TfmMain::miSaveClick);
    Deliver(&TfmMain::miLoadClick);
    EXPECT_EQ(dialogs.Dialogs().size(), 2u);
    // The test folder began empty, so a file in it could only come from the cancelled save.
    EXPECT_TRUE(QDir(folder.Path()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(window->StudyInput().Formulas, before.Formulas);
    EXPECT_EQ(driver->ConstantCount(), 2);
    // A completed load drops the results, so the dialog's answer has to be known before anything
    // is discarded.
    EXPECT_TRUE(driver->Results().Complete());
    EXPECT_EQ(QDir::currentPath(), folder.Path());
}

TEST_F(StudyCommandsTest, AFolderThatDoesNotExistGivesTheStandardErrorMessage) {
    TMessageCatcher messages;
    // The parent folder is missing. The save must report that and not create the folder.
    TFileDialogDriver dialogs(folder.File("absent/study"));
    Deliver(&TfmMain::miSaveClick);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].Icon, QMessageBox::Critical);
    // The message names the file with the extension added, that is, the path that was really
    // tried.
    EXPECT_TRUE(messages.Messages()[0].Text.contains("study.sfd")) << messages.Messages()[0].Text.toStdString();
    EXPECT_EQ(QDir::currentPath(), folder.Path());
    EXPECT_FALSE(QDir(folder.File("absent")).exists());
}

TEST_F(StudyCommandsTest, UnwritableFolderGivesTheStandardErrorMessage) {
    // Not even root may make files in /sys. (Not /proc: the dialog's listing of
    // it can block on /proc/kmsg.)
    driver->Run();
    TMessageCatcher messages;
    // The path is absolute and leads to a Linux kernel file system, so the test depends on that
    // platform.
    TFileDialogDriver dialogs("/sys/tirlan-study.sfd");
    Deliver(&TfmMain::miSaveClick);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].Icon, QMessageBox::Critical);
    EXPECT_TRUE(messages.Messages()[0].Text.contains("tirlan-study.sfd")) << messages.Messages()[0].Text.toStdString();
    // The error message alone would not exclude a file left half made.
    EXPECT_FALSE(QFile::exists("/sys/tirlan-study.sfd"));
    // Saving never touches the results.
    EXPECT_TRUE(driver->Results().Complete());
}

TEST_F(StudyCommandsTest, SavingOverAFileThatCannotBeReplacedKeepsIt) {
    // The overwrite question is answered Yes; the folder refuses the new file.
    const QByteArray before = [] {
        QFile file("/sys/kernel/address_bits");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    TMessageCatcher messages(QMessageBox::Yes);
    TFileDialogDriver dialogs("/sys/kernel/address_bits");
    Deliver(&TfmMain::miSaveClick);
    // The number of messages is left open because a question may come before the failure; only the
    // last one has to be the error.
    ASSERT_FALSE(messages.Messages().empty());
    EXPECT_EQ(messages.Messages().back().Icon, QMessageBox::Critical);
    QFile file("/sys/kernel/address_bits");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

TEST_F(StudyCommandsTest, UnreadableFileGivesTheStandardErrorMessageAndChangesNothing) {
    // Opens, but every read fails: not even root can read it.
    EnterStudy();
    driver->Run();
    const TStudyInput before = window->StudyInput();
    // Through a link whose name has the study extension, which the dialog would add.
    ASSERT_TRUE(QFile::link("/proc/self/mem", folder.File("mem.sfd")));
    TMessageCatcher messages;
    TFileDialogDriver dialogs("mem.sfd");
    Deliver(&TfmMain::miLoadClick);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].Icon, QMessageBox::Critical);
    // Nothing could be read, so the formulas, the constants and the results all stay. A failure
    // further into a file behaves differently, as the test with the broken constant shows.
    EXPECT_EQ(window->StudyInput().Formulas, before.Formulas);
    EXPECT_EQ(driver->ConstantCount(), 2);
    EXPECT_TRUE(driver->Results().Complete());
}

TEST_F(StudyCommandsTest, LoadingKeepsTheCountsInTheSpinnersRanges) {
    struct TCase {
        const char* Steps;
        const char* Iterations;
        int ExpectedSteps, ExpectedIterations;
    };
    // Counts out of range are moved to the nearest bound when loaded, not refused as they are at a
    // run: 500 steps become 100, 5 realizations become 10, 1 step becomes 2 and 40000 realizations
    // become 30000. A null leaves the key out, and the count becomes 9 or 1000.
    const TCase cases[] = {{"500", "5", 100, 10}, {"1", "40000", 2, 30000}, {nullptr, nullptr, 9, 1000}};
    for (const TCase& c : cases) {
        std::ofstream file(folder.File("counts.sfd").toStdString(), std::ios::trunc);
        file << "[System]\r\nObject=X\r\n";
        if (c.Steps) file << "Steps=" << c.Steps << "\r\n";
        file << "[Modeling]\r\n";
        if (c.Iterations) file << "Iterations=" << c.Iterations << "\r\n";
        // Closes the file by hand because the stream lives until the end of the round, and the
        // load needs the text on disk.
        file.close();
        TFileDialogDriver dialogs("counts.sfd");
        Deliver(&TfmMain::miLoadClick);
        // Both the spinner's position and the text of its field are checked, since a run reads the
        // text.
        EXPECT_EQ(window->System.udSteps->Position(), c.ExpectedSteps) << c.ExpectedSteps;
        EXPECT_EQ(driver->StepsText().toInt(), c.ExpectedSteps);
        EXPECT_EQ(window->Modeling.udIteration->Position(), c.ExpectedIterations);
        EXPECT_EQ(driver->ResultsRowCount(), c.ExpectedSteps + 1);
        // The file has no Fixing key, and a missing one means on.
        EXPECT_TRUE(window->Modeling.cbFixing->isChecked());
    }
}

TEST_F(StudyCommandsTest, LoadedConstantsGetTheirRowsAndTwoMore) {
    {
        std::ofstream file(folder.File("many.sfd").toStdString());
        // Announces 8 constants but describes just the first, so the other 7 have to be filled
        // with defaults.
        file << "[System]\r\nConsts=8\r\nName0=k\r\nValue0=2.5\r\n";
    }
    TFileDialogDriver dialogs("many.sfd");
    Deliver(&TfmMain::miLoadClick);
    ASSERT_EQ(driver->ConstantCount(), 8);
    EXPECT_EQ(driver->ConstantsText(0, 1), "k");
    // The table shows values with 15 digits after the point, however they were written in the
    // file.
    EXPECT_EQ(driver->ConstantsText(1, 1), "2.500000000000000");
    // Missing keys: the key's own name and the value 0.
    EXPECT_EQ(driver->ConstantsText(0, 8), "Name7");
    EXPECT_EQ(driver->ConstantsText(1, 8), "0.000000000000000");
    // 8 constants and two more make 10, which is above the 7 rows the table has otherwise.
    EXPECT_EQ(driver->ConstantsRowCount(), 10);
    // Clearing keeps the rows.
    TMessageCatcher messages(QMessageBox::Yes);
    Deliver(&TfmMain::miClearClick);
    EXPECT_EQ(driver->ConstantCount(), 0);
    EXPECT_EQ(driver->ConstantsRowCount(), 10);
}

TEST_F(StudyCommandsTest, LoadThatFailsAmongTheConstantsShowsWhatWasRead) {
    EnterStudy();
    driver->Run();
    {
        std::ofstream file(folder.File("broken.sfd").toStdString());
        // 1e999 is far above the greatest double, about 1.8e308, so the load fails at the first
        // constant, after the [System] formulas and the steps have been read.
        file << "[System]\r\nObject=X + V\r\nMeasure=X + W\r\nSteps=5\r\nConsts=2\r\nName0=k\r\nValue0=1e999\r\n"
             << "[Structure]\r\nTau=z\r\n";
    }
    TMessageCatcher messages;
    TFileDialogDriver dialogs("broken.sfd");
    Deliver(&TfmMain::miLoadClick);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].Icon, QMessageBox::Critical);
    EXPECT_EQ(driver->ReadFormula(fiObject), "X + V");
    EXPECT_EQ(driver->ReadFormula(fiMeasure), "X + W");
    EXPECT_EQ(window->System.udSteps->Position(), 5);
    // A load that fails halfway still drops the old results, because the input they were made from
    // has already been replaced in part.
    EXPECT_FALSE(driver->Results().Complete());
    // Neither the old constants a and b nor the unfinished new list remain.
    EXPECT_EQ(driver->ConstantCount(), 0);
    // What comes after the constants was not reached.
    EXPECT_EQ(driver->ReadFormula(fiTau), "0.5 * z");
}

TEST_F(StudyCommandsTest, ClearAsksAndEmptiesTheFormulasAndConstants) {
    EnterStudy();
    driver->Run();
    {
        // The answer No comes first, so the same window shows that a refusal leaves the results
        // and constants as they were.
        TMessageCatcher messages(QMessageBox::No);
        Deliver(&TfmMain::miClearClick);
        ASSERT_EQ(messages.Messages().size(), 1u);
        EXPECT_EQ(messages.Messages()[0].Text, QString::fromUtf8("Сбросить все данные?"));
        EXPECT_EQ(messages.Messages()[0].Icon, QMessageBox::Question);
        EXPECT_EQ(messages.Messages()[0].Title, QString::fromUtf8("Тирлан"));
    }
    EXPECT_TRUE(driver->Results().Complete());
    EXPECT_EQ(driver->ConstantCount(), 2);
    {
        TMessageCatcher messages(QMessageBox::Yes);
        Deliver(&TfmMain::miClearClick);
    }
    for (TFormulaField* field : window->FormulaFields()) EXPECT_EQ(field->Text(), "");
    EXPECT_FALSE(driver->Results().Complete());
    EXPECT_EQ(driver->ConstantCount(), 0);
    EXPECT_EQ(driver->ConstantsRowCount(), 7);
    // Clearing keeps the steps, the realizations and the fixing switch; 12, 500 and off are still
    // the settings of EnterStudy().
    EXPECT_EQ(window->System.udSteps->Position(), 12);
    EXPECT_EQ(window->Modeling.udIteration->Position(), 500);
    EXPECT_FALSE(window->Modeling.cbFixing->isChecked());
}

}  // namespace

// A file with none of the study's sections loads as today (every entry its
// default), and then a warning says that it held no study; a study file that
// has any one of the sections loads without a word.
TEST_F(StudyCommandsTest, FileWithoutAStudyLoadsTheDefaultsAndSaysSo) {
    EnterStudy();
    struct TCase {
        const char* Name;
        const char* Text;
        bool Warned;
    };
    // The second file has Object outside any section and Steps in a foreign one, so neither
    // counts: the formula stays empty and the steps become 9, not 4. The third shows that section
    // names are matched without regard to case and that one section is enough.
    const TCase cases[] = {{"empty.sfd", "", true},
                           {"other.sfd", "Object=X\r\n[Notes]\r\nSteps=4\r\n", true},
                           {"modeling.sfd", "[modeling]\r\nIterations=700\r\n", false}};
    for (const TCase& c : cases) {
        // Binary mode keeps the line ends exactly as written in the table; text mode may change
        // them on some platforms.
        std::ofstream(folder.File(c.Name).toStdString(), std::ios::binary) << c.Text;
        TMessageCatcher messages;
        TFileDialogDriver dialogs(c.Name);
        Deliver(&TfmMain::miLoadClick);
        // The formula is empty and the constants are gone even where a warning follows: the study
        // entered before is replaced, and the warning does not undo the load.
        EXPECT_EQ(window->StudyInput().Formulas[fiObject], "") << c.Name;
        EXPECT_EQ(window->System.udSteps->Position(), 9) << c.Name;
        EXPECT_EQ(driver->ConstantCount(), 0) << c.Name;
        if (!c.Warned) {
            EXPECT_TRUE(messages.Messages().empty()) << c.Name;
            continue;
        }
        ASSERT_EQ(messages.Messages().size(), 1u) << c.Name;
        EXPECT_EQ(messages.Messages()[0].Icon, QMessageBox::Warning);
        EXPECT_EQ(messages.Messages()[0].Text,
                  QString::fromUtf8("В файле «") + folder.File(c.Name) +
                      QString::fromUtf8("» нет исследования: в нём нет ни одного из разделов [System], [Structure], "
                                        "[Modeling]."));
    }
}

namespace {

// A study that asks for the reference filters ticks their switch, keeps its
// particles (no field shows them) when the window saves it, and the switch's
// change marks the study as changed.
TEST_F(StudyCommandsTest, SavingKeepsTheReferenceFiltersOfTheLoadedStudy) {
    TStudyInput study = InitialStudy();
    study.References = true;
    study.Particles = 4000;
    // Written straight to a file, since the window has no field for the particles. The list of
    // constants is empty.
    SaveStudy(folder.File("references.sfd").toStdString(), study, TSSList());
    window->LoadStudyFile(folder.File("references.sfd").toStdString());
    EXPECT_TRUE(window->Modeling.cbReferences->isChecked());
    EXPECT_FALSE(window->isWindowModified());
    // Unticking must mark the window, and ticking again brings the switch back to the loaded value
    // before the save.
    window->Modeling.cbReferences->setChecked(false);
    EXPECT_TRUE(window->isWindowModified());
    window->Modeling.cbReferences->setChecked(true);
    {
        TFileDialogDriver dialogs("again");
        Deliver(&TfmMain::miSaveClick);
    }
    TStudyInput again = InitialStudy();
    TSSList constants;
    // Reads the saved file without the window, so the check is on what the file holds and not on
    // what the window remembers.
    LoadStudy(folder.File("again.sfd").toStdString(), again, constants);
    EXPECT_TRUE(again.References);
    EXPECT_EQ(again.Particles, 4000);
    EXPECT_EQ(window->StudyInput().Particles, 4000);
    EXPECT_FALSE(window->isWindowModified());
    TMessageCatcher yes(QMessageBox::Yes);
    Deliver(&TfmMain::miClearClick);
    // Clearing resets the switch and the particles to their defaults, although it leaves the steps
    // and realizations alone.
    EXPECT_FALSE(window->StudyInput().References);
    EXPECT_EQ(window->StudyInput().Particles, kDefaultParticles);
}

}  // namespace
