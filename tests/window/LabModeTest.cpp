// Lab mode: the switch on the command line, the lowered limits, the study
// commands off, the formulas as pick lists and the constants of the lab file;
// a malformed file is reported and the window opens with what was read.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QTest>

#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "app/window/Application.h"
#include "app/window/DrawGrid.h"
#include "app/window/FormulaField.h"
#include "app/window/LabMode.h"
#include "app/window/MainWindow.h"
#include "app/window/UpDown.h"
#include "core/Matrix.h"
#include "platform/Cp1251.h"
#include "tests/window/MessageCatcher.h"
#include "tests/window/WindowDriver.h"
#include "tests/window/WorkingFolder.h"

namespace {

// Pictures to look at go beside the test program, not into the temporary folder.
QString BuildTreeFile(const char* name) { return QCoreApplication::applicationDirPath() + "/" + name; }

// Gives the stored texts in the order offered. They are the formulas as the lab file has them,
// without the numbers shown in the list.
QStringList Items(const TFormulaField& field) {
    QStringList items;
    for (int i = 0; i < field.count(); ++i) items << field.itemText(i);
    return items;
}

class LabModeTest : public ::testing::Test {
protected:
    void SetUp() override { SetUpApplicationLook(); }

    // A window started with the switch and the lab file of the given text.
    std::unique_ptr<TfmMain> Start(const std::string& labText, const QString& labSwitch = "-lab") {
        // The unnamed stream is closed when this statement ends, before the window's constructor
        // opens the file.
        std::ofstream(folder.File("test.lab").toStdString()) << labText;
        // The constructor reads the lab file, so a test that expects messages, or expects none,
        // must create its catcher before calling Start().
        auto window = std::make_unique<TfmMain>(QStringList{labSwitch, folder.File("test.lab")});
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }

    TWorkingFolder folder;
};

TEST(LabSwitchTest, IsFoundAmongTheArgumentsInAnyCase) {
    struct TCase {
        QStringList Arguments;
        bool Lab;
    };
    // The switch may stand at any position, but the whole argument has to match: one dash or slash
    // followed by lab. An extra dash, an extra letter or a missing prefix leaves lab mode off.
    const TCase cases[] = {
        {{"-lab", "a.lab"}, true}, {{"/LAB", "a.lab"}, true}, {{"-Lab"}, true},   {{"a.lab", "/lab"}, true},
        {{"lab", "a.lab"}, false}, {{"--lab"}, false},        {{"-labs"}, false}, {{}, false},
    };
    for (const TCase& c : cases) EXPECT_EQ(AsksForLabMode(c.Arguments), c.Lab) << c.Arguments.join(' ').toStdString();
}

// Eight groups follow one another, each a count and then that many lines: the formulas of seven
// fields, beginning with object, measure and tau, and last the names of the constants. Words after
// a count and blank lines before it are passed over, and a count of 0 has no lines, as in the
// fifth group.
const char* const SmallLab =
    "2 object\n0.2 * X * X + 0.8 * V\na * X + V\n"
    "1\nX + 0.25 * W\n"
    "  \n\n   1 tau\n0.2 * (z * z + P)\n"
    "1\n0.04 * (4 *z * z * P + 2 * P * P) + 0.64\n"
    "0\n"
    "2\nQ + 0.0625\nQ + a\n"
    "1\n1\n"
    "2 constants\na\nb\n";

TEST_F(LabModeTest, LabFileGivesPickListsConstantsAndLowerLimits) {
    TMessageCatcher messages;
    auto window = Start(SmallLab, "/LAB");
    TWindowDriver driver(*window);
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(window->System.udSteps->Maximum(), 8);
    EXPECT_EQ(window->Modeling.udIteration->Maximum(), 1000);
    for (QAction* command : {window->Menu.miClear, window->Menu.miLoad, window->Menu.miSave})
        EXPECT_FALSE(command->isEnabled());

    // Being a pick list does not depend on having items: the field with an empty group must become
    // one too.
    const auto fields = window->FormulaFields();
    for (TFormulaField* field : fields) EXPECT_TRUE(field->IsPickList());
    EXPECT_EQ(Items(*window->System.edObject), (QStringList{"0.2 * X * X + 0.8 * V", "a * X + V"}));
    EXPECT_EQ(Items(*window->Structure.edF), (QStringList{"Q + 0.0625", "Q + a"}));
    // A count of 0 gives an empty pick list.
    EXPECT_EQ(window->Structure.edH->count(), 0);
    EXPECT_EQ(driver.ReadFormula(fiH), "");
    // The formula the field held stays chosen when it is offered, else the first one.
    EXPECT_EQ(driver.ReadFormula(fiObject), "0.2 * X * X + 0.8 * V");
    EXPECT_EQ(driver.ReadFormula(fiG), "1");
    window->System.edObject->setCurrentIndex(1);
    EXPECT_EQ(driver.ReadFormula(fiObject), "a * X + V");

    ASSERT_EQ(driver.ConstantCount(), 2);
    for (int i = 0; i < 2; ++i) {
        // The cast relies on the lab file's constants being created as scalars; an entry of
        // another kind would be misread here.
        const auto* constant = static_cast<TScalar*>(window->FConstants->Items(i));
        EXPECT_EQ(constant->Name(), i == 0 ? "a" : "b");
        // The file gives names only, so each constant starts with the value 1.
        EXPECT_EQ(constant->Value, 1.0);
    }
    EXPECT_EQ(driver.ConstantsRowCount(), 7);
}

TEST_F(LabModeTest, CountsAboveTheLabLimitsAreRefused) {
    TMessageCatcher messages;
    auto window = Start(SmallLab);
    TWindowDriver driver(*window);
    // One above the limit of 8. The field accepts the text, and the refusal comes when the run is
    // started, with the allowed range in the message.
    driver.SetSteps("9");
    driver.PressRun();
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_TRUE(messages.Messages()[0].Text.contains("[2,8]")) << messages.Messages()[0].Text.toStdString();
    EXPECT_FALSE(driver.Results().Complete());
}

TEST_F(LabModeTest, MalformedLabFileIsReportedAndTheWindowOpensWithWhatWasRead) {
    TMessageCatcher messages;
    auto window = Start("1\na * X + V\n1\nX + W\nmany\n");
    TWindowDriver driver(*window);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].Icon, QMessageBox::Critical);
    EXPECT_TRUE(messages.Messages()[0].Text.contains(QString::fromUtf8("строка 5")))
        << messages.Messages()[0].Text.toStdString();
    EXPECT_TRUE(window->isVisible());
    // The lowered limits and the disabled commands come from the switch, not from the file's
    // contents, so a broken file does not lift them.
    EXPECT_EQ(window->System.udSteps->Maximum(), 8);
    EXPECT_FALSE(window->Menu.miLoad->isEnabled());
    EXPECT_TRUE(window->System.edObject->IsPickList());
    EXPECT_EQ(driver.ReadFormula(fiObject), "a * X + V");
    // A group read in full before the error has already taken effect and is not undone.
    EXPECT_TRUE(window->System.edMeasure->IsPickList());
    // The fields the file did not reach keep free text and the initial formulas.
    EXPECT_FALSE(window->Structure.edTau->IsPickList());
    EXPECT_EQ(driver.ReadFormula(fiTau), "0.2 * (z * z + P)");
    EXPECT_EQ(driver.ConstantCount(), 0);
}

TEST_F(LabModeTest, MissingLabFileIsReported) {
    TMessageCatcher messages;
    // The window is never shown here: the error must be reported during construction.
    TfmMain window(QStringList{"-lab", folder.File("absent.lab")});
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].Icon, QMessageBox::Critical);
    // Lab limits hold even though no file was read, while the formula fields stay free text.
    EXPECT_EQ(window.Modeling.udIteration->Maximum(), 1000);
    EXPECT_FALSE(window.System.edObject->IsPickList());
}

TEST_F(LabModeTest, ShippedLabFileRunsEveryPreparedSystem) {
    TMessageCatcher messages;
    // The path is joined from string literals when compiling, so the test reads the file in the
    // source tree wherever it is run.
    TfmMain window(QStringList{"-lab", TIRLAN_SOURCE_DIR "/Examples/lab.lab"});
    TWindowDriver driver(window);
    // The streamed text is evaluated only when the assertion fails, and then the list has an entry
    // 0 to read.
    ASSERT_TRUE(messages.Messages().empty()) << messages.Messages()[0].Text.toStdString();
    ASSERT_EQ(driver.ConstantCount(), 2);
    EXPECT_EQ(window.System.edObject->count(), 3);
    // Each object with the filter of the same row (or the last one offered).
    for (int system = 0; system < window.System.edObject->count(); ++system) {
        // Fields may offer fewer formulas than there are objects. For the third object, system is
        // 2, and a field with a single formula gets min(2, 0) = 0; a field with none gets -1,
        // which selects nothing.
        for (TFormulaField* field : window.FormulaFields())
            field->setCurrentIndex(std::min(system, field->count() - 1));
        driver.PressRun();
        EXPECT_TRUE(driver.Results().Complete()) << system;
    }
    // Checked after the loop, so a message from any of the runs fails the test.
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(LabModeTest, PickListRendersWithItsNumbers) {
    auto window = Start(SmallLab);
    TWindowDriver driver(*window);
    driver.ShowPage(wpSystem);
    window->System.edObject->showPopup();
    QApplication::processEvents();
    ASSERT_TRUE(window->System.edObject->view()->isVisible());
    // The open list is a window of its own and would be missing from a picture of the main window,
    // so its view is saved separately.
    EXPECT_TRUE(window->System.edObject->view()->grab().save(BuildTreeFile("lab-picklist-open.png")));
    // Closed before the second picture, so that the main window is shown with the list folded
    // away.
    window->System.edObject->hidePopup();
    QApplication::processEvents();
    EXPECT_TRUE(window->grab().save(BuildTreeFile("lab-window.png")));
}

}  // namespace
