/*
 * Decides the starting folder of each file dialog from three remembered folders, one each for
 * studies, reports and pictures. A finished dialog reports its file, FolderOf reduces that to a
 * folder, and later queries return it in place of the defaults. Only saving a study checks that
 * the remembered folder is still writable.
 */
#include "app/window/DialogFolders.h"

#include <QFileInfo>

#include "app/window/FileDialogs.h"
#include "app/window/HomeDir.h"
#include "app/window/Texts.h"
#include "app/window/WidgetText.h"
#include "platform/Cp1251.h"

namespace {

std::string FolderOf(const std::string& file) {
    // The path arrives in the file system's encoding; "/home/u/a.sfd" gives "/home/u", without a
    // trailing "/".
    return Utf8ToCp1251(QFileInfo(QFile::decodeName(file.c_str())).absolutePath().toStdString());
}

// The folder for the user's own files of a kind: an installed program's in the home folder.
std::string UserFolder(const std::string& homeDir, const char* defaultFolder) {
    if (IsInstalledLayout(homeDir)) {
        const std::string folder = InstalledDefaultFolder(homeDir, defaultFolder);
        // An empty folder means it could not be made, so InitialFolder decides instead.
        if (!folder.empty()) return folder;
    }
    return InitialFolder(homeDir, defaultFolder);
}

}  // namespace

bool TDialogFolders::IsWritableFolder(const std::string& folder) {
    const QFileInfo info(Cp1251Text(folder));
    // A missing folder fails isDir(), so SaveStudy falls back when the remembered one has been
    // deleted.
    return info.isDir() && info.isWritable();
}

std::string TDialogFolders::OpenStudy(const std::string& homeDir) const {
    return FStudies.empty() ? InitialFolder(homeDir, WindowText::kExamplesFolder) : FStudies;
}

std::string TDialogFolders::SaveStudy(const std::string& homeDir) const {
    return !FStudies.empty() && IsWritableFolder(FStudies) ? FStudies : UserFolder(homeDir, WindowText::kUsersFolder);
}

std::string TDialogFolders::SaveReport(const std::string& homeDir) const {
    return FReports.empty() ? UserFolder(homeDir, WindowText::kReportsFolder) : FReports;
}

std::string TDialogFolders::SavePicture(const std::string& homeDir) const {
    return FPictures.empty() ? UserFolder(homeDir, WindowText::kReportsFolder) : FPictures;
}

void TDialogFolders::StudyChosen(const std::string& file) { FStudies = FolderOf(file); }
void TDialogFolders::ReportChosen(const std::string& file) { FReports = FolderOf(file); }
void TDialogFolders::PictureChosen(const std::string& file) { FPictures = FolderOf(file); }
