#pragma once
// The named parts of TfmMain: its menu and the controls of each of its five
// pages, under the names the window design gives them. TfmMain creates every
// control, the menu in MainWindow.cpp and each page in its own file
// (MainWindowSystemPage.cpp … MainWindowReportPage.cpp); the parts only hold them.

#include <array>

#include "app/window/Texts.h"
#include "engine/FilterTable.h"

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSlider;
class QSplitter;
class QWidget;
class TBlockDiagram;
class TColorShape;
class TDrawGrid;
class TFormulaField;
class TLetterPicture;
class TUpDown;
class TVelaGraphic;

// The choices of the results table and the trajectory view: the five filters,
// then the bound, then the reference filters (ReferenceTable order), which have
// buttons of their own.
inline constexpr int kOptimalChoice = kFilterCount;
inline constexpr int kChoiceCount = kFilterCount + 1;
inline constexpr int kReferenceChoice = kChoiceCount;
inline constexpr int kAllChoices = kChoiceCount + kReferenceCount;
// The results table's columns k, M[x], D[x], M[e], D[e], I[e], then, while the
// run has own variances, this one.
inline constexpr int kOwnVarianceCol = 6;
inline const char* ResultsHeader(int col) {
    return col < kOwnVarianceCol ? WindowText::kResultsHeaders[col] : WindowText::kOwnVarianceHeader;
}

// The menus "Файл", "Моделирование" and "Справка".
struct TMainMenu {
    QMenu* miFile = nullptr;
    QAction* miClear = nullptr;
    QAction* miLoad = nullptr;
    QAction* miSave = nullptr;
    QAction* miExport = nullptr;
    QAction* miApplyMeasured = nullptr;    // beyond the design: the run's filters on measured series
    QAction* miExportEstimates = nullptr;  // and their estimates as CSV
    QAction* miExit = nullptr;
    QMenu* miModelling = nullptr;
    QAction* miReplaySeed = nullptr;
    QMenu* miHelp = nullptr;
    QAction* miGuide = nullptr;
    QAction* miAbout = nullptr;
};

// Page "Система": the object and the measurement, the steps, the constants
// and the block diagram.
struct TSystemPage {
    QWidget* tsSystem = nullptr;
    QGroupBox* gbSystem = nullptr;
    QLabel* lbObjectTitle = nullptr;
    QLabel* lbObject = nullptr;
    TFormulaField* edObject = nullptr;
    QLabel* lbMeasureTitle = nullptr;
    QLabel* lbMeasure = nullptr;
    TFormulaField* edMeasure = nullptr;
    QLabel* lbSteps = nullptr;
    QLineEdit* edSteps = nullptr;
    TUpDown* udSteps = nullptr;
    QGroupBox* gbSystemOptions = nullptr;
    TDrawGrid* dgConst = nullptr;
    QGroupBox* gbSheme = nullptr;
    TBlockDiagram* imSheme = nullptr;
};

// Page "Структурные функции": the predictor's two formulas and the corrector's three.
struct TStructurePage {
    QWidget* tsStructure = nullptr;
    QGroupBox* gbPredictor = nullptr;
    TLetterPicture* imTau = nullptr;
    QLabel* lbTau = nullptr;
    TFormulaField* edTau = nullptr;
    TLetterPicture* imTheta = nullptr;
    QLabel* lbTheta = nullptr;
    TFormulaField* edTheta = nullptr;
    QGroupBox* gbCorrector = nullptr;
    QLabel* lbH = nullptr;
    TFormulaField* edH = nullptr;
    QLabel* lbF = nullptr;
    TFormulaField* edF = nullptr;
    QLabel* lbG = nullptr;
    TFormulaField* edG = nullptr;
    QPushButton* btDerive = nullptr;  // beyond the design: the five formulas derived from the system
};

// Page "Моделирование": the run's options and buttons, the results table and
// the two accuracy plots.
struct TModelingPage {
    QWidget* tsModeling = nullptr;
    QGroupBox* gbFilterOptions = nullptr;
    QLabel* lbIteration = nullptr;
    QLineEdit* edIteration = nullptr;
    TUpDown* udIteration = nullptr;
    QCheckBox* cbFixing = nullptr;
    QCheckBox* cbOptimal = nullptr;
    QCheckBox* cbVectorEngine = nullptr;
    QPushButton* btModeling = nullptr;
    QPushButton* btClear = nullptr;
    QGroupBox* gbResults = nullptr;
    std::array<QRadioButton*, kChoiceCount> FResultButtons{};  // rbAOF ... rbMFOS, then the bound's
    std::array<TColorShape*, kChoiceCount> FResultShapes{};    // shAOF ... shMFOS, then the bound's
    TDrawGrid* dgResults = nullptr;
    QGroupBox* gbGraphics = nullptr;
    QWidget* pnGraphics = nullptr;
    QSplitter* spGraphics = nullptr;
    TVelaGraphic* grDispersion = nullptr;
    TVelaGraphic* grCriteria = nullptr;

    // The validation sample, beyond the design's controls.
    QWidget* pnValidationOptions = nullptr;  // in the title line of "Параметры"
    QCheckBox* cbValidation = nullptr;
    QLineEdit* edValidation = nullptr;  // R2; empty: as many as the realizations
    QWidget* pnSampleSwitch = nullptr;  // in the title line of "Результаты"
    QRadioButton* rbTraining = nullptr;
    QRadioButton* rbValidation = nullptr;
    QLabel* lbValidationLoss = nullptr;

    // The reference filters, beyond the design's controls: their switch in the
    // title line of "Сравнение точности", their choices in a row of their own
    // above the results table while they are asked for or shown.
    QWidget* pnReferencesOption = nullptr;
    QCheckBox* cbReferences = nullptr;
    std::array<QRadioButton*, kReferenceCount> FReferenceButtons{};
    std::array<TColorShape*, kReferenceCount> FReferenceShapes{};
};

// Page "Траектории": one realization with a filter's estimate, and its measurements.
struct TTrajectoryPage {
    QWidget* tsTraction = nullptr;
    QGroupBox* gbTraction = nullptr;
    QSlider* trTrackNumber = nullptr;
    QLabel* lbGObject = nullptr;
    TColorShape* shGObject = nullptr;
    QLabel* lbGEstimate = nullptr;
    TColorShape* shGEstimate = nullptr;
    std::array<QRadioButton*, kChoiceCount> FTrackButtons{};              // rbGAOF ... rbGMFOS, then the bound's
    std::array<QRadioButton*, kReferenceCount> FReferenceTrackButtons{};  // beyond the design, under the bound's
    QLabel* lbGPipe = nullptr;
    TColorShape* shGPipe = nullptr;
    QLabel* lbGMeasure = nullptr;
    TColorShape* shGMeasure = nullptr;
    QLabel* stLegend = nullptr;
    QWidget* pnTracks = nullptr;
    QSplitter* spTracks = nullptr;
    TVelaGraphic* grObject = nullptr;
    TVelaGraphic* grMeasure = nullptr;
};

// Page "Отчет": the report's viewer panel and its button; the viewer itself
// is made on first use (TfmMain::ReportView).
struct TReportPage {
    QWidget* tsReport = nullptr;
    QGroupBox* gbReport = nullptr;
    QFrame* pnReport = nullptr;
    QPushButton* btReport = nullptr;
};
