// The run on its worker thread, seen from the window: the progress window of a
// long run, the ways to stop it, what a stopped run leaves, and the window's
// behaviour meanwhile (it repaints, it starts no other command).
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <utility>
#include <functional>
#include <optional>

#include "app/study/OptimalTexts.h"
#include "app/study/RunTexts.h"
#include "app/window/FormulaField.h"
#include "app/window/ProgressWindow.h"
#include "app/window/RunStages.h"
#include "app/window/WidgetText.h"
#include "platform/Cp1251.h"
#include "platform/FloatingPoint.h"
#include "plot/VelaGraphic.h"
#include "tests/window/FileDialogDriver.h"
#include "tests/window/MessageCatcher.h"
#include "tests/window/WindowFixture.h"

namespace {

// Every filter but DUOF calls tau at each step of each realization; this one
// costs 20000 multiplications a call (the power's base never exceeds 1/2, so it
// gives 0 and the filters their usual numbers), about a second in all on one core.
const char* const CostlyTau = "0.2 * (z * z + P) + 0 * (z / (1 + z * z))^20000";

// A single call of this object equation makes two thousand million
// multiplications (seconds); the base never exceeds 1/2, so nothing faults.
const char* const EndlessObject = "(X / (1 + X * X))^2000000000";

const QString kStoppedMessage = QString::fromUtf8("Моделирование остановлено пользователем.");

// Watches for the progress window and acts on it once, from the event loop
// right after it has shown.
class TProgressSpy : public QObject {
public:
    explicit TProgressSpy(std::function<void(TfmProgress&)> action = {}) : FAction(std::move(action)) {
        FClock.start();
        qApp->installEventFilter(this);
    }
    ~TProgressSpy() override { qApp->removeEventFilter(this); }

    // Milliseconds from the spy's start to the progress window's first showing.
    std::optional<qint64> ShownAfter;
    QString StageLine;

    bool eventFilter(QObject* receiver, QEvent* event) override {
        auto* progress = qobject_cast<TfmProgress*>(receiver);
        if (event->type() != QEvent::Show || !progress || ShownAfter) return false;
        ShownAfter = FClock.elapsed();
        StageLine = progress->lbStage->text();
        if (FAction) QTimer::singleShot(0, progress, [this, progress] { FAction(*progress); });
        return false;
    }

private:
    std::function<void(TfmProgress&)> FAction;
    QElapsedTimer FClock;
};

// Counts the paint events a widget receives, and whether a run was going on.
class TPaintCounter : public QObject {
public:
    TPaintCounter(QWidget* widget, const TfmMain& window) : FWindow(window) { widget->installEventFilter(this); }
    int PaintsDuringRun = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && FWindow.RunInProgress()) ++PaintsDuringRun;
        return false;
    }

private:
    const TfmMain& FWindow;
};

// The UI thread computes in the ordinary settings: every fault masked, the x87
// stack empty.
void ExpectMaskedFloatingPoint() {
    EXPECT_EQ(X87StackDepth(), 0);
    EXPECT_TRUE(SameControlWord(ReadControlWord(), 0x037F)) << std::hex << ReadControlWord();
    EXPECT_EQ(ReadMxcsr() & ~0x3Fu, 0x1F80u) << std::hex << ReadMxcsr();
}

class BackgroundRunTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        driver->ShowPage(wpModeling);
    }
    void MakeSlow() { driver->TypeFormula(fiTau, CostlyTau); }
};

}  // namespace

TEST_F(BackgroundRunTest, StopRequestLeavesNoResultsAndTheNextRunWorks) {
    struct TCase {
        const char* Name;
        bool OnProgressWindow;  // else soon after the start, on the main window
        std::function<void(TfmMain&, TfmProgress*)> Stop;
    };
    const TCase cases[] = {
        {"the stop button", true, [](TfmMain&, TfmProgress* p) { QTest::mouseClick(p->btStop, Qt::LeftButton); }},
        {"Esc in the progress window", true, [](TfmMain&, TfmProgress* p) { QTest::keyClick(p, Qt::Key_Escape); }},
        {"the progress window's close box", true, [](TfmMain&, TfmProgress* p) { p->close(); }},
        {"Esc before the progress window", false,
         [](TfmMain& w, TfmProgress*) { QTest::keyClick(w.Modeling.edIteration, Qt::Key_Escape); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString object = driver->FormulaText(fiObject);
        driver->TypeFormula(fiObject, EndlessObject);
        bool stopButtonOff = false;
        std::optional<Qt::CursorShape> cursor;  // at the stop request
        TProgressSpy spy([&](TfmProgress& progress) {
            if (!c.OnProgressWindow) return;
            cursor = QApplication::overrideCursor()->shape();
            c.Stop(*window, &progress);
            stopButtonOff = !progress.btStop->isEnabled();
        });
        if (!c.OnProgressWindow)
            QTimer::singleShot(100, window.get(), [&] {
                cursor = QApplication::overrideCursor()->shape();
                c.Stop(*window, nullptr);
            });
        TMessageCatcher catcher;
        driver->Run();
        if (c.OnProgressWindow) {
            ASSERT_TRUE(spy.ShownAfter);
            EXPECT_GE(*spy.ShownAfter, 450);
            EXPECT_EQ(spy.StageLine, QString::fromUtf8("Выполняется этап моделирования работы системы"));
            EXPECT_TRUE(stopButtonOff);
        }
        // The hourglass, with an arrow once the stop button shows; none afterwards.
        EXPECT_EQ(cursor, c.OnProgressWindow ? Qt::BusyCursor : Qt::WaitCursor);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        ASSERT_EQ(catcher.Messages().size(), 1u);
        EXPECT_EQ(catcher.Messages()[0].Text, kStoppedMessage);
        EXPECT_EQ(catcher.Messages()[0].Icon, QMessageBox::Warning);
        EXPECT_FALSE(window->RunInProgress());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        ExpectNoResults();
        ExpectMaskedFloatingPoint();
        EXPECT_EQ(driver->FormulaText(fiObject), QString(EndlessObject));

        driver->TypeFormula(fiObject, object);
        driver->Run();
        EXPECT_TRUE(driver->Results().Complete());
        EXPECT_NE(window->Trajectories.grObject->DataMatrix(), nullptr);
        EXPECT_FALSE(driver->ResultsText(1, 1).isEmpty());
    }
}

TEST_F(BackgroundRunTest, StopAtAnyMomentLeavesAllResultsOrNone) {
    MakeSlow();
    // From before the first stage to past the last filter, run after run.
    for (int delay : {0, 1, 3, 10, 30, 100, 250, 600, 900, 1200, 2000}) {
        SCOPED_TRACE(delay);
        QTimer esc;  // gone with the iteration, whether it has fired or not
        esc.setSingleShot(true);
        QObject::connect(&esc, &QTimer::timeout,
                         [&] { QTest::keyClick(window->Modeling.edIteration, Qt::Key_Escape); });
        esc.start(delay);
        TMessageCatcher catcher;
        driver->Run();
        if (catcher.Messages().empty()) {
            EXPECT_TRUE(driver->Results().Complete());
            EXPECT_NE(window->Trajectories.grObject->DataMatrix(), nullptr);
        } else {
            ASSERT_EQ(catcher.Messages().size(), 1u);
            EXPECT_EQ(catcher.Messages()[0].Text, kStoppedMessage);
            ExpectNoResults();
        }
        ExpectMaskedFloatingPoint();
    }
}

TEST_F(BackgroundRunTest, FastRunShowsNoProgressWindow) {
    TProgressSpy spy;
    TMessageCatcher catcher;
    driver->Run();
    EXPECT_TRUE(driver->Results().Complete());
    EXPECT_FALSE(spy.ShownAfter);
    EXPECT_TRUE(catcher.Messages().empty());
    ExpectMaskedFloatingPoint();
}

TEST_F(BackgroundRunTest, NoOtherCommandStartsDuringARun) {
    MakeSlow();
    const QString steps = driver->StepsText();
    const bool fixing = window->Modeling.cbFixing->isChecked();
    TFileDialogDriver dialogs(QString{});
    TMessageCatcher catcher;
    bool ranDuringRun = false;
    QTimer::singleShot(0, window.get(), [&] {
        ranDuringRun = window->RunInProgress();
        QTest::mouseClick(window->Modeling.btClear, Qt::LeftButton);
        QTest::mouseClick(window->Modeling.cbFixing, Qt::LeftButton);
        window->System.edSteps->setFocus();
        QTest::keyClicks(window->System.edSteps, "7");
        QTest::keyClick(window->System.edSteps, Qt::Key_Return);  // a second run
        QTest::keyClick(window.get(), Qt::Key_F3);                // load
        QTest::keyClick(window.get(), Qt::Key_F2);                // save
        QTest::keyClick(window.get(), Qt::Key_F4, Qt::AltModifier);
        QTest::mouseClick(window->menuBar(), Qt::LeftButton, {},
                          window->menuBar()->actionGeometry(window->Menu.miFile->menuAction()).center());
        QTabBar* tabs = window->pgMain->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    });
    driver->Run();
    ASSERT_TRUE(ranDuringRun);
    // The run completed and nothing of the above happened, then or afterwards.
    EXPECT_TRUE(driver->Results().Complete());
    EXPECT_NE(window->Modeling.grCriteria->DataMatrix(), nullptr);
    EXPECT_EQ(window->Modeling.cbFixing->isChecked(), fixing);
    EXPECT_EQ(driver->StepsText(), steps);
    EXPECT_TRUE(dialogs.Dialogs().empty());
    EXPECT_TRUE(catcher.Messages().empty());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(driver->ShownPage(), wpModeling);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // Input works again.
    QTest::mouseClick(window->Modeling.cbFixing, Qt::LeftButton);
    EXPECT_NE(window->Modeling.cbFixing->isChecked(), fixing);
}

TEST_F(BackgroundRunTest, WindowRepaintsDuringARun) {
    MakeSlow();
    TPaintCounter counter(window->Modeling.gbGraphics, *window);
    QTimer::singleShot(0, window.get(), [&] {
        window->Modeling.gbGraphics->update();
        QTest::qWait(50);
    });
    driver->Run();
    EXPECT_GE(counter.PaintsDuringRun, 1);
    EXPECT_TRUE(driver->Results().Complete());
}

TEST_F(BackgroundRunTest, ClosingDuringARunStopsItAndClosesWhenItHasEnded) {
    driver->TypeFormula(fiObject, EndlessObject);
    bool stillOpen = false;
    TProgressSpy spy([&](TfmProgress&) {
        window->close();
        stillOpen = window->isVisible();
    });
    TMessageCatcher catcher;
    driver->Run();
    ASSERT_TRUE(spy.ShownAfter);
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(catcher.Messages().empty());
    ExpectNoResults();
    ExpectMaskedFloatingPoint();
}

// The main window's close box, as the window system delivers it, while the
// progress window shows: before, the progress window was modal and the close
// was dropped as for any window a modal one blocks.
TEST_F(BackgroundRunTest, TheWindowsCloseBoxDuringTheProgressWindowStopsTheRunAndCloses) {
    driver->TypeFormula(fiObject, EndlessObject);
    bool stillOpen = false;
    TProgressSpy spy([&](TfmProgress& progress) {
        QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(window->windowHandle());
        stillOpen = window->isVisible();
        // Should the close be dropped, the endless run still ends (and the test fails, not hangs).
        QTimer::singleShot(3000, progress.btStop, &QPushButton::click);
    });
    TMessageCatcher catcher;
    driver->Run();
    ASSERT_TRUE(spy.ShownAfter);
    EXPECT_TRUE(stillOpen) << "open until the run has ended";
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(catcher.Messages().empty());
    ExpectNoResults();
}

TEST_F(BackgroundRunTest, ProgressWindowRendersEveryStage) {
    TRunControl control;
    TStudyInput everything = InitialStudy();
    everything.Optimal = everything.Validation = true;
    const std::vector<const std::string*> order = RunStages(everything);
    TfmProgress progress(control, order, window.get());
    const TRunTexts& t = RunTexts();
    std::vector<const std::string*> stages{&t.Initialization, &t.Simulation, &OptimalTexts().Stage, &t.DispersionPlot,
                                           &t.CriteriaPlot};
    for (const std::string& stage : t.Compiling) stages.push_back(&stage);
    for (const std::string& stage : t.Filters) stages.push_back(&stage);
    for (const std::string* stage : {&t.ValidationSimulation, &t.ValidationOptimal, &t.ValidationCriteriaPlot})
        stages.push_back(stage);
    for (const std::string& stage : t.ValidationFilters) stages.push_back(&stage);
    const std::string* widest = stages.front();
    int widestWidth = 0;
    for (const std::string* stage : stages) {
        control.Stage = stage;
        progress.ShowStage();
        EXPECT_EQ(progress.lbStage->text(), QString::fromUtf8("Выполняется этап ") + Cp1251Text(*stage));
        // How far the run is: the stage's place among the run's stages.
        const auto place = std::find(order.begin(), order.end(), stage);
        ASSERT_NE(place, order.end()) << Cp1251ToUtf8(*stage);
        EXPECT_EQ(progress.pbStages->text(),
                  QString::fromUtf8("этап %1 из %2").arg(place - order.begin() + 1).arg(order.size()));
        const int width = progress.lbStage->sizeHint().width();
        EXPECT_LE(width, progress.lbStage->width()) << Cp1251ToUtf8(*stage);
        if (width > widestWidth) widest = stage, widestWidth = width;
    }
    // How far within the stage: realizations in the simulation, the filters' steps all together in theirs.
    control.Simulated = 12000;
    control.SimulationWhole = 30000;
    control.FilterSteps = 230;
    control.FilterStepsWhole = 500;
    for (const auto& [stage, line] : {std::pair{&t.Simulation, "Смоделировано реализаций: 12000 из 30000"},
                                      std::pair{&t.Filters[3], "Пройдено шагов фильтров: 230 из 500"},
                                      std::pair{&t.ValidationFilters[3], ""}, std::pair{&t.CriteriaPlot, ""}}) {
        control.Stage = stage;
        progress.ShowStage();
        EXPECT_EQ(progress.lbCount->text(), QString::fromUtf8(line)) << Cp1251ToUtf8(*stage);
    }
    progress.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&progress));
    // The window reads the stage and the counts again by itself.
    control.Stage = &t.Filters[0];
    control.FilterSteps = 231;
    QTest::qWait(250);
    EXPECT_EQ(progress.lbStage->text(), QString::fromUtf8("Выполняется этап синтеза АОФ"));
    EXPECT_EQ(progress.lbCount->text(), QString::fromUtf8("Пройдено шагов фильтров: 231 из 500"));
    EXPECT_EQ(progress.windowTitle(), QString::fromUtf8("Тирлан"));
    EXPECT_EQ(progress.btStop->text(), QString::fromUtf8("Остановить"));
    EXPECT_EQ(progress.pbStages->text(), QString::fromUtf8("этап 10 из %1").arg(order.size()));
    EXPECT_FALSE(progress.isModal()) << "the main window's close box must reach it";
    EXPECT_FALSE(progress.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(progress.windowFlags() & Qt::WindowCloseButtonHint);
    // The pictures show the widest line, and a filter's stage with its count.
    for (const auto& [stage, file] :
         {std::pair{widest, "progress-window.png"}, std::pair{&t.Filters[1], "progress-window-count.png"}}) {
        control.Stage = stage;
        progress.ShowStage();
        EXPECT_LE(progress.lbCount->sizeHint().width(), progress.lbCount->width());
        const QImage picture = progress.grab().toImage();
        EXPECT_EQ(picture.size(), QSize(320, 128));
        EXPECT_TRUE(picture.save(file));
    }
}
