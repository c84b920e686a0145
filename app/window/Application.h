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

// The toolkit's own texts (stock dialogs, buttons, the viewer's menu) in
// Russian, from the toolkit's installed catalogues; once per application.
void LoadToolkitTranslations();

// The title "Тирлан" (every message box's caption), the window font and the
// toolkit's Russian texts; the widget tests call this too.
void SetUpApplicationLook();

// The report viewer's sandbox cannot run for the root user: switched off for
// root only, before the viewer starts.
void AllowReportViewerAsRoot();
