#include "cli/ReportApplication.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include "app/views/ApplicationFont.h"

namespace {

char ProgramName[] = "tirlan-batch";

// Standard error carries the tool's own messages; Qt's notes about the
// environment (no runtime folder, no display) do not belong there.
void KeepSeriousMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", message.toUtf8().constData());
}

}  // namespace

TReportApplication::TReportApplication() : FArgv{ProgramName, nullptr} {
    // No display is needed for painting into pictures; a user's own choice stays.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    FPreviousHandler = qInstallMessageHandler(KeepSeriousMessages);
    FApplication = std::make_unique<QApplication>(FArgc, FArgv);
    // The window's font: the labels of the plots must come out as in the window.
    SetApplicationFont();
}

TReportApplication::~TReportApplication() {
    FApplication.reset();
    qInstallMessageHandler(FPreviousHandler);
}
