#pragma once
// The small modal window of a long modelling run: the stage now running and a
// button that asks the run to stop. Esc and the window's close box ask too; the
// window itself goes when the run has ended.

#include <QDialog>
#include <QTimer>

class QLabel;
class QPushButton;
struct TRunControl;

class TfmProgress : public QDialog {
    Q_OBJECT
public:
    TfmProgress(TRunControl& control, QWidget* parent);

    // The stage line as the run reports it now (it is read again every 100 ms).
    void ShowStage();
    // Esc and the close box: a stop request, the window stays.
    void reject() override;

    QLabel* lbStage;
    QPushButton* btStop;

private:
    void btStopClick();

    TRunControl& FControl;
    QTimer FStagePoll;
};
