#include "app/window/FileDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include "app/window/HomeDir.h"
#include "app/window/SystemHelpers.h"
#include "app/window/Texts.h"
#include "app/window/WidgetText.h"
#include "platform/Cp1251.h"

std::string InitialFolder(const std::string& homeDir, const char* defaultFolder) {
    // The current directory comes without its trailing separator, the program's
    // folder with it.
    const std::string current = CurrentDirectory();
    if (IsInstalledLayout(homeDir)) {
        // An installed program starts in the user's home (from the desktop) rather
        // than in its own folder: there the user's folders take its place.
        const bool startedAtHome = current == Utf8ToCp1251(QDir::cleanPath(QDir::homePath()).toStdString());
        if (startedAtHome || current + "/" == homeDir) {
            const std::string folder = InstalledDefaultFolder(homeDir, defaultFolder);
            if (!folder.empty()) return folder;
        }
        return current;
    }
    if (!homeDir.empty() && current + "/" == homeDir) return homeDir + "../" + defaultFolder;
    return current;
}

std::optional<std::string> ExecuteFileDialog(QWidget* parent, TFileDialogKind kind, const std::string& folder) {
    const bool open = kind == dkOpenStudy;
    const char* title = open                      ? WindowText::kOpenStudyTitle
                        : kind == dkSaveStudy     ? WindowText::kSaveStudyTitle
                        : kind == dkExportResults ? WindowText::kExportTitle
                                                  : WindowText::kSaveReportTitle;
    QFileDialog dialog(parent, QString::fromUtf8(title), Cp1251Text(folder));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (kind == dkSaveReport) {
        dialog.selectFile(QString::fromUtf8(WindowText::kReportDefaultName));
    } else if (kind == dkExportResults) {
        dialog.setNameFilter(QString::fromUtf8(WindowText::kCsvFilter));
        dialog.setDefaultSuffix(QStringLiteral("csv"));
    } else {
        // Both study dialogs: a name typed without extension means a study file.
        dialog.setNameFilter(QString::fromUtf8(WindowText::kStudyFilter));
        dialog.setDefaultSuffix(QStringLiteral("sfd"));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString file = dialog.selectedFiles().front();
    QDir::setCurrent(QFileInfo(file).absolutePath());
    return QFile::encodeName(file).toStdString();
}
