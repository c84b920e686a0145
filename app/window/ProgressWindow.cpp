/*
 * Shows a run's progress by polling the shared TRunControl: a timer calls ShowStage, which reads
 * the current stage and its counters. The only thing written back is the stop flag. Stages are
 * recognised by the address of their text, not by its content, so the list given to the
 * constructor must point to the same strings as the run and RunTexts. The control is kept by
 * reference and must outlive the window.
 */
#include "app/window/ProgressWindow.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

#include "app/study/ModellingRun.h"
#include "app/study/RunTexts.h"
#include "app/window/Texts.h"
#include "app/window/WidgetText.h"

TfmProgress::TfmProgress(TRunControl& control, std::vector<const std::string*> stages, QWidget* parent)
    : QDialog(parent), FControl(control), FStages(std::move(stages)) {
    using namespace WindowText;
    setWindowTitle(Utf8Text(kAppTitle));
    // A caption with the close box only: nothing to minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(320, 128);
    lbStage = new QLabel(this);
    lbStage->setGeometry(12, 12, 296, 16);
    pbStages = new QProgressBar(this);
    pbStages->setGeometry(12, 36, 296, 18);
    // The parameter was moved from above, so the count has to come from FStages.
    pbStages->setRange(0, static_cast<int>(FStages.size()));
    pbStages->setFormat(Utf8Text(kProgressStageCount));
    lbCount = new QLabel(this);
    lbCount->setGeometry(12, 62, 296, 16);
    btStop = new QPushButton(Utf8Text(kStopCaption), this);
    btStop->setGeometry(122, 90, 75, 25);
    btStop->setDefault(true);
    connect(btStop, &QPushButton::clicked, this, &TfmProgress::btStopClick);
    // Fills the window before the first tick; the bar's range must already be set, since Qt
    // ignores a value outside it.
    ShowStage();
    FStagePoll.setInterval(100);
    connect(&FStagePoll, &QTimer::timeout, this, &TfmProgress::ShowStage);
    FStagePoll.start();
}

void TfmProgress::ShowStage() {
    // Loaded once, so that the text, the bar and the count describe the same stage even if the run
    // moves on meanwhile. Null is shown as initialization.
    const std::string* stage = FControl.Stage.load();
    const std::string& text = stage ? *stage : RunTexts().Initialization;
    lbStage->setText(Utf8Text(WindowText::kProgressStage) + Cp1251Text(text));
    // A stage the list lacks leaves the bar where it was.
    const auto found = std::find(FStages.begin(), FStages.end(), stage ? stage : &RunTexts().Initialization);
    // The third stage, at index 2, sets the bar to 3; the last one fills it while still running.
    if (found != FStages.end()) pbStages->setValue(static_cast<int>(found - FStages.begin()) + 1);
    lbCount->setText(CountLine(stage));
}

QString TfmProgress::CountLine(const std::string* stage) const {
    const TRunTexts& t = RunTexts();
    // Relaxed loads are enough for numbers that are only displayed; the two may come from slightly
    // different moments.
    const auto line = [](const char* text, const std::atomic<int>& done, const std::atomic<int>& whole) {
        return Utf8Text(text).arg(done.load(std::memory_order_relaxed)).arg(whole.load(std::memory_order_relaxed));
    };
    if (stage == &t.Simulation)
        return line(WindowText::kProgressSimulated, FControl.Simulated, FControl.SimulationWhole);
    // All filters share one pair of step counters.
    if (std::any_of(std::begin(t.Filters), std::end(t.Filters), [&](const std::string& s) { return &s == stage; }))
        return line(WindowText::kProgressFilterSteps, FControl.FilterSteps, FControl.FilterStepsWhole);
    return QString();
}

// QDialog::reject is deliberately not called, as it would hide the window.
void TfmProgress::reject() { btStopClick(); }

void TfmProgress::btStopClick() {
    FControl.StopRequested = true;
    // The request is taken; the window goes when the run has ended.
    btStop->setEnabled(false);
}
