#pragma once
// The small window of a long modelling run: the stage now running, how far the
// run is among its stages, and a button that asks the run to stop. Esc and the
// window's close box ask too; the window itself goes when the run has ended.
// It is not modal: the run keeps input away from the main window by itself
// (BackgroundRun.h), and the main window's close box must still reach it.

#include <QDialog>
#include <QTimer>

#include <string>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
struct TRunControl;

class TfmProgress : public QDialog {
    Q_OBJECT
public:
    // `stages` are the run's stages in order (RunStages.h).
    TfmProgress(TRunControl& control, std::vector<const std::string*> stages, QWidget* parent);

    // The stage line and the bar as the run reports them now (read again every 100 ms).
    void ShowStage();
    // Esc and the close box: a stop request, the window stays.
    void reject() override;

    QLabel* lbStage;
    QProgressBar* pbStages;  // "этап 9 из 16"
    QPushButton* btStop;

private:
    void btStopClick();

    TRunControl& FControl;
    std::vector<const std::string*> FStages;
    QTimer FStagePoll;
};
