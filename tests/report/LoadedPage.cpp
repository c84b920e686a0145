#include "tests/report/LoadedPage.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTimer>
#include <QUrl>
#include <unistd.h>

namespace {

// The browser engine wants shared GL contexts before the application exists,
// and no sandbox when it runs as root.
const bool EngineSettings = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return true;
}();

// Generous: only a broken engine takes this long, and it must not hang the test.
constexpr int EngineGuardMs = 60000;

}  // namespace

LoadedPage::LoadedPage() {
    Q_ASSERT(EngineSettings);
    view_.resize(760, 1900);
    view_.show();
}

bool LoadedPage::Load(const std::string& path) {
    QSignalSpy loaded(&view_, &QWebEngineView::loadFinished);
    view_.load(QUrl::fromLocalFile(QString::fromStdString(path)));
    return loaded.wait(EngineGuardMs) && loaded.front().front().toBool();
}

QVariant LoadedPage::Run(const QString& script) {
    QVariant answer;
    bool done = false;
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    view_.page()->runJavaScript(script, [&](const QVariant& value) {
        answer = value;
        done = true;
        loop.quit();
    });
    guard.start(EngineGuardMs);
    if (!done) loop.exec();
    return done ? answer : QVariant();
}

QVariantList LoadedPage::Tables() {
    return Run(R"(
        Array.from(document.querySelectorAll('table')).map(t =>
            Array.from(t.rows).map(r => Array.from(r.cells).map(c => c.innerText))))")
        .toList();
}
