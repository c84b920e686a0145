// The report command of the page "Отчет": the dialog, the four files, a stem
// typed with an extension, a failure part-way, and the page in the viewer. Its
// message without results is tested with the export's (ResultsExportTest.cpp).
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "app/views/RgbImage.h"
#include "app/window/Application.h"
#include "app/window/FormulaField.h"
#include "platform/Cp1251.h"
#include "plot/VelaGraphic.h"
#include "tests/window/FileDialogDriver.h"
#include "tests/window/MessageCatcher.h"
#include "tests/window/WindowFixture.h"
#include "tests/window/WorkingFolder.h"

namespace {

// Pictures to look at go beside the test program, not into the temporary folder.
QString BuildTreeFile(const char* name) { return QCoreApplication::applicationDirPath() + "/" + name; }

QByteArray Contents(const QString& file) {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

class ReportPageTest : public WindowTest {
protected:
    void Report() {
        AllowReportViewerAsRoot();
        DeliverShowingFailures([this] {
            window->btReportClick();
            return true;
        });
    }

    TWorkingFolder folder;
};

TEST(ReportPictureTest, RowsComePackedForTheEncoder) {
    // Five pixels make 15 bytes a row, which Qt pads to 16.
    QImage picture(5, 3, QImage::Format_RGB888);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) picture.setPixelColor(x, y, QColor(10 * x, 100 + y, 200));
    ASSERT_GT(picture.bytesPerLine(), 15);
    const TRgbImage image = ToRgbImage(picture);
    EXPECT_EQ(image.Width, 5);
    EXPECT_EQ(image.Height, 3);
    ASSERT_EQ(image.Bytes.size(), 45u);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const uint8_t* pixel = &image.Bytes[(y * 5 + x) * 3];
            EXPECT_EQ(pixel[0], 10 * x);
            EXPECT_EQ(pixel[1], 100 + y);
            EXPECT_EQ(pixel[2], 200);
        }
}

TEST_F(ReportPageTest, WritesTheFourFilesAndShowsThePage) {
    driver->Run();
    driver->ShowPage(wpReport);
    TFileDialogDriver dialogs("report");
    Report();
    ASSERT_EQ(dialogs.Dialogs().size(), 1u);
    const TShownFileDialog& shown = dialogs.Dialogs()[0];
    EXPECT_EQ(shown.Title, QString::fromUtf8("Сохранить отчет"));
    EXPECT_EQ(shown.FileName, "report");
    EXPECT_EQ(shown.AcceptMode, QFileDialog::AcceptSave);
    EXPECT_TRUE(shown.DefaultSuffix.isEmpty());
    // No filter of its own: the toolkit shows every file (its own filter, in Russian).
    EXPECT_EQ(shown.Filters, QStringList{QCoreApplication::translate("QFileDialog", "All Files (*)")});
    EXPECT_EQ(shown.Filters, QStringList{QString::fromUtf8("Все файлы (*)")});
    EXPECT_FALSE(shown.Native);
    EXPECT_EQ(shown.Folder, folder.Path());

    for (const char* name : {"report.htm", "report_disp.jpg", "report_crit.jpg", "report_data.js"})
        EXPECT_TRUE(QFile::exists(folder.File(name))) << name;
    // The pictures are the plots as the window shows them, without their border:
    // at the design size those of tirlan-batch.
    EXPECT_EQ(window->Modeling.grDispersion->size(), QSize(308, 170));
    const QImage dispersion(folder.File("report_disp.jpg"));
    EXPECT_EQ(dispersion.size(), window->Modeling.grDispersion->size() - QSize(4, 4));
    const QImage criteria(folder.File("report_crit.jpg"));
    EXPECT_EQ(criteria.size(), window->Modeling.grCriteria->size() - QSize(4, 4));
    EXPECT_TRUE(Contents(folder.File("report_data.js")).startsWith("object = \"0.2 * X * X + 0.8 * V\";\r\n"));

    ASSERT_TRUE(window->HasReportView());
    QWebEngineView* viewer = window->ReportView();
    QSignalSpy loaded(viewer, &QWebEngineView::loadFinished);
    ASSERT_TRUE(loaded.wait(20000));
    EXPECT_TRUE(loaded.front().front().toBool());
    EXPECT_EQ(viewer->url(), QUrl::fromLocalFile(folder.File("report.htm")));
    // The page's script has read its data and drawn the five tables.
    QVariant tables;
    viewer->page()->runJavaScript("document.getElementsByTagName('table').length",
                                  [&](const QVariant& result) { tables = result; });
    QTRY_VERIFY_WITH_TIMEOUT(tables.isValid(), 10000);
    EXPECT_EQ(tables.toInt(), 5);
    QTest::qWait(300);
    EXPECT_TRUE(window->grab().save(BuildTreeFile("report-page-in-viewer.png")));
    viewer->page()->runJavaScript("window.scrollTo(0, 560)");
    QTest::qWait(300);
    EXPECT_TRUE(window->grab().save(BuildTreeFile("report-page-tables-in-viewer.png")));
    viewer->page()->runJavaScript("window.scrollTo(0, document.body.scrollHeight)");
    QTest::qWait(300);
    EXPECT_TRUE(window->grab().save(BuildTreeFile("report-page-pictures-in-viewer.png")));
}

TEST_F(ReportPageTest, DialogStartsInReportsBesideTheProgramsFolderWhileItIsCurrent) {
    driver->Run();
    QDir root(folder.Path());
    for (const char* name : {"home", "Reports"}) root.mkdir(name);
    QDir::setCurrent(folder.File("home"));
    window->FHomeDir = Utf8ToCp1251(folder.File("home/").toStdString());
    {
        TFileDialogDriver dialogs("report");
        Report();
        ASSERT_EQ(dialogs.Dialogs().size(), 1u);
        EXPECT_EQ(dialogs.Dialogs()[0].Folder, folder.File("Reports"));
    }
    for (const char* name : {"report.htm", "report_disp.jpg", "report_crit.jpg", "report_data.js"})
        EXPECT_TRUE(QFile::exists(folder.File(QString("Reports/") + name))) << name;
    // The process's folder stays; the next report starts where this one went.
    EXPECT_EQ(QDir::currentPath(), folder.File("home"));
    QDir::setCurrent(folder.Path());
    TFileDialogDriver dialogs("again");
    Report();
    ASSERT_EQ(dialogs.Dialogs().size(), 1u);
    EXPECT_EQ(dialogs.Dialogs()[0].Folder, folder.File("Reports"));
    EXPECT_TRUE(QFile::exists(folder.File("Reports/again.htm")));
}

TEST_F(ReportPageTest, StemTypedWithAnExtensionKeepsIt) {
    driver->Run();
    TFileDialogDriver dialogs("report.htm");
    Report();
    for (const char* name : {"report.htm.htm", "report.htm_disp.jpg", "report.htm_crit.jpg", "report.htm_data.js"})
        EXPECT_TRUE(QFile::exists(folder.File(name))) << name;
    EXPECT_FALSE(QFile::exists(folder.File("report.htm")));
}

TEST_F(ReportPageTest, FileThatCannotBeWrittenStopsTheReportAndKeepsEarlierFiles) {
    driver->Run();
    {
        TFileDialogDriver dialogs("report");
        Report();
    }
    const QByteArray data = Contents(folder.File("report_data.js"));
    const QByteArray criteria = Contents(folder.File("report_crit.jpg"));
    ASSERT_FALSE(data.isEmpty());
    // A folder where the picture of the state variance would go.
    ASSERT_TRUE(QFile::remove(folder.File("report_disp.jpg")));
    ASSERT_TRUE(QDir(folder.Path()).mkdir("report_disp.jpg"));
    driver->SetFormula(fiObject, "0.5 * X + V");
    driver->Run();

    TMessageCatcher messages(QMessageBox::Yes);  // the overwrite question, then the failure
    TFileDialogDriver dialogs("report");
    Report();
    ASSERT_FALSE(messages.Messages().empty());
    EXPECT_EQ(messages.Messages().back().Icon, QMessageBox::Critical);
    EXPECT_TRUE(messages.Messages().back().Text.contains("report_disp.jpg"))
        << messages.Messages().back().Text.toStdString();
    EXPECT_EQ(Contents(folder.File("report_data.js")), data);
    EXPECT_EQ(Contents(folder.File("report_crit.jpg")), criteria);
    EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files | QDir::Hidden).size(), 3);  // no temporary files left
}

}  // namespace

namespace {

// Until the engine has the report's page, the viewer says that the report is
// being formed rather than showing a blank page.
TEST_F(ReportPageTest, TheViewerSaysTheReportIsFormingUntilItsPageHasLoaded) {
    driver->Run();
    driver->ShowPage(wpReport);
    TFileDialogDriver dialogs("report");
    Report();
    ASSERT_TRUE(window->HasReportView());
    auto* forming = window->Report.pnReport->findChild<QLabel*>("lbReportForming");
    ASSERT_TRUE(forming);
    EXPECT_EQ(forming->text(), QString::fromUtf8("Формируется отчет…"));
    EXPECT_TRUE(forming->isVisible());
    EXPECT_EQ(forming->geometry(), window->Report.pnReport->contentsRect()) << "over the whole viewer";
    EXPECT_TRUE(window->Report.pnReport->grab().save(BuildTreeFile("report-forming.png")));
    QSignalSpy loaded(window->ReportView(), &QWebEngineView::loadFinished);
    ASSERT_TRUE(loaded.wait(20000));
    EXPECT_FALSE(forming->isVisible());

    // A second report says so again while it loads, and the window's new size
    // is the cover's too.
    window->resize(1000, 700);
    QApplication::processEvents();
    Report();
    EXPECT_TRUE(forming->isVisible());
    EXPECT_EQ(forming->geometry(), window->Report.pnReport->contentsRect());
    ASSERT_TRUE(loaded.wait(20000));
    EXPECT_FALSE(forming->isVisible());
}

// Started once the window has painted itself, the engine's page waits unseen,
// and the viewer made for the first report shows it.
TEST_F(ReportPageTest, TheEngineStartedEarlyShowsTheFirstReport) {
    AllowReportViewerAsRoot();
    window->StartReportEngine();
    EXPECT_EQ(window->findChild<QWebEnginePage*>(), nullptr) << "not before the window paints";
    window->update();
    QTRY_VERIFY_WITH_TIMEOUT(window->findChild<QWebEnginePage*>() != nullptr, 5000);
    QWebEnginePage* early = window->findChild<QWebEnginePage*>();
    // It waits with its own blank page loaded (its history holds the page and it
    // no longer loads); else the blank page's end would be taken for the report's.
    ASSERT_TRUE(QTest::qWaitFor([&] { return early->history()->count() > 0 && !early->isLoading(); }, 20000));
    EXPECT_FALSE(window->HasReportView());
    EXPECT_EQ(window->findChild<QWebEngineView*>(), nullptr);

    driver->Run();
    TFileDialogDriver dialogs("report");
    Report();
    ASSERT_TRUE(window->HasReportView());
    EXPECT_EQ(window->ReportView()->page(), early);
    QSignalSpy loaded(window->ReportView(), &QWebEngineView::loadFinished);
    ASSERT_TRUE(loaded.wait(20000));
    EXPECT_TRUE(loaded.back().front().toBool());
    EXPECT_EQ(window->ReportView()->url(), QUrl::fromLocalFile(folder.File("report.htm")));
}

// A report asked for while the engine's own blank page is still loading
// still shows, and the cover stays until it has.
TEST_F(ReportPageTest, AReportAskedForWhileTheEngineStartsShowsAsWell) {
    AllowReportViewerAsRoot();
    driver->Run();
    window->StartReportEngine();
    window->update();
    QTRY_VERIFY_WITH_TIMEOUT(window->findChild<QWebEnginePage*>() != nullptr, 5000);
    ASSERT_NE(window->findChild<QWebEnginePage*>(), nullptr);
    TFileDialogDriver dialogs("report");
    Report();
    const QUrl report = QUrl::fromLocalFile(folder.File("report.htm"));
    QWebEngineView* viewer = window->ReportView();
    QLabel* cover = window->findChild<QLabel*>("lbReportForming");
    ASSERT_NE(cover, nullptr);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            EXPECT_TRUE(!cover->isHidden() || viewer->url() == report) << "the cover went with the blank page";
            return viewer->url() == report && cover->isHidden();
        },
        20000));
    EXPECT_FALSE(viewer->page()->isLoading());
}

}  // namespace
