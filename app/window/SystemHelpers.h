#pragma once
// The window's small system helpers: its one message box, the current
// directory and file deletion.

#include <string>

// Error is the application's standard message for a failure no command handles itself.
enum TMessageStyle { msWarning, msInformation, msQuestion, msError };

// Button codes returned by ShowAppMessage.
enum : int { idOk = 1, idYes = 6, idNo = 7 };

// Shows a modal message box captioned with the application title, centred on
// the active window (or the main window) and wide enough for its caption; the
// text is code page 1251. Warning and information boxes have OK, questions Yes
// and No.
int ShowAppMessage(const std::string& text, TMessageStyle style);

// The process's current directory (code page 1251), as the platform reports it:
// no trailing separator except for the root.
std::string CurrentDirectory();

// Erases the file if it exists; a failure to erase raises EInOutError. True otherwise.
bool DeleteFileIfExists(const std::string& fileName);
