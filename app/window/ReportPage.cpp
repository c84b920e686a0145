// The report command of the page "Отчет": the page, its two pictures and
// data.js written from the last run, then shown in the viewer.
#include <QFile>
#include <QLayout>
#include <QTabWidget>
#include <QUrl>
#include <QWebEngineView>

#include "app/study/Report.h"
#include "app/views/RgbImage.h"
#include "app/window/FileDialogs.h"
#include "app/window/MainWindow.h"
#include "app/window/SystemHelpers.h"
#include "app/window/Texts.h"
#include "platform/Cp1251.h"
#include "plot/VelaGraphic.h"
#include "resources/ReportTemplate.h"

void TfmMain::btReportClick() {
    if (!FResults.FStateMean) {
        ShowAppMessage(Cp1251(WindowText::NotModelled), TMessageStyle::Information);
        pgMain->setCurrentWidget(tsModeling);
        return;
    }
    const std::optional<std::string> stem =
        ExecuteFileDialog(this, TFileDialogKind::SaveReport, InitialFolder(FHomeDir, WindowText::ReportsFolder));
    if (!stem) return;
    // The formulas as the fields hold them now; the counts those of the results,
    // which a count typed after the run has not changed.
    TStudyInput input = StudyInput();
    // A page not shown since the window was made or resized has not laid out
    // its plots yet: the pictures must have the plots' size as the page shows them.
    pnGraphics->layout()->activate();
    FormResize();
    input.Steps = FResults.FStates->Rows();
    input.Iterations = FResults.FStates->Cols();
    WriteReport(*stem, ReportTemplatePage(), input, FResults, ToRgbImage(grDispersion->CreateBitmap()),
                ToRgbImage(grCriteria->CreateBitmap()));
    ReportView()->load(QUrl::fromLocalFile(QFile::decodeName(ReportFiles(*stem).Page.c_str())));
}
