// Renders every page after a run, at the design size and maximised, to PNG
// files in the build tree, to be looked at.
#include <QTabWidget>
#include <QTest>

#include "tests/window/WindowFixture.h"

TEST_F(WindowTest, EveryPageRendersAfterARun) {
    Run();
    ASSERT_TRUE(window->FResults.Complete());
    for (QSize size : {QSize(640, 480), QSize(1280, 800)}) {
        window->resize(size);
        QApplication::processEvents();
        for (int page = 0; page < window->pgMain->count(); ++page) {
            window->pgMain->setCurrentIndex(page);
            QApplication::processEvents();
            const QImage picture = window->grab().toImage();
            EXPECT_EQ(picture.size(), size);
            const QString name = QString("window-page%1-%2x%3.png").arg(page).arg(size.width()).arg(size.height());
            EXPECT_TRUE(picture.save(name));
        }
    }
}
