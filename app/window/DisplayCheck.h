#pragma once
// The window needs a display. Without one the toolkit would abort with advice
// about reinstalling; the program says instead that there is no display and
// which tool runs studies without a window, and exits with kNoDisplayExitCode.

inline constexpr int kNoDisplayExitCode = 1;

// Before the application object: ends the program when nothing names a
// display (no DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM or -platform), and
// otherwise watches the toolkit's start for the failure to open the one named.
void RequireDisplay(int argc, char** argv);

// After the application object: the start went well, the toolkit's messages
// held back meanwhile are passed on.
void EndDisplayWatch();
