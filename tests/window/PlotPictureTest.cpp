// Pictures of the four plots from their context menu: PNG and SVG files, the
// sizes offered for print, the clipboard, and targets that cannot be written.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QStatusBar>
#include <QSvgRenderer>
#include <QTest>

#include <cmath>
#include <vector>

#include <signal.h>
#include <sys/resource.h>

#include "app/window/Application.h"
#include "app/window/PictureDialog.h"
#include "app/window/PlotPicture.h"
#include "core/Matrix.h"
#include "plot/VelaGraphic.h"
#include "tests/window/FileDialogDriver.h"
#include "tests/window/MessageCatcher.h"
#include "tests/window/WindowFixture.h"
#include "tests/window/WorkingFolder.h"

namespace {

// Gives each test a window with a finished run and plots already laid out, and finds plots and
// menu items for it.
class PlotPictureTest : public WindowTest {
protected:
    // The base class comes first, because the driver used next is ready only after its SetUp.
    void SetUp() override {
        WindowTest::SetUp();
        driver->Run();
        // Plots are laid out at their places once their pages have shown.
        for (TWindowPage page : {wpTrajectories, wpModeling}) {
            // The modelling page comes last and is therefore the one showing when a test begins.
            driver->ShowPage(page);
            QApplication::processEvents();
        }
    }

    std::vector<TVelaGraphic*> Plots() const {
        return {window->Modeling.grDispersion, window->Modeling.grCriteria, window->Trajectories.grObject,
                window->Trajectories.grMeasure};
    }

    // Chooses a menu item as the user does, inside the application's failure handling.
    static void Choose(TVelaGraphic& plot, const char* item) {
        // ASSERT_NE and FAIL leave only this function, not the test that called it, so callers
        // still have to check the outcome themselves.
        ASSERT_NE(plot.PopupMenu, nullptr);
        for (QAction* action : plot.PopupMenu->actions())
            if (action->text() == QString::fromUtf8(item)) {
                // A dialog opened by the item runs inside trigger(), so the object that answers it
                // must be created before Choose is called.
                DeliverShowingFailures([&] {
                    action->trigger();
                    return true;
                });
                return;
            }
        // Reached only when no action has the text, since a match returns from inside the loop.
        FAIL() << "no item " << item;
    }

    // QImage's comparison needs equal formats, and a picture read from a file or the clipboard may
    // come in another one than the plot's bitmap.
    static QImage Rgb(const QImage& picture) { return picture.convertToFormat(QImage::Format_RGB888); }

    TWorkingFolder folder;
};

TEST_F(PlotPictureTest, SavedPngIsThePlotsOwnBitmap) {
    int index = 0;
    for (TVelaGraphic* plot : Plots()) {
        ASSERT_NE(plot->DataMatrix(), nullptr);
        const QString name = QString("plot%1").arg(index++);
        TFileDialogDriver dialogs(name);
        Choose(*plot, "Сохранить рисунок…");
        ASSERT_EQ(dialogs.Dialogs().size(), 1u);
        EXPECT_EQ(dialogs.Dialogs()[0].Title, QString::fromUtf8("Сохранить рисунок"));
        const QImage saved(folder.File(name + ".png"));
        ASSERT_FALSE(saved.isNull()) << name.toStdString();
        EXPECT_EQ(window->sbMain->currentMessage(),
                  QString::fromUtf8("Рисунок сохранён в файл «%1»").arg(folder.File(name + ".png")));
        EXPECT_EQ(Rgb(saved), plot->CreateBitmap()) << name.toStdString();
    }
}

// How far two pictures of one size are apart: the mean difference of their channels.
double MeanDifference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB888), y = b.convertToFormat(QImage::Format_RGB888);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int i = 0; i < 3 * x.width(); ++i) sum += std::abs(x.constScanLine(row)[i] - y.constScanLine(row)[i]);
    return sum / (3.0 * x.width() * x.height());
}

// Two to four times the plot's size is the screen's picture enlarged: text,
// pens and markers grow with it, so that shrunk back it looks like the screen.
// Before, the plot was laid out anew at that size with the screen's 8-pixel
// text, which shrunk back is a different picture.
TEST_F(PlotPictureTest, LargerSizeIsTheScreensPictureEnlarged) {
    for (TVelaGraphic* plot : {window->Modeling.grCriteria, window->Trajectories.grObject}) {
        // A hidden plot would take its new size only when shown.
        driver->ShowPage(plot == window->Trajectories.grObject ? wpTrajectories : wpModeling);
        QApplication::processEvents();
        const QSize own = PlotPictureSize(*plot);
        const std::vector<QSize> offered = TPictureDialog::OfferedSizes(own);
        ASSERT_EQ(offered.front(), own);
        const QImage screen = plot->CreateBitmap();
        for (int factor = 2; factor <= 4; ++factor) {
            const QSize large = offered[factor - 1];
            ASSERT_EQ(large, own * factor);
            SavePlotPicture(*plot, "large.png", pfPng, large);
            const QImage saved = Rgb(QImage("large.png"));
            ASSERT_EQ(saved.size(), large);
            const QImage shrunk = saved.scaled(own, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            // The plot laid out anew at the large size, as the pictures were before.
            const QSize before = plot->size();
            plot->resize(large + (plot->size() - own));
            const QImage relaidOut = plot->CreateBitmap().scaled(own, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            plot->resize(before);
            const double enlarged = MeanDifference(shrunk, screen), before_ = MeanDifference(relaidOut, screen);
            EXPECT_LT(enlarged, 6.0) << factor;
            EXPECT_LT(enlarged, before_ / 3) << factor;
            if (factor == 4 && plot == window->Modeling.grCriteria)
                EXPECT_TRUE(saved.save(QCoreApplication::applicationDirPath() + "/plot-picture-4x.png"));
        }
        // The window's plot is as it was.
        EXPECT_EQ(PlotBitmap(*plot, own), plot->CreateBitmap());
    }
}

TEST_F(PlotPictureTest, LargerSvgIsTheScreensDrawingEnlarged) {
    TVelaGraphic& plot = *window->Modeling.grCriteria;
    const QSize own = PlotPictureSize(plot);
    QSvgRenderer renderer(PlotSvg(plot, own * 3));
    ASSERT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.viewBox(), QRect(QPoint(0, 0), own));
}

TEST_F(PlotPictureTest, DialogOffersTheTypesAndSizes) {
    TPictureDialog dialog(window.get(), QSize(304, 166), ".");
    EXPECT_EQ(dialog.nameFilters(),
              QStringList({QString::fromUtf8("Рисунок PNG (*.png)"), QString::fromUtf8("Рисунок SVG (*.svg)")}));
    ASSERT_EQ(dialog.cbSize->count(), 4);
    EXPECT_EQ(dialog.cbSize->itemText(0), QString::fromUtf8("304 × 166 (как на экране)"));
    EXPECT_EQ(dialog.cbSize->itemText(3), QString::fromUtf8("1216 × 664"));
    // The sizes are multiples of the screen size: 304 x 166 doubled is 608 x 332, and four times
    // it is 1216 x 664.
    EXPECT_EQ(dialog.cbSize->itemData(1).toSize(), QSize(608, 332));
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
}

TEST_F(PlotPictureTest, SvgShowsTheCurves) {
    TVelaGraphic& plot = *window->Modeling.grDispersion;
    TFileDialogDriver dialogs("dispersion.svg");
    Choose(plot, "Сохранить рисунок…");
    QSvgRenderer renderer(folder.File("dispersion.svg"));
    ASSERT_TRUE(renderer.isValid());
    const QSize size = PlotPictureSize(plot);
    // With the view box equal to the bitmap's size, one SVG unit is one pixel, so the points from
    // RealToScreen below can be used unscaled.
    EXPECT_EQ(renderer.viewBox(), QRect(QPoint(0, 0), size));
    QImage rendering(size, QImage::Format_RGB32);
    // Magenta marks whatever the SVG leaves unpainted. Its red of 255 also keeps it from passing
    // for blue below.
    rendering.fill(Qt::magenta);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter painter(&rendering);
        renderer.render(&painter);
    }
    // Each data point of D[x] lies on a blue line or marker; the plot's corner is background.
    const auto blueNear = [&](QPoint point) {
        // Looks at the 3 x 3 pixels around the point, which allows for rounding and smoothed
        // edges.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const QColor c = rendering.pixelColor(point + QPoint(dx, dy));
                if (c.blue() > 180 && c.red() < 90 && c.green() < 90) return true;
            }
        return false;
    };
    const TMatrix& data = *plot.DataMatrix();
    for (int k = 0; k < data.Cols(); ++k) {
        // Row 0 of the data holds the abscissas and row 1 the curve.
        const QPoint point = plot.RealToScreen(data.GetElement(0, k), data.GetElement(1, k));
        EXPECT_TRUE(blueNear(point)) << "step " << k;
    }
    // Three pixels in from the lower right corner, which must have the plot's background and not
    // the magenta.
    EXPECT_EQ(rendering.pixelColor(size.width() - 3, size.height() - 3), plot.Color());
}

TEST_F(PlotPictureTest, CopyPutsThePlotsBitmapOnTheClipboard) {
    for (TVelaGraphic* plot : Plots()) {
        // Cleared each time, so the picture copied from the previous plot cannot stand in for this
        // one.
        QApplication::clipboard()->clear();
        Choose(*plot, "Копировать рисунок");
        EXPECT_EQ(Rgb(QApplication::clipboard()->image()), plot->CreateBitmap());
    }
}

TEST_F(PlotPictureTest, FailedWriteGivesTheStandardErrorMessageAndKeepsTheEarlierFile) {
    // A real failing write: the picture outgrows the process's file-size limit.
    {
        // The scope closes the file, so its 7 bytes are on disk before the limit is set.
        QFile earlier(folder.File("picture.png"));
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    struct sigaction ignore = {}, before = {};
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the application can report.
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &before), 0);
    rlimit limit = {}, saved = {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    limit = saved;
    // Only the soft limit is lowered; the hard one stays, so the process may raise the limit again
    // afterwards.
    limit.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    // One name replaces an existing file and the other makes a new one.
    for (const char* name : {"picture.png", "new.svg"}) {
        TMessageCatcher messages(QMessageBox::Yes);  // Yes to replacing the file that exists
        TFileDialogDriver dialogs(name);
        Choose(*window->Modeling.grCriteria, "Сохранить рисунок…");
        ASSERT_FALSE(messages.Messages().empty()) << name;
        // The last message is the failure; for picture.png the question about replacing the file
        // may come before it.
        EXPECT_EQ(messages.Messages().back().Icon, QMessageBox::Critical) << name;
        EXPECT_TRUE(messages.Messages().back().Text.contains(name)) << messages.Messages().back().Text.toStdString();
    }
    // The limit goes back before the signal's old handling, so no write can meet the limit while
    // the signal would end the process.
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &before, nullptr);
    QFile earlier(folder.File("picture.png"));
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), "earlier");
    // The failed SVG must not leave a partial file behind.
    EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files), QStringList({"picture.png"}));
}

TEST_F(PlotPictureTest, MenuShowsOnTheRightButton) {
    TVelaGraphic& plot = *window->Modeling.grCriteria;
    driver->ShowPage(wpModeling);
    QApplication::processEvents();
    // The event takes the position in the plot first and then the same point on the screen.
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(100, 60), plot.mapToGlobal(QPoint(100, 60)));
    QApplication::sendEvent(&plot, &request);
    // sendEvent returns once the plot has handled the request, but the window system may show the
    // menu later.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(plot.PopupMenu));
    EXPECT_TRUE(plot.PopupMenu->isVisible());
    // An open popup would go on taking the mouse and keyboard input.
    plot.PopupMenu->hide();
}

}  // namespace
