// The window's adornments: the flat menu with its item pictures and the
// rounded hint window for every hint of the application.
#include <QAction>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTest>

#include "adornments/HintModifier.h"
#include "adornments/HintWindow.h"
#include "adornments/MenuModifier.h"
#include "adornments/MenuPictures.h"
#include "app/window/DrawGrid.h"
#include "app/window/FormulaField.h"
#include "tests/window/WindowFixture.h"

namespace {

// Both sides of the comparison go through RGB32 because QImage equality also compares the pixel
// format; in RGB32 the alpha byte does not count. An item without an icon gives a null image,
// which equals no real picture.
QImage Picture(const QAction* action) {
    return action->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_RGB32);
}

TEST_F(WindowTest, MenuItemsShowTheirPictures) {
    struct TCase {
        QAction* Item;
        QImage Expected;
    };
    const TCase cases[] = {{window->Menu.miClear, ClearPicture()},
                           {window->Menu.miLoad, LoadPicture()},
                           {window->Menu.miSave, SavePicture()},
                           {window->Menu.miAbout, AboutPicture()}};
    for (const TCase& c : cases)
        EXPECT_EQ(Picture(c.Item), c.Expected.convertToFormat(QImage::Format_RGB32)) << c.Item->text().toStdString();
    // Exit is the one item checked here for having no picture.
    EXPECT_TRUE(window->Menu.miExit->icon().isNull());
}

TEST_F(WindowTest, MenuBarAndItsMenusAreDrawnByTheModifier) {
    // A missing modifier ends the test here, before the lines below dereference it.
    ASSERT_TRUE(window->mmodMain);
    EXPECT_EQ(window->mmodMain->Menu(), window->menuBar());
    // Qt does not hand a widget's own style on to its children, so the bar and each drop-down menu
    // are checked separately. The casts give the list one element type.
    for (QWidget* menu : {static_cast<QWidget*>(window->menuBar()), static_cast<QWidget*>(window->Menu.miFile),
                          static_cast<QWidget*>(window->Menu.miHelp)})
        EXPECT_EQ(menu->style(), window->mmodMain.get());
}

TEST_F(WindowTest, HintOfAnyControlAppearsInTheRoundedWindow) {
    ASSERT_TRUE(window->mhMain);
    QWidget* control = window->System.edObject;
    // The event carries the same point twice, in the control's coordinates and in the screen's.
    // Sending it directly skips the hover delay, and sendEvent returns only after it has been
    // handled, so the hint can be checked at once.
    QHelpEvent hint(QEvent::ToolTip, QPoint(5, 5), control->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(control, &hint);
    const TVelaHintWindow* shown = window->mhMain->HintWindow();
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->Text(), QString::fromUtf8("Уравнение объекта, k - номер шага"));
}

// The window with its file menu open (an item selected, one disabled) and a
// wrapped hint, composed as the screen shows them.
TEST_F(WindowTest, OpenMenuAndHintRender) {
    window->Menu.miClear->setEnabled(false);
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    const QRect fileItem = window->menuBar()->actionGeometry(window->Menu.miFile->menuAction());
    // popup() returns at once, where exec() would block the test. bottomLeft() is still inside the
    // item's rectangle, so one pixel more puts the menu directly under it.
    window->Menu.miFile->popup(window->menuBar()->mapToGlobal(fileItem.bottomLeft() + QPoint(0, 1)));
    window->Menu.miFile->setActiveAction(window->Menu.miLoad);
    QTest::qWait(50);
    ASSERT_TRUE(window->Menu.miFile->isVisible());

    TVelaHintWindow* hint = window->mhMain->HintWindow();
    hint->ActivateHint(window->System.dgConst->mapToGlobal(QPoint(40, 60)),
                       QString::fromUtf8("Константы - параметры объекта и измерителя, их имена & значения"));
    QTest::qWait(50);

    // grab() paints only the main window and its child widgets. The menu and the hint are windows
    // of their own, so they are painted in afterwards, each at its screen position minus the
    // window's origin: a menu at (104, 75) over an origin of (100, 50) lands at (4, 25).
    QImage screen = window->grab().toImage();
    QPainter painter(&screen);
    painter.drawImage(window->Menu.miFile->pos() - origin, window->Menu.miFile->grab().toImage());
    QImage hintPicture = hint->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // Outside its rounded shape the hint window does not show.
    if (!hint->mask().isEmpty()) {
        // The picture is redrawn through the mask onto a transparent image, so the corners outside
        // the mask let the window below show through.
        QImage shape(hintPicture.size(), QImage::Format_ARGB32);
        shape.fill(Qt::transparent);
        QPainter shaper(&shape);
        shaper.setClipRegion(hint->mask());
        shaper.drawImage(0, 0, hintPicture);
        // Painting must finish before the image is copied into hintPicture.
        shaper.end();
        hintPicture = shape;
    }
    painter.drawImage(hint->pos() - origin, hintPicture);
    painter.end();
    // No reference picture is compared; the test checks only that the PNG could be written.
    EXPECT_TRUE(screen.save("window-menu-and-hint.png"));
    window->Menu.miFile->hide();
}

}  // namespace
