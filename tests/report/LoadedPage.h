#pragma once
// A page opened in the browser engine (offscreen), with its scripts run
// synchronously for the tests.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>

class TLoadedPage {
public:
    TLoadedPage();
    // False when the page did not load (the test fails on it).
    bool Load(const std::string& path);
    bool Load(const QUrl& url);
    // Every error the page's scripts reported on the console, since the view was made.
    const QStringList& ScriptErrors() const { return FPage->Errors; }
    QVariant Run(const QString& script);
    // The text of every table cell: tables, then rows, then cells.
    QVariantList Tables();
    QWebEngineView& View() { return FView; }

private:
    struct TWatchedPage : QWebEnginePage {
        QStringList Errors;
        void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                      const QString& source) override;
    };

    QWebEngineView FView;
    TWatchedPage* FPage;  // owned by FView
};
