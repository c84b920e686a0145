// Part of TfmMain: the report command of the page "Отчет" (the page, its two
// pictures and data.js written from the last run, then shown in the viewer) and
// the viewer, whose engine may start early.
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <functional>

#include "app/study/Report.h"
#include "app/study/ValidationResults.h"
#include "app/views/RgbImage.h"
#include "app/views/AccuracyPlots.h"
#include "app/window/MainWindow.h"
#include "app/window/PageControls.h"
#include "app/window/Texts.h"
#include "app/window/WidgetText.h"
#include "plot/VelaGraphic.h"
#include "resources/ReportTemplate.h"

namespace {

// Runs a function once, soon after the widget has painted itself the first time.
class TAfterFirstPaint : public QObject {
public:
    TAfterFirstPaint(QWidget* widget, std::function<void()> then) : QObject(widget), FThen(std::move(then)) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Queued: the picture reaches the screen first.
            QTimer::singleShot(0, watched, FThen);
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> FThen;
};

// Keeps a widget over the inside of its parent's frame.
class TCoverParent : public QObject {
public:
    explicit TCoverParent(QWidget* cover) : QObject(cover), FCover(cover) {
        cover->parentWidget()->installEventFilter(this);
        cover->setGeometry(cover->parentWidget()->contentsRect());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize && watched == FCover->parentWidget())
            FCover->setGeometry(FCover->parentWidget()->contentsRect());
        return false;
    }

private:
    QWidget* FCover;
};

}  // namespace

void TfmMain::StartReportEngine() {
    new TAfterFirstPaint(this, [this] {
        if (FReportPage || wbReport) return;
        FReportPage = new QWebEnginePage(this);
        FReportEngineStarting = true;
        connect(
            FReportPage, &QWebEnginePage::loadFinished, this, [this] { FReportEngineStarting = false; },
            Qt::SingleShotConnection);
        FReportPage->load(QUrl(QStringLiteral("about:blank")));
    });
}

QWebEngineView* TfmMain::ReportView() {
    if (!wbReport) {
        wbReport = new QWebEngineView(Report.pnReport);
        wbReport->setObjectName("wbReport");
        if (FReportPage) {
            FReportPage->setParent(wbReport);
            wbReport->setPage(FReportPage);
        }
        SetHint(wbReport, WindowText::kReportHint);
        Report.pnReport->layout()->addWidget(wbReport);
        lbReportForming = new QLabel(Utf8Text(WindowText::kReportForming), Report.pnReport);
        lbReportForming->setObjectName("lbReportForming");
        lbReportForming->setAlignment(Qt::AlignCenter);
        lbReportForming->setAutoFillBackground(true);
        lbReportForming->setBackgroundRole(QPalette::Base);
        lbReportForming->hide();
        new TCoverParent(lbReportForming);
        // The engine's own blank page ending is not the report's.
        connect(wbReport, &QWebEngineView::loadFinished, lbReportForming, [this] {
            if (wbReport->url() != QUrl(QStringLiteral("about:blank"))) lbReportForming->hide();
        });
    }
    return wbReport;
}

void TfmMain::btReportClick() {
    const std::optional<std::string> stem = ChooseResultsFile(dkSaveReport);
    if (!stem) return;
    // The formulas as the fields hold them now; the counts those of the results,
    // which a count typed after the run has not changed.
    TStudyInput input = StudyInput();
    // A page not shown since the window was made or resized has not laid out
    // its plots yet: the pictures must have the plots' size as the page shows them.
    Modeling.pnGraphics->layout()->activate();
    FormResize();
    input.Steps = FResults.FStates->Rows();
    input.Iterations = FResults.FStates->Cols();
    // The state variance picture from the run's own sample, as the report's tables;
    // each criteria picture from its own sample, whichever the switch shows now.
    TMatrix* const shownDispersion = Modeling.grDispersion->DataMatrix();
    Modeling.grDispersion->SetDataMatrix(FResults.DispersionData);
    const TRgbImage dispersion = ToRgbImage(Modeling.grDispersion->CreateBitmap());
    Modeling.grDispersion->SetDataMatrix(shownDispersion);
    TMatrix* const shown = Modeling.grCriteria->DataMatrix();
    const std::vector<TCurveKey> shownKeys = Modeling.grCriteria->CurveKeys();
    Modeling.grCriteria->SetCurveKeys(CriteriaLegend(FResults, /*validation=*/false));
    Modeling.grCriteria->SetDataMatrix(FResults.CriteriaData);
    const TRgbImage criteria = ToRgbImage(Modeling.grCriteria->CreateBitmap());
    std::optional<TRgbImage> validation;
    if (FResults.Validation) {
        Modeling.grCriteria->SetCurveKeys(CriteriaLegend(FResults, /*validation=*/true));
        Modeling.grCriteria->SetDataMatrix(FResults.Validation->CriteriaData.get());
        validation = ToRgbImage(Modeling.grCriteria->CreateBitmap());
    }
    Modeling.grCriteria->SetCurveKeys(shownKeys);
    Modeling.grCriteria->SetDataMatrix(shown);
    WriteReport(*stem, ReportTemplatePage(), input, FResults, dispersion, criteria,
                validation ? &*validation : nullptr);
    QWebEngineView* viewer = ReportView();
    lbReportForming->show();
    lbReportForming->raise();
    const QUrl page = QUrl::fromLocalFile(QFile::decodeName(ReportFiles(*stem).Page.c_str()));
    // A navigation begun while the engine's own blank page still loads can be
    // dropped: then the report waits for that page's end.
    if (FReportEngineStarting)
        connect(
            FReportPage, &QWebEnginePage::loadFinished, viewer, [viewer, page] { viewer->load(page); },
            Qt::SingleShotConnection);
    else
        viewer->load(page);
}
