#include "app/window/Application.h"

#include <QFont>

#include <exception>

#include <unistd.h>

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
    // The design font does not exist here; a Cyrillic sans of the same size stands
    // in, in its condensed cut, whose widths come close to the design font's.
    QFont font("DejaVu Sans", 8);
    font.setStretch(QFont::SemiCondensed);
    QApplication::setFont(font);
}

void AllowReportViewerAsRoot() {
    if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}
