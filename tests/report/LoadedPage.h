#pragma once
// A page opened in the browser engine (offscreen), with its scripts run
// synchronously for the tests.

#include <QString>
#include <QVariant>
#include <QWebEngineView>

class TLoadedPage {
public:
    TLoadedPage();
    // False when the page did not load (the test fails on it).
    bool Load(const std::string& path);
    QVariant Run(const QString& script);
    // The text of every table cell: tables, then rows, then cells.
    QVariantList Tables();
    QWebEngineView& View() { return FView; }

private:
    QWebEngineView FView;
};
