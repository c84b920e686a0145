// Part of TfmMain: the command "Экспорт результатов…" of the menu "Файл", the
// last run's results as a CSV table, the same file tirlan-batch --csv writes;
// and the check and the dialog of every command that writes those results.
#include <QFile>
#include <QStatusBar>
#include <QTabWidget>

#include "app/study/ResultsCsv.h"
#include "app/window/FileDialogs.h"
#include "app/window/MainWindow.h"
#include "app/window/SystemHelpers.h"
#include "app/window/Texts.h"
#include "platform/Cp1251.h"
#include "app/window/WidgetText.h"
#include "platform/FileReplace.h"

namespace {

// How long the status line says where a file went.
constexpr int kSavedFileMessageMs = 10000;

}  // namespace

bool TfmMain::ResultsModelled() {
    if (FResults.FStateMean) return true;
    ShowAppMessage(Cp1251(WindowText::kNotModelled), msInformation);
    pgMain->setCurrentWidget(Modeling.tsModeling);
    return false;
}

std::optional<std::string> TfmMain::ChooseResultsFile(TFileDialogKind kind) {
    if (!ResultsModelled()) return std::nullopt;
    std::optional<std::string> file = ExecuteFileDialog(this, kind, FDialogFolders.SaveReport(FHomeDir));
    if (file) FDialogFolders.ReportChosen(*file);
    return file;
}

void TfmMain::miExportClick() {
    const std::optional<std::string> file = ChooseResultsFile(dkExportResults);
    if (!file) return;
    // A file that cannot be written reaches the standard error message; an earlier one stays as it was.
    ReplaceFile(*file, ResultsCsv(FResults));
    ShowSavedFile(WindowText::kResultsSaved, *file);
}

void TfmMain::ShowSavedFile(const char* what, const std::string& file) {
    sbMain->showMessage(Utf8Text(what).arg(QFile::decodeName(file.c_str())), kSavedFileMessageMs);
}
