// The dialogs' default folders of an installed program (<prefix>/bin/tirlan
// with the examples in <prefix>/share/tirlan), and a study named on the
// command line.
#include <QDir>
#include <QTest>

#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "app/window/Application.h"
#include "app/window/DialogFolders.h"
#include "app/window/FileDialogs.h"
#include "app/window/FormulaField.h"
#include "app/window/HomeDir.h"
#include "app/window/MainWindow.h"
#include "app/window/UpDown.h"
#include "core/Matrix.h"
#include "platform/Cp1251.h"
#include "tests/window/MessageCatcher.h"
#include "tests/window/WindowDriver.h"
#include "tests/window/WorkingFolder.h"

namespace {

std::string Cp(const QString& path) { return Utf8ToCp1251(path.toStdString()); }

// An installed tree and a home folder inside the working folder; HOME points there.
class InstalledLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedHome = qgetenv("HOME");
        QDir root(folder.Path());
        ASSERT_TRUE(root.mkpath("usr/bin") && root.mkpath("usr/share/tirlan/Examples") && root.mkpath("home") &&
                    root.mkpath("elsewhere") && root.mkpath("build/bin"));
        qputenv("HOME", folder.File("home").toUtf8());
    }
    void TearDown() override { qputenv("HOME", savedHome); }

    TWorkingFolder folder;
    QByteArray savedHome;
};

TEST_F(InstalledLayoutTest, DialogsStartInTheInstalledExamplesAndTheUsersOwnFolders) {
    const std::string program = Cp(folder.File("usr/bin/"));
    ASSERT_TRUE(IsInstalledLayout(program));
    struct TCase {
        const char* Current;
        const char* DefaultFolder;
        const char* Expected;
    };
    const TCase cases[] = {
        // Started from the desktop (the home folder) or from the program's folder.
        {"home", "Examples", "usr/share/tirlan/Examples"},
        {"home", "Users", "home/Тирлан/Исследования"},
        {"home", "Reports", "home/Тирлан/Отчеты"},
        {"usr/bin", "Users", "home/Тирлан/Исследования"},
        // Anywhere else: the current directory, as for the program in a build tree.
        {"elsewhere", "Examples", "elsewhere"},
        {"elsewhere", "Reports", "elsewhere"},
    };
    for (const TCase& c : cases) {
        ASSERT_TRUE(QDir::setCurrent(folder.File(c.Current)));
        EXPECT_EQ(InitialFolder(program, c.DefaultFolder), Cp(folder.File(QString::fromUtf8(c.Expected))))
            << c.Current << " " << c.DefaultFolder;
    }
    // The user's folders were made on first use.
    EXPECT_TRUE(QDir(folder.File("home/Тирлан/Исследования")).exists());
    EXPECT_TRUE(QDir(folder.File("home/Тирлан/Отчеты")).exists());
}

TEST_F(InstalledLayoutTest, BuildTreeKeepsTheFoldersBesideTheProgramsFolder) {
    const std::string program = Cp(folder.File("build/bin/"));
    EXPECT_FALSE(IsInstalledLayout(program));
    EXPECT_FALSE(IsInstalledLayout(""));
    ASSERT_TRUE(QDir::setCurrent(folder.File("build/bin")));
    EXPECT_EQ(InitialFolder(program, "Users"), program + "../Users");
    // The home folder means nothing there.
    ASSERT_TRUE(QDir::setCurrent(folder.File("home")));
    EXPECT_EQ(InitialFolder(program, "Users"), Cp(folder.File("home")));
    EXPECT_FALSE(QDir(folder.File("home/Тирлан")).exists());
}

TEST_F(InstalledLayoutTest, UserFolderThatCannotBeMadeLeavesTheCurrentDirectory) {
    // A file where the folder would go: not even root can make the folder.
    std::ofstream(folder.File("home/Тирлан").toStdString()) << "in the way";
    ASSERT_TRUE(QDir::setCurrent(folder.File("home")));
    const std::string program = Cp(folder.File("usr/bin/"));
    EXPECT_EQ(InitialFolder(program, "Users"), Cp(folder.File("home")));
    // The examples need nothing made.
    EXPECT_EQ(InitialFolder(program, "Examples"), Cp(folder.File("usr/share/tirlan/Examples")));
}

// Opened from a folder the user may not write (the examples, for a user; here
// a file stands where the folder would be, since root writes anywhere), a study is saved to the user's studies folder, and reports go to
// the user's reports folder wherever the program was started, until the user
// chooses another.
TEST_F(InstalledLayoutTest, SaveDialogsStartInTheUsersFoldersUnlessChosenBefore) {
    const std::string program = Cp(folder.File("usr/bin/"));
    ASSERT_TRUE(QDir::setCurrent(folder.File("elsewhere")));
    TDialogFolders folders;
    EXPECT_EQ(folders.OpenStudy(program), Cp(folder.File("elsewhere")));
    EXPECT_EQ(folders.SaveStudy(program), Cp(folder.File("home/Тирлан/Исследования")));
    EXPECT_EQ(folders.SaveReport(program), Cp(folder.File("home/Тирлан/Отчеты")));
    EXPECT_EQ(folders.SavePicture(program), Cp(folder.File("home/Тирлан/Отчеты")));

    folders.StudyChosen(folder.File("usr/share/tirlan/Examples/study.sfd").toStdString());
    EXPECT_EQ(folders.OpenStudy(program), Cp(folder.File("usr/share/tirlan/Examples")));
    EXPECT_EQ(folders.SaveStudy(program), Cp(folder.File("usr/share/tirlan/Examples"))) << "root may write there";
    std::ofstream(folder.File("readonly").toStdString()) << "not a folder";
    folders.StudyChosen(folder.File("readonly/study.sfd").toStdString());
    EXPECT_EQ(folders.OpenStudy(program), Cp(folder.File("readonly")));
    EXPECT_EQ(folders.SaveStudy(program), Cp(folder.File("home/Тирлан/Исследования")));

    folders.ReportChosen(folder.File("elsewhere/mine").toStdString());
    EXPECT_EQ(folders.SaveReport(program), Cp(folder.File("elsewhere")));
    EXPECT_EQ(folders.SavePicture(program), Cp(folder.File("home/Тирлан/Отчеты"))) << "pictures keep their own";
    EXPECT_EQ(QDir::currentPath(), folder.File("elsewhere"));
}

class CommandLineStudyTest : public ::testing::Test {
protected:
    void SetUp() override { SetUpApplicationLook(); }

    std::unique_ptr<TfmMain> Start(const QStringList& arguments) {
        auto window = std::make_unique<TfmMain>(arguments);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }

    void WriteStudy(const char* name) {
        std::ofstream(folder.File(name).toStdString())
            << "[System]\nObject=0.5 * X + V\nMeasure=X + W\nSteps=12\nConsts=1\nName0=c\nValue0=2.5\n"
               "[Modeling]\nIterations=500\nFixing=0\n";
    }

    TWorkingFolder folder;
};

TEST_F(CommandLineStudyTest, StudyNamedOnTheCommandLineIsLoaded) {
    WriteStudy("Исследование.sfd");
    TMessageCatcher messages;
    auto window = Start({folder.File("Исследование.sfd")});
    TWindowDriver driver(*window);
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(driver.ReadFormula(fiObject), "0.5 * X + V");
    EXPECT_EQ(window->System.udSteps->Position(), 12);
    EXPECT_EQ(window->Modeling.udIteration->Position(), 500);
    ASSERT_EQ(driver.ConstantCount(), 1);
    // The current directory stays: no dialog chose the file.
    EXPECT_EQ(QDir::currentPath(), folder.Path());
}

TEST_F(CommandLineStudyTest, UnreadableStudyIsReportedAndTheWindowOpensWithTheInitialStudy) {
    const TStudyInput initial = InitialStudy();
    TMessageCatcher messages;
    auto window = Start({folder.File("absent.sfd")});
    TWindowDriver driver(*window);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].Icon, QMessageBox::Critical);
    EXPECT_TRUE(messages.Messages()[0].Text.contains("absent.sfd")) << messages.Messages()[0].Text.toStdString();
    EXPECT_EQ(driver.ReadFormula(fiObject), initial.Formulas[fiObject]);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(CommandLineStudyTest, LabSwitchKeepsItsMeaning) {
    // In lab mode the second argument is the lab file, never a study.
    WriteStudy("study.sfd");
    std::ofstream(folder.File("test.lab").toStdString()) << "1\nX\n0\n0\n0\n0\n0\n0\n0\n";
    for (const QString& labSwitch : {QString("-lab"), QString("/LAB")}) {
        TMessageCatcher messages;
        auto window = Start({labSwitch, folder.File("test.lab")});
        TWindowDriver driver(*window);
        EXPECT_TRUE(messages.Messages().empty());
        EXPECT_FALSE(window->Menu.miLoad->isEnabled());
        EXPECT_EQ(driver.ReadFormula(fiObject), "X");
        EXPECT_EQ(driver.ConstantCount(), 0);
    }
}

}  // namespace
