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

struct MainMenu {
    MainMenu() {
        window.setFont(QFont("DejaVu Sans", 8));
        window.resize(320, 200);
        file = window.menuBar()->addMenu("&Файл");
        clear = file->addAction(QIcon(QPixmap::fromImage(ClearPicture())), "&Очистить");
        load = file->addAction(QIcon(QPixmap::fromImage(LoadPicture())), "&Загрузить");
        load->setShortcut(QKeySequence(Qt::Key_F3));
        save = file->addAction(QIcon(QPixmap::fromImage(SavePicture())), "&Сохранить");
        save->setShortcut(QKeySequence(Qt::Key_F2));
        file->addSeparator();
        exit = file->addAction("&Выход");
        exit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
        QMenu* help = window.menuBar()->addMenu("&Справка");
        help->addAction(QIcon(QPixmap::fromImage(AboutPicture())), "&О программе");
        modifier.SetMenu(window.menuBar());
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QImage OpenMenu() {
        file->popup(window.mapToGlobal(QPoint(0, window.menuBar()->height())));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(file));
        return file->grab().toImage();
    }

    QMainWindow window;
    TVelaMenuModifier modifier;
    QMenu* file = nullptr;
    QAction *clear = nullptr, *load = nullptr, *save = nullptr, *exit = nullptr;
};

TEST(MenuRender, ClosedOpenSelectedAndDisabled) {
    MainMenu menu;
    const QImage closed = menu.window.grab().toImage();
    ASSERT_TRUE(closed.save("menu_closed.png"));
    const QRgb face = MenuColours().MenuFaceColor.rgb();
    EXPECT_EQ(closed.pixel(closed.width() - 2, 2), face) << "the empty bar area";

    const QImage open = menu.OpenMenu();
    ASSERT_TRUE(open.save("menu_open.png"));
    const QRect clearRect = menu.file->actionGeometry(menu.clear);
    EXPECT_EQ(clearRect.height(), 20);
    EXPECT_EQ(open.pixel(clearRect.left() + 1, clearRect.top() + 1), face) << "the picture's key colour";
    EXPECT_EQ(open.pixel(clearRect.left() + 25, clearRect.top() + 1), MenuColours().MenuLightColor.rgb());

    menu.save->setEnabled(false);
    menu.file->setActiveAction(menu.load);
    const QImage selected = menu.file->grab().toImage();
    ASSERT_TRUE(selected.save("menu_selected.png"));
    const QRect loadRect = menu.file->actionGeometry(menu.load);
    EXPECT_EQ(selected.pixel(loadRect.topLeft()), qRgb(128, 128, 128));
    EXPECT_EQ(selected.pixel(loadRect.left() + 25, loadRect.top() + 1), MenuColours().MenuHighlightColor.rgb());
    menu.file->hide();
}

}  // namespace
