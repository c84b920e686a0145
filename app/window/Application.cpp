#include "app/window/Application.h"

#include <exception>

#include <unistd.h>

#include "app/views/ApplicationFont.h"
#include "app/window/SystemHelpers.h"
#include "app/window/Texts.h"
#include "platform/Cp1251.h"
#include "platform/Exceptions.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    return DeliverShowingFailures([&] { return QApplication::notify(receiver, event); });
}

bool DeliverShowingFailures(const std::function<bool()>& deliver) {
    try {
        return deliver();
    } catch (const Exception& error) {
        ShowAppMessage(error.Message(), TMessageStyle::Error);
    } catch (const std::exception& error) {
        ShowAppMessage(Utf8ToCp1251(error.what()), TMessageStyle::Error);
    }
    return false;
}

void SetUpApplicationLook() {
    QApplication::setApplicationDisplayName(QString::fromUtf8(WindowText::AppTitle));
    SetApplicationFont();
}

void AllowReportViewerAsRoot() {
    if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}
