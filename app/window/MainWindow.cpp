// Part of TfmMain: the window made at its design size with its menu, its
// colour marks and plots set up, and its own handling of keys, size and close.
#include "app/window/MainWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>

#include "adornments/MenuModifier.h"
#include "app/study/InputCheck.h"
#include "app/views/AccuracyPlots.h"
#include "app/window/ColorShape.h"
#include "app/window/DrawGrid.h"
#include "app/window/FormulaField.h"
#include "app/window/HomeDir.h"
#include "app/window/SystemHelpers.h"
#include "app/window/Texts.h"
#include "app/window/WidgetText.h"
#include "engine/FilterTable.h"
#include "platform/Cp1251.h"
#include "plot/VelaGraphic.h"

namespace {

// The page control at the design size; the pages' places follow from it.
constexpr int kDesignPageWidth = 632;
constexpr int kDesignPageHeight = 415;

}  // namespace

TfmMain::TfmMain(const QStringList& arguments) {
    setObjectName("fmMain");
    setWindowTitle(Utf8Text(WindowText::kAppTitle));

    CreateMenu();
    pgMain = new QTabWidget(this);
    pgMain->setTabPosition(QTabWidget::South);
    setCentralWidget(pgMain);
    sbMain = new QStatusBar(this);
    setStatusBar(sbMain);
    CreateSystemPage();
    CreateStructurePage();
    CreateModelingPage();
    CreateTrajectoryPage();
    CreateReportPage();
    CreateReferenceControls();
    SetUpAdornments();
    SetUpPlotMenus();
    SetUpResultsCopy();
    SetUpStudyTitle();
    SetUpMeasured();

    // FormCreate.
    PaintColorMarks();
    SetUpPlots();
    FConstants = new TSSList;
    FHomeDir = HomeDirOf(Utf8ToCp1251(QCoreApplication::applicationFilePath().toStdString()));
    pgMain->setCurrentWidget(System.tsSystem);

    const TStudyInput initial = InitialStudy();
    const auto fields = FormulaFields();
    for (int formula = 0; formula < fiCount; ++formula) fields[formula]->SetText(initial.Formulas[formula]);
    System.udSteps->SetPosition(initial.Steps);
    Modeling.udIteration->SetPosition(initial.Iterations);
    Modeling.cbFixing->setChecked(initial.Fixing);
    Modeling.cbOptimal->setChecked(initial.Optimal);
    Modeling.cbVectorEngine->setChecked(initial.Engine == feVector);
    OfferOptimalChoice();

    resize(DesignSize());
    // Told to the window manager, so that dragging a frame edge stops there.
    setMinimumSize(DesignSize());
    if (const QScreen* desktop = screen()) move(desktop->availableGeometry().center() - rect().center());
    SetUpLabMode(arguments);
    OpenStudyArgument(arguments);
}

TfmMain::~TfmMain() {
    FormClose();
    ReleaseObject(FConstants);
}

QSize TfmMain::DesignSize() const {
    // Qt's window size is the client area: menu bar and status bar come on top of the page control.
    return {kDesignPageWidth, kDesignPageHeight + menuBar()->sizeHint().height() + sbMain->sizeHint().height()};
}

void TfmMain::CreateMenu() {
    Menu.miFile = menuBar()->addMenu(Utf8Text(WindowText::kMenuFile));
    Menu.miClear = Menu.miFile->addAction(Utf8Text(WindowText::kMenuClear));
    Menu.miLoad = Menu.miFile->addAction(Utf8Text(WindowText::kMenuLoad));
    Menu.miLoad->setShortcut(QKeySequence(Qt::Key_F3));
    Menu.miSave = Menu.miFile->addAction(Utf8Text(WindowText::kMenuSave));
    Menu.miSave->setShortcut(QKeySequence(Qt::Key_F2));
    Menu.miExport = Menu.miFile->addAction(Utf8Text(WindowText::kMenuExport));
    connect(Menu.miExport, &QAction::triggered, this, &TfmMain::miExportClick);
    Menu.miFile->addSeparator();
    Menu.miExit = Menu.miFile->addAction(Utf8Text(WindowText::kMenuExit));
    Menu.miExit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    connect(Menu.miClear, &QAction::triggered, this, &TfmMain::miClearClick);
    connect(Menu.miLoad, &QAction::triggered, this, &TfmMain::miLoadClick);
    connect(Menu.miSave, &QAction::triggered, this, &TfmMain::miSaveClick);
    connect(Menu.miExit, &QAction::triggered, this, &TfmMain::miExitClick);

    CreateModellingMenu();
    Menu.miHelp = menuBar()->addMenu(Utf8Text(WindowText::kMenuHelp));
    Menu.miGuide = Menu.miHelp->addAction(Utf8Text(WindowText::kMenuGuide));
    Menu.miGuide->setShortcut(QKeySequence(Qt::Key_F1));
    connect(Menu.miGuide, &QAction::triggered, this, &TfmMain::miGuideClick);
    Menu.miAbout = Menu.miHelp->addAction(Utf8Text(WindowText::kMenuAbout));
    connect(Menu.miAbout, &QAction::triggered, this, &TfmMain::miAboutClick);
}

void TfmMain::PaintColorMarks() {
    const TColorTable& colors = DefaultCurveColors();
    // Each mark has the colour of its curve in the criteria plot.
    for (int choice = 0; choice < kChoiceCount; ++choice)
        Modeling.FResultShapes[choice]->SetColor(colors[CurveSlot(choice)]);
    for (int j = 0; j < kReferenceCount; ++j)
        Modeling.FReferenceShapes[j]->SetColor(colors[ReferenceTable()[j].CurveSlot]);
    Trajectories.shGObject->SetColor(colors[0]);
    Trajectories.shGEstimate->SetColor(colors[1]);
    Trajectories.shGPipe->SetColor(colors[3]);
    Trajectories.shGMeasure->SetColor(colors[0]);
}

void TfmMain::SetUpPlots() {
    for (TVelaGraphic* plot : {Modeling.grDispersion, Modeling.grCriteria}) SetUpAccuracyPlot(*plot);
    Trajectories.grObject->SetDrawMode(1);
    // The abscissae are the steps k.
    Trajectories.grObject->WholeX = Trajectories.grMeasure->WholeX = true;
    // Both band lines of the trajectory view share the olive of slot 3.
    Trajectories.grObject->SetColors(2, Trajectories.grObject->GetColors(3));
    Trajectories.grMeasure->SetDrawMode(1);
}

void TfmMain::SetLabLimits() {
    System.udSteps->SetMaximum(kLabLimits.StepsMax);
    Modeling.udIteration->SetMaximum(kLabLimits.IterationsMax);
    for (QAction* command : {Menu.miClear, Menu.miLoad, Menu.miSave}) command->setEnabled(false);
    Structure.btDerive->setEnabled(false);  // the fields become pick lists of prepared formulas
}

void TfmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TfmMain::closeEvent(QCloseEvent* event) {
    if (CloseAfterRun()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TfmMain::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The Enter of the number pad comes with the keypad flag and counts as Enter.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    // A focused button takes Enter itself; otherwise the default button does.
    auto* focused = qobject_cast<QPushButton*>(focusWidget());
    QPushButton* target = focused ? focused : Modeling.btModeling;
    if (enter && plain && target->isVisible() && target->isEnabled()) {
        target->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TfmMain::FormClose() {
    ClearResults();
    // The list itself goes with the window; its constants go now.
    FConstants->Clear();
    System.dgConst->Invalidate();
}

void TfmMain::miExitClick() { close(); }

void TfmMain::miAboutClick() { ShowAppMessage(Cp1251(WindowText::kAboutText), msInformation); }

std::array<TFormulaField*, fiCount> TfmMain::FormulaFields() const {
    return {System.edObject, System.edMeasure, Structure.edTau, Structure.edTheta,
            Structure.edH,   Structure.edF,    Structure.edG};
}
