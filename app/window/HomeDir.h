#pragma once
// The program's folder, from which the default folders of the dialogs derive.
//
// Two layouts: in a build tree (or an unpacked copy) the default folders
// Examples, Users and Reports lie beside the program's folder. An installed
// program (<prefix>/bin/tirlan with <prefix>/share/tirlan/Examples) takes the
// examples from <prefix>/share/tirlan/Examples, and keeps the user's studies
// and reports in ~/Тирлан/Исследования and ~/Тирлан/Отчеты.

#include <string>

// The folder of `executablePath` with its trailing "/" when the file is named
// "tirlan" in any letter case, otherwise empty. The folder keeps its own case.
std::string HomeDirOf(const std::string& executablePath);

// Whether the program's folder (`homeDir`, with its trailing "/") is that of an
// installed program: the examples are installed beside it.
bool IsInstalledLayout(const std::string& homeDir);

// The installed program's default folder for "Examples", "Users" or "Reports";
// the user's folders are made when missing (nothing when that fails). Code page 1251.
std::string InstalledDefaultFolder(const std::string& homeDir, const char* defaultFolder);
