#pragma once
// The program's folder, from which the default folders of the dialogs derive.

#include <string>

// The folder of `executablePath` with its trailing "/" when the file is named
// "tirlan" in any letter case, otherwise empty. The folder keeps its own case.
std::string HomeDirOf(const std::string& executablePath);
