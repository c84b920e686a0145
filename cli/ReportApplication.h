#pragma once
// Qt for the report's pictures only: an offscreen application that lives while
// the pictures are painted, so the other commands never start Qt.

#include <memory>

#include <QtGlobal>

class QApplication;

class TReportApplication {
public:
    // Chooses the offscreen platform unless QT_QPA_PLATFORM says otherwise, and
    // gives the application the window's font, so the plots paint as there.
    TReportApplication();
    ~TReportApplication();
    TReportApplication(const TReportApplication&) = delete;
    TReportApplication& operator=(const TReportApplication&) = delete;

private:
    int FArgc = 1;
    char* FArgv[2];
    QtMessageHandler FPreviousHandler = nullptr;
    std::unique_ptr<QApplication> FApplication;
};
