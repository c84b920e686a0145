// Part of TfmMain: the page "Отчет" (TReportPage) with its controls at their
// design places; the viewer comes into pnReport when first needed
// (MainWindowReport.cpp).
#include <QFrame>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/window/MainWindow.h"
#include "app/window/PageControls.h"
#include "app/window/Texts.h"
#include "app/window/WidgetText.h"

using namespace WindowText;

void TfmMain::CreateReportPage() {
    Report.tsReport = NewPage(pgMain, kPageReport);

    Report.gbReport = NewGroupBox(Report.tsReport, kGroupReport, 4, 0, 616, 372);
    Report.pnReport = new QFrame(Report.gbReport);
    Report.pnReport->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    Report.pnReport->setGeometry(10, 18, 596, 311);
    auto* viewerLayout = new QVBoxLayout(Report.pnReport);
    viewerLayout->setContentsMargins(1, 1, 1, 1);
    SetHint(Report.pnReport, kReportHint);
    Report.btReport = new QPushButton(Utf8Text(kReportCaption), Report.gbReport);
    Report.btReport->setGeometry(10, 338, 120, 25);
    connect(Report.btReport, &QPushButton::clicked, this, &TfmMain::btReportClick);
}
