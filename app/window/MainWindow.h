#pragma once
// The system's one window: the study's input on the pages "Система" and
// "Структурные функции", the run and the accuracy plots on "Моделирование",
// one realization on "Траектории" and the report on "Отчет". The window owns
// the constants, the results of the last run and the data of its four plots.
//
// Controls are public so that the commands built on the window (study files,
// lab mode, the report) reach them by their names.

#include <QMainWindow>

#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "app/study/ModellingRun.h"
#include "app/study/Study.h"
#include "app/window/UpDown.h"
#include "core/Objects.h"

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPainter;
class QPushButton;
class QRadioButton;
class QSlider;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QWebEnginePage;
class QWebEngineView;
class TBlockDiagram;
class TColorShape;
class TDrawGrid;
class TFormulaField;
class TLetterPicture;
class TVelaGraphic;
class TVelaMenuModifier;
class TVelaModifyHint;
struct TLabFile;

// The choices of the results table and the trajectory view: the five filters, then the bound.
inline constexpr int OptimalChoice = kFilterCount;
inline constexpr int ChoiceCount = kFilterCount + 1;

class TfmMain : public QMainWindow {
    Q_OBJECT
public:
    // The window at its design size, centred, first page shown, no results;
    // `arguments` (those after the program's name) may ask for lab mode or
    // name a study to open.
    explicit TfmMain(const QStringList& arguments = {});
    ~TfmMain() override;

    // The study and its results.
    TSSList* FConstants = nullptr;  // TScalar items, in table order
    TModellingResults FResults;     // complete or empty
    std::string FHomeDir;           // the program's folder with a trailing "/", or empty (CP1251)

    // The window's design and least size: the client area in which the page
    // control is 632 x 415, as in a 640 x 480 window with the design's frame,
    // caption and menu, so that every control comes out at its design place.
    QSize DesignSize() const;

    // The input as the fields hold it (counts as typed when they are integers).
    TStudyInput StudyInput() const;
    // The seven formula fields in run order (TFormulaIndex).
    std::array<TFormulaField*, fiCount> FormulaFields() const;
    // Lab limits: at most 8 steps and 1000 realizations; the study commands off.
    void SetLabLimits();
    // The report viewer, created on first use inside pnReport.
    QWebEngineView* ReportView();
    bool HasReportView() const { return wbReport != nullptr; }
    // Once the window has shown itself: starts the viewer's engine with a page
    // of its own, which the viewer shows when it is made, so that the first
    // report does not wait for the engine. The start-up does not wait either.
    void StartReportEngine();
    // True while a modelling run is on its worker thread; the views then show no results.
    bool RunInProgress() const { return FRunControl != nullptr; }

    // Commands and handlers.
    void btModelingClick();
    void btClearClick();
    void RunModelling();
    void ClearResults();
    void udStepsClick();
    void udIterationChangingEx(bool& allowChange, int newValue, TUpDownDirection direction);
    void dgConstDrawCell(int col, int row, const QRect& rect, QPainter& painter);
    void dgConstSetEditText(int col, int row, const std::string& text);
    void dgResultsDrawCell(int col, int row, const QRect& rect, QPainter& painter);
    // The full texts the two tables draw in a cell (before the cut), none for an empty cell.
    std::optional<std::string> ConstantsCellText(int col, int row) const;
    std::optional<std::string> ResultsCellText(int col, int row) const;
    // The number of a results cell below the headings (columns 1 to 5), none for an empty cell.
    std::optional<double> ResultsCellValue(int col, int row) const;
    void trTrackNumberChange();
    void FormResize();
    void FormClose();
    void miAboutClick();
    void miExitClick();
    void miSaveClick();
    void miLoadClick();
    // Loads a study file into the input as "Загрузить" does, discarding the results.
    void LoadStudyFile(const std::string& file);
    void miClearClick();
    void btReportClick();
    void miExportClick();
    // For the commands that need the last run's results: when there are none,
    // says so and shows the page "Моделирование".
    bool ResultsModelled();
    // The plots' context menu: the picture to a file (PNG or SVG) or to the clipboard.
    void SavePictureOfPlot(TVelaGraphic& plot);
    void CopyPictureOfPlot(TVelaGraphic& plot);
    // The results table's rows for the clipboard, tab-separated, the numbers in full.
    QString ResultsTableText() const;
    void CopyResultsTable();

    // The result whose results radio button is on (0..4 = AOF..MFOS, OptimalChoice = the bound).
    int SelectedFilter() const;
    // The result whose trajectory radio button is on.
    int SelectedTrackFilter() const;
    // The record of a choice: a filter, or the bound when the run has it available (else none).
    const FilterResult* ChosenResult(int choice) const;
    // The bound's radio buttons are on offer only while the run has the bound available.
    void OfferOptimalChoice();
    TVector* SelectedMeanError() const;

    // The validation sample and the run's seed, beyond the design's controls.
    // Whether the results table and the criteria plot show the validation sample.
    bool ShowsValidation() const;
    // The statistics the results table shows: the training or the validation sample's.
    const TVector* ShownStateMean() const;
    const TVector* ShownStateVariance() const;
    // The chosen result on the sample shown; none for a bound the sample lacks.
    const FilterResult* ShownFilter() const;
    const TVector* ShownMeanError() const;
    const TVector* ShownErrorVariance() const;
    // After a run: the seed, the sample switch, the loss of the chosen filter.
    void ShowRunExtras();
    void ClearRunExtras();
    // Puts the sample the switch chooses on the table and the criteria plot.
    void ShowSample();
    // The selected filter's criterion on the validation sample against the
    // training one, averaged over the steps, as "+1.8 %"; empty without a sample.
    QString ValidationLossText() const;

    // Menu.
    QMenu* miFile;
    QAction* miClear;
    QAction* miLoad;
    QAction* miSave;
    QAction* miExport;
    QAction* miExit;
    QMenu* miHelp;
    QAction* miAbout;
    std::unique_ptr<TVelaMenuModifier> mmodMain;
    TVelaModifyHint* mhMain = nullptr;

    QTabWidget* pgMain;
    QStatusBar* sbMain;
    QWidget* tsSystem;
    QWidget* tsStructure;
    QWidget* tsModeling;
    QWidget* tsTraction;
    QWidget* tsReport;

    // Page "Система".
    QGroupBox* gbSystem;
    QLabel* lbObjectTitle;
    QLabel* lbObject;
    TFormulaField* edObject;
    QLabel* lbMeasureTitle;
    QLabel* lbMeasure;
    TFormulaField* edMeasure;
    QLabel* lbSteps;
    QLineEdit* edSteps;
    TUpDown* udSteps;
    QGroupBox* gbSystemOptions;
    TDrawGrid* dgConst;
    QGroupBox* gbSheme;
    TBlockDiagram* imSheme;

    // Page "Структурные функции".
    QGroupBox* gbPredictor;
    TLetterPicture* imTau;
    QLabel* lbTau;
    TFormulaField* edTau;
    TLetterPicture* imTheta;
    QLabel* lbTheta;
    TFormulaField* edTheta;
    QGroupBox* gbCorrector;
    QLabel* lbH;
    TFormulaField* edH;
    QLabel* lbF;
    TFormulaField* edF;
    QLabel* lbG;
    TFormulaField* edG;

    // Page "Моделирование".
    QGroupBox* gbFilterOptions;
    QLabel* lbIteration;
    QLineEdit* edIteration;
    TUpDown* udIteration;
    QCheckBox* cbFixing;
    QCheckBox* cbOptimal;
    QPushButton* btModeling;
    QPushButton* btClear;
    QGroupBox* gbResults;
    std::array<QRadioButton*, ChoiceCount> FResultButtons;  // rbAOF ... rbMFOS, then the bound's
    std::array<TColorShape*, ChoiceCount> FResultShapes;    // shAOF ... shMFOS, then the bound's
    TDrawGrid* dgResults;
    QGroupBox* gbGraphics;
    QWidget* pnGraphics;
    QSplitter* spGraphics;
    TVelaGraphic* grDispersion;
    TVelaGraphic* grCriteria;
    QWidget* pnValidationOptions;    // in the title line of "Параметры"
    QCheckBox* cbValidation;
    QLineEdit* edValidation;         // R2; empty: as many as the realizations
    QWidget* pnSampleSwitch;         // in the title line of "Результаты"
    QRadioButton* rbTraining;
    QRadioButton* rbValidation;
    QLabel* lbValidationLoss;
    QLabel* lbSeed;                  // on the right of the status bar

    // Page "Траектории".
    QGroupBox* gbTraction;
    QSlider* trTrackNumber;
    QLabel* lbGObject;
    TColorShape* shGObject;
    QLabel* lbGEstimate;
    TColorShape* shGEstimate;
    std::array<QRadioButton*, ChoiceCount> FTrackButtons;  // rbGAOF ... rbGMFOS, then the bound's
    QLabel* lbGPipe;
    TColorShape* shGPipe;
    QLabel* lbGMeasure;
    TColorShape* shGMeasure;
    QLabel* stLegend;
    QWidget* pnTracks;
    QSplitter* spTracks;
    TVelaGraphic* grObject;
    TVelaGraphic* grMeasure;

    // Page "Отчет".
    QGroupBox* gbReport;
    QFrame* pnReport;
    QPushButton* btReport;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Enter that no control took presses the focused button, or else the default
    // button while it shows.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateMenu();
    void CreateSystemPage();
    void CreateStructurePage();
    void CreateModelingPage();
    void CreateTractionPage();
    void CreateReportPage();
    void CreateValidationControls();
    void PaintColorMarks();
    void SetUpPlots();
    void SetUpAdornments();
    void SetUpPlotMenus();
    void SetUpResultsCopy();
    void SetUpLabMode(const QStringList& arguments);
    // `tirlan STUDY.sfd` (a double click on a study): the study is loaded at
    // start-up; a failure is shown and the window opens with the initial study.
    void OpenStudyArgument(const QStringList& arguments);
    // The prepared formulas and constants; the whole file when complete.
    void LoadLab(const TLabFile& lab, bool complete);
    // A loaded study's object, measurement and steps (discarding the results)
    // and the constants' rows.
    void ShowLoadedSystem(const TStudyInput& input);
    // At least 7 rows, and two beyond the constants.
    void ShowConstantRows();

    // A close during a run asks the run to stop; the window closes when it has ended.
    bool CloseAfterRun();

    QWebEngineView* wbReport = nullptr;
    QWebEnginePage* FReportPage = nullptr;  // started early, shown by wbReport
    bool FReportEngineStarting = false;     // FReportPage still loads its own blank page
    // "Формируется отчет…" over the viewer until the report's page has loaded.
    QLabel* lbReportForming = nullptr;
    TRunControl* FRunControl = nullptr;  // the run in progress
    bool FCloseAfterRun = false;
    // The data of the trajectory view, owned here and shown by grObject and grMeasure.
    TMatrix* FTrajectoryData = nullptr;
    TMatrix* FMeasureTrackData = nullptr;
};
