#pragma once
// The application object with the standard error message for a failure that
// no command handles itself (the program goes on).

#include <QApplication>

#include <functional>

class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// Runs `deliver`; a failure that escapes it is shown in the standard error
// message, and the event counts as not handled.
bool DeliverShowingFailures(const std::function<bool()>& deliver);

// The title "Тирлан" (every message box's caption) and the window font; the
// widget tests call this too.
void SetUpApplicationLook();

// The report viewer's sandbox cannot run for the root user: switched off for
// root only, before the viewer starts.
void AllowReportViewerAsRoot();
