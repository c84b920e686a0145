// The main menu as the window builds it, rendered to PNG files in the build
// tree (menu_closed.png, menu_open.png, menu_selected.png) for looking at.
#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QtTest/QTest>

#include "adornments/MenuColours.h"
#include "adornments/MenuModifier.h"
#include "adornments/MenuPictures.h"

namespace {

// A shown window with the full menu. Modifier is declared after Window and is therefore destroyed
// first, while the menu bar it detaches from still exists. The menu and action pointers own
// nothing; the objects belong to the window's menus.
struct TMainMenu {
    TMainMenu() {
        Window.setFont(QFont("DejaVu Sans", 8));
        Window.resize(320, 200);
        File = Window.menuBar()->addMenu("&Файл");
        Clear = File->addAction(QIcon(QPixmap::fromImage(ClearPicture())), "&Очистить");
        Load = File->addAction(QIcon(QPixmap::fromImage(LoadPicture())), "&Загрузить");
        Load->setShortcut(QKeySequence(Qt::Key_F3));
        Save = File->addAction(QIcon(QPixmap::fromImage(SavePicture())), "&Сохранить");
        Save->setShortcut(QKeySequence(Qt::Key_F2));
        File->addSeparator();
        Exit = File->addAction("&Выход");
        Exit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
        QMenu* help = Window.menuBar()->addMenu("&Справка");
        help->addAction(QIcon(QPixmap::fromImage(AboutPicture())), "&О программе");
        Modifier.SetMenu(Window.menuBar());
        Window.show();
        // An ASSERT cannot be used here, because it returns a value-less result that a constructor
        // does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Window));
    }
    // popup() returns at once, unlike exec(), so the test goes on with the menu open. It stays
    // open for further pictures until the caller hides it.
    QImage OpenMenu() {
        File->popup(Window.mapToGlobal(QPoint(0, Window.menuBar()->height())));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(File));
        return File->grab().toImage();
    }

    QMainWindow Window;
    TVelaMenuModifier Modifier;
    QMenu* File = nullptr;
    QAction *Clear = nullptr, *Load = nullptr, *Save = nullptr, *Exit = nullptr;
};

TEST(MenuRender, ClosedOpenSelectedAndDisabled) {
    TMainMenu menu;
    const QImage closed = menu.Window.grab().toImage();
    ASSERT_TRUE(closed.save("menu_closed.png"));
    const QRgb face = MenuColours().MenuFaceColor.rgb();
    // Near the right end, past the last item, where only the bar's own background shows.
    EXPECT_EQ(closed.pixel(closed.width() - 2, 2), face) << "the empty bar area";

    const QImage open = menu.OpenMenu();
    ASSERT_TRUE(open.save("menu_open.png"));
    const QRect clearRect = menu.File->actionGeometry(menu.Clear);
    EXPECT_EQ(clearRect.height(), 20);
    // One pixel in from the corner lies in the picture column; 25 pixels in lies in the text area,
    // which begins at column 21.
    EXPECT_EQ(open.pixel(clearRect.left() + 1, clearRect.top() + 1), face) << "the picture's key colour";
    EXPECT_EQ(open.pixel(clearRect.left() + 25, clearRect.top() + 1), MenuColours().MenuLightColor.rgb());

    // One picture shows both states: Save disabled and Load selected. The menu is grabbed again
    // because the earlier picture does not follow the change.
    menu.Save->setEnabled(false);
    menu.File->setActiveAction(menu.Load);
    const QImage selected = menu.File->grab().toImage();
    ASSERT_TRUE(selected.save("menu_selected.png"));
    const QRect loadRect = menu.File->actionGeometry(menu.Load);
    // The corner belongs to the selection's grey frame, the pixel checked next to its filling.
    EXPECT_EQ(selected.pixel(loadRect.topLeft()), qRgb(128, 128, 128));
    EXPECT_EQ(selected.pixel(loadRect.left() + 25, loadRect.top() + 1), MenuColours().MenuHighlightColor.rgb());
    menu.File->hide();
}

}  // namespace
