// The guide as the program shows it: every page from the program's resources
// in the real browser engine, with no script error and every picture drawn.
// The filters page is saved as guide_filters_page.png in the build tree for
// looking at.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "tests/guide/GuidePages.h"
#include "tests/report/LoadedPage.h"

TEST(GuideInBrowser, EveryPageLoadsFromTheResourcesWithItsPictures) {
    TLoadedPage page;
    page.View().resize(900, 1400);
    for (const std::string& name : GuidePageNames()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(page.Load(QUrl(QStringLiteral("qrc:/guide/") + QString::fromStdString(name))));
        EXPECT_FALSE(page.Run("document.title").toString().isEmpty());
        const QString broken = page.Run(R"(
            Array.from(document.images).filter(i => !i.complete || i.naturalWidth === 0)
                .map(i => i.getAttribute('src')).join(' '))")
                                   .toString();
        EXPECT_TRUE(broken.isEmpty()) << broken.toStdString();
        if (name == "filters.html") {
            QTest::qWait(300);
            EXPECT_TRUE(page.View().grab().save("guide_filters_page.png"));
        }
    }
    EXPECT_TRUE(page.ScriptErrors().isEmpty()) << page.ScriptErrors().join('\n').toStdString();
}
