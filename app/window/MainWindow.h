#pragma once
// The system's one window: the study's input on the pages "Система" and
// "Структурные функции", the run and the accuracy plots on "Моделирование",
// one realization on "Траектории" and the report on "Отчет". The window owns
// the constants, the results of the last run and the data of its four plots.
//
// One class in named parts: the controls of each page are grouped in a part
// (MainWindowPages.h) under the design's names, and each group of methods
// below is implemented by the file named at its head. Controls are public so
// that the commands built on the window (study files, lab mode, the report)
// reach them by their names.

#include <QMainWindow>

#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "app/study/ModellingRun.h"
#include "app/study/Study.h"
#include "app/window/DialogFolders.h"
#include "app/window/FileDialogs.h"
#include "app/window/MainWindowPages.h"
#include "app/window/UpDown.h"
#include "core/Objects.h"
#include "plot/CustomGraphic.h"

class QLabel;
class QPainter;
class QStatusBar;
class QTabWidget;
class QWebEnginePage;
class QWebEngineView;
class TGuideWindow;
class TVelaGraphic;
class TVelaMenuModifier;
class TVelaModifyHint;
struct TLabFile;

class TfmMain : public QMainWindow {
    Q_OBJECT
public:
    // MainWindow.cpp: the window at its design size, centred, first page
    // shown, no results; `arguments` (those after the program's name) may ask
    // for lab mode or name a study to open.
    explicit TfmMain(const QStringList& arguments = {});
    ~TfmMain() override;

    // The study and its results.
    TSSList* FConstants = nullptr;  // TScalar items, in table order
    TModellingResults FResults;     // complete or empty
    std::string FHomeDir;           // the program's folder with a trailing "/", or empty (CP1251)
    std::optional<uint32_t> FSeed;  // the generator's start the user set, whatever "Фиксация параметров" says
    // The particle filter's particles a loaded study asks for: no field shows them, saving keeps them.
    int FParticles = kDefaultParticles;
    TDialogFolders FDialogFolders;  // where the file dialogs start

    // The window's frame: the page control, the status bar, the menu's drawing and the hints.
    QTabWidget* pgMain = nullptr;
    QStatusBar* sbMain = nullptr;
    QLabel* lbSeed = nullptr;  // on the right of the status bar
    std::unique_ptr<TVelaMenuModifier> mmodMain;
    TVelaModifyHint* mhMain = nullptr;

    // The menu and the controls of the five pages.
    TMainMenu Menu;
    TSystemPage System;
    TStructurePage Structure;
    TModelingPage Modeling;
    TTrajectoryPage Trajectories;
    TReportPage Report;

    // MainWindow.cpp.
    // The window's design and least size: the client area in which the page
    // control is 632 x 415, as in a 640 x 480 window with the design's frame,
    // caption and menu, so that every control comes out at its design place.
    QSize DesignSize() const;
    // The seven formula fields in run order (TFormulaIndex).
    std::array<TFormulaField*, fiCount> FormulaFields() const;
    // Lab limits: at most 8 steps and 1000 realizations; the study commands off.
    void SetLabLimits();
    void FormClose();
    void miAboutClick();
    // The guide; from a formula field, its section on the formula language.
    void miGuideClick();
    void miExitClick();

    // MainWindowResize.cpp.
    void FormResize();

    // MainWindowSpinners.cpp.
    void udStepsClick();
    void udIterationChangingEx(bool& allowChange, int newValue, TUpDownDirection direction);

    // MainWindowConstantsTable.cpp.
    void dgConstDrawCell(int col, int row, const QRect& rect, QPainter& painter);
    void dgConstSetEditText(int col, int row, const std::string& text);
    // The full text the table draws in a cell (before the cut), none for an empty cell.
    std::optional<std::string> ConstantsCellText(int col, int row) const;

    // MainWindowRun.cpp.
    // The input as the fields hold it (counts as typed when they are integers).
    TStudyInput StudyInput() const;
    void btModelingClick();
    void btClearClick();
    void RunModelling();
    void ClearResults();
    // True while a modelling run is on its worker thread; the views then show no results.
    bool RunInProgress() const { return FRunControl != nullptr; }

    // MainWindowResultsTable.cpp.
    void dgResultsDrawCell(int col, int row, const QRect& rect, QPainter& painter);
    // The full text the table draws in a cell (before the cut), none for an empty cell.
    std::optional<std::string> ResultsCellText(int col, int row) const;
    // The text the cell shows: cut to 6 characters, or a number in exponent form that fits the cell.
    std::optional<std::string> ResultsShownText(int col, int row) const;
    // The number of a results cell below the headings (columns 1 to 5), none for an empty cell.
    std::optional<double> ResultsCellValue(int col, int row) const;
    // The result whose results radio button is on (0..4 = AOF..MFOS, kOptimalChoice = the bound,
    // kReferenceChoice + j = reference filter j).
    int SelectedFilter() const;
    // The result whose trajectory radio button is on.
    int SelectedTrackFilter() const;
    // The record of a choice: a filter, or the bound or a reference filter when the run has it available (else none).
    const FilterResult* ChosenResult(int choice) const;
    // The bound's radio buttons are on offer only while the run has the bound available.
    void OfferOptimalChoice();
    TVector* SelectedMeanError() const;
    // The chosen result's statistics on the sample shown.
    const TVector* ShownMeanError() const;
    const TVector* ShownErrorVariance() const;

    // MainWindowValidation.cpp: the validation sample and the run's seed,
    // beyond the design's controls.
    // Whether the results table and the criteria plot show the validation sample.
    bool ShowsValidation() const;
    // The statistics the results table shows: the training or the validation sample's.
    const TVector* ShownStateMean() const;
    const TVector* ShownStateVariance() const;
    // The chosen result on the sample shown; none for a bound the sample lacks.
    const FilterResult* ShownFilter() const;
    // After a run: the seed, the sample switch, the loss of the chosen filter.
    void ShowRunExtras();
    void ClearRunExtras();
    // Puts the sample the switch chooses on the table and the two accuracy plots.
    void ShowSample();
    // The state variance plot's data of the validation sample, owned by the window.
    void BuildValidationDispersion();
    // The selected filter's criterion on the validation sample against the
    // training one, averaged over the steps, as "+1.8 %"; empty without a sample.
    QString ValidationLossText() const;

    // MainWindowTrajectoryView.cpp.
    void trTrackNumberChange();

    // MainWindowReferences.cpp: the reference filters and the filters' own variance, beyond the design.
    // A choice's short name: "АОФ" ... "МФОС", "ОПТ", "РФК" ... "ФЧ" (CP1251).
    static const std::string& ChoiceName(int choice);
    // Reference filter j's results when the run has it available, else none.
    const FilterResult* ChosenReference(int j) const;
    // The reference choices show while asked for or held by the results, on offer where available.
    void ShowReferenceChoices();
    // The results table under the choices, with the design's margin below.
    void PlaceResultsTable();
    // After a run: the criteria plot's legend, the own variance column, the references not available told.
    void ShowReferenceResults();
    void ClearReferenceResults();
    // The chosen result's own variance per step (mean over the realizations), where it has one.
    const std::vector<double>* ShownOwnVariance() const;

    // MainWindowDerivation.cpp: the five structural functions derived from the
    // system, typed over the fields (their own undo takes it back).
    void btDeriveClick();

    // MainWindowMeasured.cpp: the run's filters on measured series, beyond the design.
    // "Обработать измерения…": a CSV of series after a run; refusals in the
    // warning box, the results as they were.
    void miApplyMeasuredClick();
    // Reads file and runs the filters on it; false (with the warning shown) when it cannot.
    bool ApplyMeasured(const std::string& file);
    // "Экспорт оценок…": the estimates on the series as tirlan-batch --estimates writes them.
    void miExportEstimatesClick();
    // The trajectory page shows the measured series when there are any, else the run's realizations.
    void ShowTrackSource();
    // The series the track bar picks, with the chosen filter's estimate and band.
    void ShowMeasuredSeries();
    // Before the results go: the plots drop the series' matrices and show realizations again.
    void ClearMeasuredView();

    // MainWindowStudyCommands.cpp.
    void miSaveClick();
    void miLoadClick();
    // Loads a study file into the input as "Загрузить" does, discarding the results.
    void LoadStudyFile(const std::string& file);

    // MainWindowTitle.cpp: the title names the study file, marked while the input has changed since.
    void StudyChanged();
    // The study now is that of `file` (loaded or saved; empty: none).
    void StudyFileChosen(const std::string& file);
    std::string FStudyFile;  // as the file system takes it
    void miClearClick();

    // MainWindowSeed.cpp: asks for a seed (the last run's offered) and runs from it.
    void miReplaySeedClick();

    // MainWindowExport.cpp.
    void miExportClick();
    // For the commands that need the last run's results: when there are none,
    // says so and shows the page "Моделирование".
    bool ResultsModelled();
    // Says on the status line for a while that `file` (as the file system takes it) was written.
    void ShowSavedFile(const char* what, const std::string& file);
    // The file a command writes the last run's results to, chosen in the dialog
    // of `kind` starting in the reports folder; none without results or when cancelled.
    std::optional<std::string> ChooseResultsFile(TFileDialogKind kind);

    // MainWindowReport.cpp.
    void btReportClick();
    // The report viewer, created on first use inside pnReport.
    QWebEngineView* ReportView();
    bool HasReportView() const { return wbReport != nullptr; }
    // Once the window has shown itself: starts the viewer's engine with a page
    // of its own, which the viewer shows when it is made, so that the first
    // report does not wait for the engine. The start-up does not wait either.
    void StartReportEngine();

    // MainWindowPlotMenus.cpp: the plots' context menu, the picture to a file
    // (PNG or SVG) or to the clipboard.
    void SavePictureOfPlot(TVelaGraphic& plot);
    void CopyPictureOfPlot(TVelaGraphic& plot);

    // MainWindowResultsCopy.cpp.
    // The results table's rows for the clipboard, tab-separated, the numbers in full.
    QString ResultsTableText() const;
    // A column's heading there: M[e], D[e] and I[e] with the filter's short name,
    // and the numbers' sample ("обучение" or "проверка") when the run had two.
    QString ResultsHeadingText(int col) const;
    void CopyResultsTable();

protected:
    // MainWindow.cpp.
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Enter that no control took presses the focused button, or else the default
    // button while it shows.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // MainWindow.cpp.
    void CreateMenu();
    // MainWindowGuide.cpp: after a formula's failure, the status line says where its rules are.
    void PointToFormulaGuide(const std::string& stage);
    void PaintColorMarks();
    void SetUpPlots();
    // MainWindowSystemPage.cpp, MainWindowStructurePage.cpp, MainWindowModelingPage.cpp,
    // MainWindowTrajectoryPage.cpp, MainWindowReportPage.cpp: each page's controls.
    void CreateSystemPage();
    void CreateStructurePage();
    void CreateModelingPage();
    void CreateTrajectoryPage();
    void CreateReportPage();
    // MainWindowValidation.cpp.
    void CreateValidationControls();
    // MainWindowReferences.cpp: on "Моделирование" and "Траектории", once both pages are made.
    void CreateReferenceControls();
    // MainWindowAdornments.cpp.
    void SetUpAdornments();
    // MainWindowPlotMenus.cpp.
    void SetUpPlotMenus();
    // MainWindowSeed.cpp.
    void CreateModellingMenu();
    // MainWindowTitle.cpp.
    void SetUpStudyTitle();
    void ShowStudyTitle();
    // MainWindowResultsCopy.cpp.
    void SetUpResultsCopy();
    // MainWindowMeasured.cpp.
    void SetUpMeasured();
    // MainWindowLabMode.cpp.
    void SetUpLabMode(const QStringList& arguments);
    // The prepared formulas and constants; the whole file when complete.
    void LoadLab(const TLabFile& lab, bool complete);
    // MainWindowStudyCommands.cpp.
    // `tirlan STUDY.sfd` (a double click on a study): the study is loaded at
    // start-up; a failure is shown and the window opens with the initial study.
    void OpenStudyArgument(const QStringList& arguments);
    // A loaded study's object, measurement and steps (discarding the results)
    // and the constants' rows.
    void ShowLoadedSystem(const TStudyInput& input);
    // At least 7 rows, and two beyond the constants.
    void ShowConstantRows();
    // MainWindowRun.cpp: a close during a run asks the run to stop; the window
    // closes when it has ended.
    bool CloseAfterRun();

    // The report's viewer (MainWindowReport.cpp).
    QWebEngineView* wbReport = nullptr;
    QWebEnginePage* FReportPage = nullptr;  // started early, shown by wbReport
    TGuideWindow* FGuide = nullptr;         // made when first asked for
    bool FReportEngineStarting = false;     // FReportPage still loads its own blank page
    // "Формируется отчет…" over the viewer until the report's page has loaded.
    QLabel* lbReportForming = nullptr;
    // The run (MainWindowRun.cpp).
    TRunControl* FRunControl = nullptr;  // the run in progress
    bool FCloseAfterRun = false;
    // The data of the trajectory view, owned here and shown by grObject and grMeasure.
    TMatrix* FTrajectoryData = nullptr;
    TMatrix* FMeasureTrackData = nullptr;
    // The state variance plot's data of the validation sample (MainWindowValidation.cpp).
    std::unique_ptr<TMatrix> FValidationDispersion;
    // The trajectory view of a measured series (MainWindowMeasured.cpp): the
    // estimate and its band without the unknown state, and the measurement; the
    // innovation check on the status bar; the trajectory plot's colours for realizations.
    TMatrix* FMeasuredTrackData = nullptr;
    TMatrix* FMeasuredMeasureData = nullptr;
    QLabel* lbInnovation = nullptr;
    std::optional<TColorTable> FRealizationColors;
};
