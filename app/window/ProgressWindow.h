#pragma once
// The small window of a long modelling run: the stage now running, how far the
// run is among its stages and, in the simulation and the filters, within the
// stage, and a button that asks the run to stop. Esc and the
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

    // The stage line, the bar and the count as the run reports them now (read
    // again every 100 ms).
    void ShowStage();
    // Esc and the close box: a stop request, the window stays.
    void reject() override;

    QLabel* lbStage;
    QProgressBar* pbStages;  // "этап 9 из 16"
    QLabel* lbCount;  // "Смоделировано реализаций: 12000 из 30000", empty in other stages
    QPushButton* btStop;

private:
    void btStopClick();
    // How far the stage is, for the simulation and the filters; empty otherwise.
    QString CountLine(const std::string* stage) const;

    TRunControl& FControl;
    std::vector<const std::string*> FStages;
    QTimer FStagePoll;
};
