#pragma once
// Where each file dialog starts. The process's current directory never moves
// (an installed program's examples are read-only, and a save there fails):
// instead the window remembers the folder chosen for each kind of file.
//
// - Studies: the open dialog starts where the last study was loaded or saved;
//   the save dialog there too, but only while a new file can be made in it,
//   otherwise in the user's studies folder.
// - Reports (and exported results) and pictures: the folder last chosen for
//   that kind, otherwise the user's reports folder.
// The first folders follow InitialFolder (FileDialogs.h); an installed program
// saves in ~/Тирлан/Исследования and ~/Тирлан/Отчеты.

#include <string>

class TDialogFolders {
public:
    // The folder (CP1251) a dialog starts in; `homeDir` is the program's folder
    // with its trailing "/", or empty.
    std::string OpenStudy(const std::string& homeDir) const;
    std::string SaveStudy(const std::string& homeDir) const;
    std::string SaveReport(const std::string& homeDir) const;
    std::string SavePicture(const std::string& homeDir) const;

    // The file a study was loaded from or saved to (also one named on the command line).
    void StudyChosen(const std::string& file);
    // The file a report, the exported results or a picture went to.
    void ReportChosen(const std::string& file);
    void PictureChosen(const std::string& file);

    // Whether a new file can be made in `folder` (CP1251): it is a folder and the user may write there.
    static bool IsWritableFolder(const std::string& folder);

private:
    std::string FStudies, FReports, FPictures;  // empty until chosen
};
