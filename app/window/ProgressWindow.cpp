/*
 * Shows the current stage of a run and lets the user ask for it to stop. Both go through the
 * shared TRunControl: a timer reads the stage from it every 100 ms, and the button sets its stop
 * flag. The window never ends the run or closes itself here.
 */
#include "app/window/ProgressWindow.h"

#include <QLabel>
#include <QPushButton>

#include "app/study/ModellingRun.h"
#include "app/study/RunTexts.h"
#include "app/window/Texts.h"
#include "app/window/WidgetText.h"

TfmProgress::TfmProgress(TRunControl& control, QWidget* parent) : QDialog(parent), FControl(control) {
    using namespace WindowText;
    setWindowTitle(Utf8Text(kAppTitle));
    setModal(true);
    setFixedSize(320, 84);
    lbStage = new QLabel(this);
    lbStage->setGeometry(12, 14, 296, 16);
    btStop = new QPushButton(Utf8Text(kStopCaption), this);
    btStop->setGeometry(122, 46, 75, 25);
    btStop->setDefault(true);
    connect(btStop, &QPushButton::clicked, this, &TfmProgress::btStopClick);
    // Fills the label at once instead of after the first interval.
    ShowStage();
    FStagePoll.setInterval(100);
    connect(&FStagePoll, &QTimer::timeout, this, &TfmProgress::ShowStage);
    FStagePoll.start();
}

void TfmProgress::ShowStage() {
    const std::string* stage = FControl.Stage.load();
    // No stage has been named yet while the pointer is null, so the initialization text stands in.
    const std::string& text = stage ? *stage : RunTexts().Initialization;
    lbStage->setText(Utf8Text(WindowText::kProgressStage) + Cp1251Text(text));
}

// Escape and the close box end up here; the base class would hide the window while the run goes
// on.
void TfmProgress::reject() { btStopClick(); }

void TfmProgress::btStopClick() {
    FControl.StopRequested = true;
    // The request is taken; the window goes when the run has ended.
    btStop->setEnabled(false);
}
