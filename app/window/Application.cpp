/*
 * Turns exceptions that escape an event handler into a message box, and prepares the title, font
 * and Russian toolkit texts. The look is set on the global application object, so that must exist
 * before SetUpApplicationLook is called.
 */
#include "app/window/Application.h"

#include <QLibraryInfo>
#include <QTranslator>

#include <exception>

#include <unistd.h>

#include "app/views/ApplicationFont.h"
#include "app/window/DisplayCheck.h"
#include "app/window/SystemHelpers.h"
#include "app/window/Texts.h"
#include "platform/Cp1251.h"
#include "platform/Exceptions.h"

// The base constructor opens the display, so the watch over its messages ends only after it has
// returned.
TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) { EndDisplayWatch(); }

bool TApplication::notify(QObject* receiver, QEvent* event) {
    return DeliverShowingFailures([&] { return QApplication::notify(receiver, event); });
}

bool DeliverShowingFailures(const std::function<bool()>& deliver) {
    try {
        return deliver();
    } catch (const Exception& error) {
        ShowAppMessage(error.Message(), msError);
    } catch (const std::exception& error) {
        // what() is taken as UTF-8 and converted, while an Exception's message is passed on as it
        // is.
        ShowAppMessage(Utf8ToCp1251(error.what()), msError);
    }
    return false;
}

void LoadToolkitTranslations() {
    // Loaded catalogues carry this name, so a later call stops here; if none was loaded, it tries
    // again.
    if (qApp->findChild<QTranslator*>(QStringLiteral("toolkitTranslations"))) return;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // The program speaks Russian whatever the user's locale; a catalogue that
    // is not installed leaves the toolkit's English texts.
    for (const char* catalogue : {"qtbase_ru", "qtwebengine_ru"}) {
        auto* translator = new QTranslator(qApp);
        if (translator->load(QString::fromLatin1(catalogue), folder)) {
            translator->setObjectName(QStringLiteral("toolkitTranslations"));
            QCoreApplication::installTranslator(translator);
        } else {
            // Its parent qApp would otherwise keep the useless translator until the program ends.
            delete translator;
        }
    }
}

void SetUpApplicationLook() {
    QApplication::setApplicationDisplayName(QString::fromUtf8(WindowText::kAppTitle));
    SetApplicationFont();
    LoadToolkitTranslations();
}

void AllowReportViewerAsRoot() {
    if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}
