#include "app/window/FileDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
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

namespace {

class TRussianFileTypes : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override {
        return info.isDir() ? Utf8Text(WindowText::kFolderType) : QFileIconProvider::type(info);
    }
};

// What each kind of dialog says and offers; null where it has none.
struct TFileDialogFacts {
    const char* Title;
    const char* NameFilter;
    const char* DefaultSuffix;  // added to a name typed without extension
    const char* OfferedName;
};

// clang-format off
constexpr TFileDialogFacts kFileDialogs[] = {
    /* dkOpenStudy */     {WindowText::kOpenStudyTitle, WindowText::kStudyFilter, "sfd", nullptr},
    /* dkSaveStudy */     {WindowText::kSaveStudyTitle, WindowText::kStudyFilter, "sfd", nullptr},
    /* dkSaveReport */    {WindowText::kSaveReportTitle, nullptr, nullptr, WindowText::kReportDefaultName},
    /* dkExportResults */ {WindowText::kExportTitle, WindowText::kCsvFilter, "csv", nullptr},
    /* dkOpenMeasured */  {WindowText::kApplyMeasuredTitle, WindowText::kMeasuredFilter, nullptr, nullptr},
    /* dkExportEstimates */ {WindowText::kExportEstimatesTitle, WindowText::kCsvFilter, "csv", nullptr},
};
// clang-format on

}  // namespace

void UseRussianFileTypes(QFileDialog& dialog) {
    // The dialogs keep the provider, and never outlive the program.
    static TRussianFileTypes types;
    dialog.setIconProvider(&types);
}

std::optional<std::string> ExecuteFileDialog(QWidget* parent, TFileDialogKind kind, const std::string& folder) {
    const TFileDialogFacts& facts = kFileDialogs[kind];
    const bool open = kind == dkOpenStudy || kind == dkOpenMeasured;
    QFileDialog dialog(parent, Utf8Text(facts.Title), Cp1251Text(folder));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    UseRussianFileTypes(dialog);
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (facts.NameFilter) dialog.setNameFilter(Utf8Text(facts.NameFilter));
    if (facts.DefaultSuffix) dialog.setDefaultSuffix(QString::fromLatin1(facts.DefaultSuffix));
    if (facts.OfferedName) dialog.selectFile(Utf8Text(facts.OfferedName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return QFile::encodeName(dialog.selectedFiles().front()).toStdString();
}
