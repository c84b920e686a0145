#include "app/window/DisplayCheck.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "app/window/Texts.h"

namespace {

// The toolkit's last words when no platform plugin could open a display.
constexpr const char* kPlatformFailure = "no Qt platform plugin could be initialized";

struct THeldMessage {
    QtMsgType Type;
    QString Category;
    QString Text;
};

QtMessageHandler gPreviousHandler = nullptr;
std::vector<THeldMessage>* gHeldMessages = nullptr;

bool Named(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

bool PlatformArgument(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) return true;
    return false;
}

[[noreturn]] void SayNoDisplay() {
    std::fprintf(stderr, "%s\n", WindowText::kNoDisplay);
    std::fflush(stderr);
    // No core dump and no clean-up of a half-made application object.
    _exit(kNoDisplayExitCode);
}

// While the toolkit starts, the platform plugins' complaints are held back:
// they end either in the sentence above or, when a display opened, are passed on.
void WatchStart(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg && text.contains(QLatin1String(kPlatformFailure))) SayNoDisplay();
    const QString category = QString::fromUtf8(context.category ? context.category : "");
    if (type != QtFatalMsg && category.startsWith(QLatin1String("qt.qpa."))) {
        gHeldMessages->push_back({type, category, text});
        return;
    }
    if (gPreviousHandler) gPreviousHandler(type, context, text);
}

}  // namespace

void RequireDisplay(int argc, char** argv) {
    if (!Named("DISPLAY") && !Named("WAYLAND_DISPLAY") && !Named("QT_QPA_PLATFORM") && !PlatformArgument(argc, argv))
        SayNoDisplay();
    gHeldMessages = new std::vector<THeldMessage>;
    gPreviousHandler = qInstallMessageHandler(WatchStart);
}

void EndDisplayWatch() {
    if (!gHeldMessages) return;
    qInstallMessageHandler(gPreviousHandler);
    for (const THeldMessage& held : *gHeldMessages) {
        const QByteArray category = held.Category.toUtf8();
        const QMessageLogContext context(nullptr, 0, nullptr, category.constData());
        qt_message_output(held.Type, context, held.Text);
    }
    delete gHeldMessages;
    gHeldMessages = nullptr;
}
