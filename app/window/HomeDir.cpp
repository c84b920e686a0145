/*
 * Derives the program's folder from its path, tells an installed layout by the examples folder
 * existing relative to it, and then picks the default folders for that layout.
 */
#include "app/window/HomeDir.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "app/window/Texts.h"
#include "app/window/WidgetText.h"
#include "platform/Cp1251.h"

namespace {

// In capitals, because the file name is converted to capitals before the comparison.
constexpr std::string_view kProgramName = "TIRLAN";
// Beside <prefix>/bin/.
constexpr const char* kInstalledExamples = "../share/tirlan/Examples";

}  // namespace

std::string HomeDirOf(const std::string& executablePath) {
    // Only the file name is compared: a folder of the same name higher up the
    // path must not be taken for the program.
    const std::size_t slash = executablePath.rfind('/');
    // A path without a slash is all name; even a matching one then gives an empty folder.
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::string name = executablePath.substr(nameStart);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return name == kProgramName ? executablePath.substr(0, nameStart) : std::string();
}

bool IsInstalledLayout(const std::string& homeDir) {
    // With an empty folder the relative path would be looked up from the current directory.
    return !homeDir.empty() && QDir(Cp1251Text(homeDir) + QLatin1String(kInstalledExamples)).exists();
}

std::string InstalledDefaultFolder(const std::string& homeDir, const char* defaultFolder) {
    QString folder;
    if (std::strcmp(defaultFolder, WindowText::kExamplesFolder) == 0) {
        // Resolves the "..": "/usr/bin/" gives "/usr/share/tirlan/Examples".
        folder = QDir::cleanPath(Cp1251Text(homeDir) + QLatin1String(kInstalledExamples));
    } else {
        const bool studies = std::strcmp(defaultFolder, WindowText::kUsersFolder) == 0;
        folder = QDir::homePath() + QLatin1Char('/') +
                 QString::fromUtf8(studies ? WindowText::kInstalledStudiesFolder : WindowText::kInstalledReportsFolder);
        // mkpath makes missing parents too and succeeds if the folder already exists.
        if (!QDir().mkpath(folder)) return std::string();
    }
    return Utf8ToCp1251(folder.toStdString());
}
