// "Моделирование" → "Повторить с зерном…": the run from a seed the user gives
// (the last run's offered), refused seeds, and the study file's Seed key
// honoured on loading and kept on saving.
#include <QApplication>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <cstring>
#include <fstream>
#include <optional>

#include "app/study/ModellingRun.h"
#include "app/window/Application.h"
#include "app/window/FormulaField.h"
#include "core/Matrix.h"
#include "tests/window/FileDialogDriver.h"
#include "tests/window/MessageCatcher.h"
#include "tests/window/WindowFixture.h"
#include "tests/window/WorkingFolder.h"

namespace {

// Starts runs from seeds given in the menu's dialog or in a study file and compares them with the
// same study run without a window. Replay() sets up a timed answer, triggers the menu item and
// keeps the text the dialog offered; ExpectTheRunOf() then calls RunModelling with the expected
// seed and compares variances bit for bit. A seed once set stays with the window until an empty
// answer or a loaded file without the key removes it, so the steps within a test build on each
// other.
const char* const kStructure = "[Structure]\nTau=0.5 * z\nTheta=0.25 * P + 1\nH=s\nF=Q + 1\nG=1\n";

// Answers the seed dialog once with `text` (none: the offered text as it
// stands), keeping the text it offered.
class TSeedAnswer {
public:
    // A modal dialog keeps its caller waiting, so the answer has to come from a timer that fires
    // in the dialog's own event loop. The timer starts here, before the menu item is triggered.
    explicit TSeedAnswer(std::optional<QString> text) : FText(std::move(text)) {
        FTimer.setInterval(5);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            // The cast gives null both when no modal widget is open and when it is another kind of
            // dialog; the timer then just tries again 5 ms later.
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) return;
            Offered = dialog->textValue();
            if (FText) dialog->setTextValue(*FText);
            dialog->accept();
            FTimer.stop();
        });
        FTimer.start();
    }
    // Stays unset if no seed dialog appeared, which lets a test tell a missing dialog from one
    // that offered an empty text.
    std::optional<QString> Offered;

private:
    // No value accepts the offered text, while an empty string wipes it; the two lead to different
    // runs.
    std::optional<QString> FText;
    // The callback captures this and belongs to a timer that is a member, so it cannot be called
    // once the answer object is gone.
    QTimer FTimer;
};

// The row counts are compared first, so memcmp never reads past the shorter vector.
bool SameDoubles(const TVector& a, const TVector& b) {
    return a.Rows() == b.Rows() && std::memcmp(a.Data(), b.Data(), sizeof(double) * a.Rows()) == 0;
}

class SeedReplayTest : public WindowTest {
protected:
    void Replay(std::optional<QString> text) {
        TSeedAnswer answer(text);
        window->Menu.miReplaySeed->trigger();
        QApplication::processEvents();
        Offered = answer.Offered;
    }
    // The same study run without a window from `seed`.
    void ExpectTheRunOf(uint32_t seed) {
        // Takes the formulas, counts and switches from the window and replaces just the seed, so a
        // difference in the variances can only come from the run itself.
        TStudyInput input = window->StudyInput();
        input.Seed = seed;
        TModellingResults alone;
        ASSERT_FALSE(RunModelling(input, *window->FConstants, alone));
        ASSERT_TRUE(driver->Results().Complete());
        EXPECT_EQ(driver->Results().Seed, seed);
        EXPECT_TRUE(SameDoubles(*driver->Results().FStateVariance, *alone.FStateVariance));
        EXPECT_TRUE(SameDoubles(*driver->Results().FResultMFOS.ErrorVariance, *alone.FResultMFOS.ErrorVariance));
        EXPECT_EQ(window->lbSeed->text(), QString::fromUtf8("Зерно датчика: %1").arg(seed));
    }

    std::optional<QString> Offered;
    TWorkingFolder folder;
};

TEST_F(SeedReplayTest, TheMenuItemSitsInTheModellingMenu) {
    const QList<QAction*> menus = window->menuBar()->actions();
    ASSERT_GE(menus.size(), 3);
    EXPECT_EQ(menus[1]->text(), QString::fromUtf8("&Моделирование"));
    // value(0) gives null for an empty menu, so the comparison fails there without reading past
    // the list.
    EXPECT_EQ(menus[1]->menu()->actions().value(0), window->Menu.miReplaySeed);
    EXPECT_EQ(window->Menu.miReplaySeed->text(), QString::fromUtf8("Повторить с зерном…"));
}

TEST_F(SeedReplayTest, ALastRunFromTheClockIsReplayedExactly) {
    // With the switch off the seed is not known beforehand, so it is read from the finished run.
    driver->SetFixing(false);
    driver->Run();
    ASSERT_TRUE(driver->Results().Seed);
    const uint32_t seed = *driver->Results().Seed;
    Replay(std::nullopt);  // the offered seed, accepted as it stands
    ASSERT_TRUE(Offered);
    EXPECT_EQ(*Offered, QString::number(seed));
    ExpectTheRunOf(seed);
    // The seed stays the study's: the next run starts there too, whatever the fixing switch says.
    driver->Run();
    ExpectTheRunOf(seed);
}

TEST_F(SeedReplayTest, AGivenSeedRunsAndAnEmptyOneGoesBackToTheSwitch) {
    // Larger than 2147483647, the greatest signed 32-bit number, yet within the unsigned range the
    // seed has.
    Replay(QString("4000000000"));
    ExpectTheRunOf(4000000000u);
    Replay(QString());
    ASSERT_TRUE(Offered);
    EXPECT_EQ(*Offered, "4000000000");
    // Emptied: "Фиксация параметров" (on) starts the generator at 0 again.
    ExpectTheRunOf(0);
}

TEST_F(SeedReplayTest, ASeedThatIsNoWholeNumberOfTheRangeIsRefusedAndNothingRuns) {
    // 4294967296 is 2 to the power 32, one more than the greatest seed. No run comes before these
    // cases, so incomplete results show that none was started.
    for (const char* text : {"abc", "-1", "4294967296", "1.5", "12 34"}) {
        TMessageCatcher messages;
        Replay(QString::fromUtf8(text));
        ASSERT_EQ(messages.Messages().size(), 1u) << text;
        EXPECT_EQ(messages.Messages()[0].Icon, QMessageBox::Warning);
        EXPECT_TRUE(messages.Messages()[0].Text.contains(QString::fromUtf8("зерно датчика")))
            << messages.Messages()[0].Text.toStdString();
        EXPECT_FALSE(driver->Results().Complete()) << text;
        EXPECT_FALSE(window->FSeed) << text;
    }
}

TEST_F(SeedReplayTest, ALoadedStudysSeedIsHonouredAndKeptOnSaving) {
    // The unnamed stream is destroyed at the end of the statement, which closes the file before it
    // is loaded. Fixing=1 stands beside the seed, and the seed must win over it.
    std::ofstream(folder.File("seeded.sfd").toStdString())
        << "[System]\nObject=0.5 * X + V\nMeasure=X + W\nSteps=6\nConsts=0\n"
        << kStructure << "[Modeling]\nIterations=200\nFixing=1\nSeed=777\n";
    TMessageCatcher messages;
    {
        TFileDialogDriver dialogs("seeded.sfd");
        DeliverShowingFailures([this] {
            window->miLoadClick();
            return true;
        });
    }
    driver->Run();
    ExpectTheRunOf(777);
    {
        TFileDialogDriver dialogs("saved");
        DeliverShowingFailures([this] {
            window->miSaveClick();
            return true;
        });
    }
    QFile saved(folder.File("saved.sfd"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("Seed=777")) << "the seed the user set";
    // A study without the key loads without a seed.
    std::ofstream(folder.File("plain.sfd").toStdString())
        << "[System]\nObject=0.5 * X + V\nMeasure=X + W\nSteps=6\nConsts=0\n"
        << kStructure << "[Modeling]\nIterations=200\nFixing=1\n";
    TFileDialogDriver dialogs("plain.sfd");
    DeliverShowingFailures([this] {
        window->miLoadClick();
        return true;
    });
    EXPECT_FALSE(window->FSeed);
    // The catcher has been there since before the first load, so a message from either load or
    // from the save fails the test with its own text.
    for (const TShownMessage& m : messages.Messages()) ADD_FAILURE() << m.Text.toStdString();
}

}  // namespace
