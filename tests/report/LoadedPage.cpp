/*
 * Loads a page into a web view and turns the engine's asynchronous answers into plain return
 * values by spinning an event loop until the answer or a time limit comes. The engine settings are
 * made during static initialisation, ahead of the application object. Load has to succeed before
 * Run or Tables can say anything about a page, and Tables is itself a script passed through Run.
 */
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
const bool kEngineSettings = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return true;
}();

// Generous: only a broken engine takes this long, and it must not hang the test.
constexpr int kEngineGuardMs = 60000;

}  // namespace

void TLoadedPage::TWatchedPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                                         int line, const QString& source) {
    if (level == ErrorMessageLevel) Errors << QString("%1:%2: %3").arg(source).arg(line).arg(message);
}

TLoadedPage::TLoadedPage() {
    Q_ASSERT(kEngineSettings);
    // setPage does not take ownership, so the parent set below is what makes the view delete the
    // page.
    FPage = new TWatchedPage;
    FPage->setParent(&FView);
    FView.setPage(FPage);
    FView.resize(760, 1900);
    FView.show();
}

bool TLoadedPage::Load(const std::string& path) { return Load(QUrl::fromLocalFile(QString::fromStdString(path))); }

bool TLoadedPage::Load(const QUrl& url) {
    QSignalSpy loaded(&FView, &QWebEngineView::loadFinished);
    FView.load(url);
    // A timeout ends the expression before front() would read an empty list; otherwise the
    // signal's own flag decides.
    return loaded.wait(kEngineGuardMs) && loaded.front().front().toBool();
}

QVariant TLoadedPage::Run(const QString& script) {
    QVariant answer;
    bool done = false;
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    FView.page()->runJavaScript(script, [&](const QVariant& value) {
        answer = value;
        done = true;
        loop.quit();
    });
    guard.start(kEngineGuardMs);
    // If the answer is already there, its quit() came before the loop ran, and exec() would wait
    // for the guard.
    if (!done) loop.exec();
    return done ? answer : QVariant();
}

QVariantList TLoadedPage::Tables() {
    return Run(R"(
        Array.from(document.querySelectorAll('table')).map(t =>
            Array.from(t.rows).map(r => Array.from(r.cells).map(c => c.innerText))))")
        .toList();
}
