#pragma once
// The window's open and save dialogs: their titles, filters and options and
// the folder they start in (DialogFolders.h remembers the folders chosen).

#include <optional>
#include <string>

class QFileDialog;
class QWidget;

enum TFileDialogKind {
    dkOpenStudy,      // "Открыть файл": a study that exists; ".sfd" added to a name typed without extension
    dkSaveStudy,      // "Сохранить файл": ".sfd" added to a name typed without extension
    dkSaveReport,     // "Сохранить отчет": the stem of a report, "report" offered, taken as typed
    dkExportResults,  // "Экспорт результатов": ".csv" added to a name typed without extension
    dkOpenMeasured,   // "Обработать измерения": a CSV of measured series that exists
    dkExportEstimates,  // "Экспорт оценок": ".csv" added to a name typed without extension
};

// The folder a dialog starts in: `defaultFolder` beside the program's folder
// while the program's folder (`homeDir`, with its trailing "/") is the current
// directory, otherwise the current directory. An installed program (see
// HomeDir.h) starts in its default folders while the current directory is the
// user's home or the program's folder. Code page 1251.
std::string InitialFolder(const std::string& homeDir, const char* defaultFolder);

// The dialog's file list names folders in Russian: the toolkit's Russian
// texts lack the word, and its list showed "Folder".
void UseRussianFileTypes(QFileDialog& dialog);

// Shows the dialog (the toolkit's own, not the desktop's) starting in `folder`
// (code page 1251). The current directory stays as it is.
// Gives the chosen file's path as the file system takes it; nothing when the
// user cancels.
std::optional<std::string> ExecuteFileDialog(QWidget* parent, TFileDialogKind kind, const std::string& folder);
