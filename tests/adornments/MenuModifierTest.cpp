// The owner-drawn menu: item painting rules, the accelerator underline, the
// key colour, the low-colour fallback, attaching and detaching.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyleOptionMenuItem>
#include <QtTest/QTest>

#include "adornments/CheckedGlyph.h"
#include "adornments/MenuColours.h"
#include "adornments/MenuModifier.h"
#include "adornments/MenuPictures.h"

namespace {

const QRgb kGrey = qRgb(128, 128, 128);
const QRgb kBlack = qRgb(0, 0, 0);
// Fills the canvas before drawing. A pixel the modifier leaves unpainted keeps this colour and so
// fails the exact pixel counts.
const QRgb kSentinel = qRgb(1, 2, 3);

// Paints single items into an off-screen image, without a real menu, and compares pixels. The
// colours come from the one set that MenuColours() refers to, so each test saves it first and puts
// it back afterwards; a test that changes the colours would otherwise spoil those after it.
class MenuItemDrawing : public ::testing::Test {
protected:
    void SetUp() override { Saved = MenuColours(); }
    void TearDown() override { MenuColours() = Saved; }

    // Builds what a style receives for one item. A tab in the text separates the caption from the
    // shortcut, and the state starts from none so that only the two flags asked for are set.
    QStyleOptionMenuItem Item(const QString& text, bool selected = false, bool enabled = true) const {
        QStyleOptionMenuItem item;
        item.rect = QRect(0, 0, kWidth, kHeight);
        item.text = text;
        item.font = QFont("DejaVu Sans", 8);
        item.state = QStyle::State_None;
        if (enabled) item.state |= QStyle::State_Enabled;
        if (selected) item.state |= QStyle::State_Selected;
        item.menuItemType = QStyleOptionMenuItem::Normal;
        item.checkType = QStyleOptionMenuItem::NotCheckable;
        return item;
    }
    // With bar set the item is drawn as one of the menu bar, otherwise as one of a drop-down menu.
    QImage Draw(const QStyleOptionMenuItem& item, bool bar = false) const {
        QImage canvas(kWidth, kHeight, QImage::Format_RGB32);
        canvas.fill(kSentinel);
        QPainter painter(&canvas);
        Modifier.DrawMenuItem(&painter, item, bar);
        return canvas;
    }
    static int Count(const QImage& image, QRgb colour, QRect area) {
        int n = 0;
        // bottom() and right() of a QRect are the last row and column inside it, hence the <= in
        // both loops.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) n += image.pixel(x, y) == colour;
        return n;
    }
    // The darkest grey level in the area (text is drawn smoothed).
    static int Darkest(const QImage& image, QRect area) {
        int darkest = 255;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) darkest = std::min(darkest, qGray(image.pixel(x, y)));
        return darkest;
    }
    QRgb Face() const { return MenuColours().MenuFaceColor.rgb(); }
    QRgb Light() const { return MenuColours().MenuLightColor.rgb(); }
    QRgb Highlight() const { return MenuColours().MenuHighlightColor.rgb(); }

    static constexpr int kWidth = 160, kHeight = 20;
    TVelaMenuModifier Modifier;
    TMenuColours Saved;
};

TEST_F(MenuItemDrawing, ColoursAsGiven) {
    EXPECT_EQ(MenuColours().MenuLightColor, QColor(240, 240, 240));
    EXPECT_EQ(MenuColours().MenuHighlightColor, QColor(182, 189, 210));
    EXPECT_EQ(MenuColours().MenuFaceColor, QApplication::palette().color(QPalette::Button));
}

TEST_F(MenuItemDrawing, UnselectedHasPictureColumnAndLightTextArea) {
    const QImage image = Draw(Item(""));
    // A count equal to the area means that every pixel matches: columns 0 to 20 have the face
    // colour, column 21 and beyond the light one.
    EXPECT_EQ(Count(image, Face(), QRect(0, 0, 21, kHeight)), 21 * kHeight);
    EXPECT_EQ(Count(image, Light(), QRect(21, 0, kWidth - 21, kHeight)), (kWidth - 21) * kHeight);
}

TEST_F(MenuItemDrawing, SelectedIsFramedInGrey) {
    const QImage image = Draw(Item("", true));
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(kWidth - 1, 0), QPoint(0, kHeight - 1), QPoint(kWidth - 1, kHeight - 1)})
        EXPECT_EQ(image.pixel(corner), kGrey);
    // The frame is one pixel thick. 2 * 160 + 2 * 20 counts each corner twice, so 4 is taken off,
    // which gives 356 pixels; the rest, 158 by 18, is highlight.
    EXPECT_EQ(Count(image, kGrey, QRect(0, 0, kWidth, kHeight)), 2 * kWidth + 2 * kHeight - 4);
    EXPECT_EQ(Count(image, Highlight(), QRect(1, 1, kWidth - 2, kHeight - 2)), (kWidth - 2) * (kHeight - 2));
}

TEST_F(MenuItemDrawing, SeparatorLineInFaceColour) {
    QStyleOptionMenuItem item = Item("");
    item.menuItemType = QStyleOptionMenuItem::Separator;
    const QImage image = Draw(item);
    // The line lies in row 3 and covers columns 24 to 157, 134 pixels. Columns 23 and 158 next to
    // its ends are still light.
    EXPECT_EQ(Count(image, Face(), QRect(24, 3, kWidth - 2 - 24, 1)), kWidth - 2 - 24);
    EXPECT_EQ(image.pixel(23, 3), Light());
    EXPECT_EQ(image.pixel(kWidth - 2, 3), Light()) << "the line's end point is not drawn";
    EXPECT_EQ(Count(image, Face(), QRect(21, 0, kWidth - 21, 3)), 0);
}

TEST_F(MenuItemDrawing, CheckedShowsTheTickWhateverItsOwnPicture) {
    QStyleOptionMenuItem item = Item("");
    item.checkType = QStyleOptionMenuItem::NonExclusive;
    item.checked = true;
    // The item has a picture of its own as well, to show that the tick takes its place.
    item.icon = QIcon(QPixmap::fromImage(SavePicture()));
    for (const bool selected : {false, true}) {
        // The same item is reused, so the second pass only adds the selected state.
        if (selected) item.state |= QStyle::State_Selected;
        const QImage image = Draw(item);
        const QRgb background = selected ? Highlight() : Face();
        const QImage glyph = CheckedGlyph();
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // White is the glyph's key colour, as its bottom left pixel is white, so those
                // pixels show the item's background. The glyph starts 2 pixels from the left and
                // the top.
                const QRgb want = glyph.pixel(x, y) == qRgb(255, 255, 255) ? background : glyph.pixel(x, y);
                ASSERT_EQ(image.pixel(2 + x, 2 + y), want) << x << ", " << y << (selected ? " selected" : "");
            }
    }
}

TEST_F(MenuItemDrawing, KeyColourBecomesTheBackground) {
    QStyleOptionMenuItem item = Item("");
    const QImage picture = ClearPicture();
    item.icon = QIcon(QPixmap::fromImage(picture));
    for (const bool selected : {false, true}) {
        if (selected) item.state |= QStyle::State_Selected;
        const QImage image = Draw(item);
        const QRgb background = selected ? Highlight() : Face();
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const QRgb own = picture.pixel(x, y);
                // Pixels of the key colour take the background of the current state; all others
                // must come through unchanged.
                ASSERT_EQ(image.pixel(2 + x, 2 + y), own == kMenuPictureKeyColour ? background : own) << x << ", " << y;
            }
    }
}

TEST(KeyedGlyph, KeyIsTheBottomLeftPixel) {
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(qRgb(10, 20, 30));
    // (0, 1) is the bottom left pixel of this 3 by 2 picture and sets the key. (2, 0) has the same
    // colour but does not touch it, so its replacement shows that pixels are matched by colour and
    // not by being connected.
    picture.setPixel(0, 1, qRgb(0, 255, 0));
    picture.setPixel(2, 0, qRgb(0, 255, 0));
    const QImage keyed = KeyedGlyph(picture, QColor(7, 7, 7));
    EXPECT_EQ(keyed.format(), QImage::Format_RGB888);
    EXPECT_EQ(keyed.pixel(0, 1), qRgb(7, 7, 7));
    EXPECT_EQ(keyed.pixel(2, 0), qRgb(7, 7, 7));
    EXPECT_EQ(keyed.pixel(1, 0), qRgb(10, 20, 30));
}

TEST_F(MenuItemDrawing, GrayedCaptionAndShortCutAreGrey) {
    for (const bool enabled : {true, false}) {
        const QImage image = Draw(Item("&Сохранить\tF2", false, enabled));
        // The first area holds the caption, which starts at column 26; the second, the last 40
        // columns, holds the shortcut.
        for (const QRect area : {QRect(26, 0, 80, kHeight), QRect(kWidth - 40, 0, 40, kHeight)}) {
            // Smoothing blends text with the background, so the darkest pixel stands for the text
            // colour: near black when enabled, within 12 of grey 128 when not.
            const int darkest = Darkest(image, area);
            if (enabled)
                EXPECT_LT(darkest, 60);
            else
                EXPECT_NEAR(darkest, 128, 12);
        }
    }
}

TEST_F(MenuItemDrawing, ShortCutEndsSevenPixelsFromTheRight) {
    const QImage image = Draw(Item("&Загрузить\tF3"));
    int rightmost = -1;
    // Starting at column 100 leaves out the caption. The light background has level 240, so a
    // limit of 200 finds text only.
    for (int x = 100; x < kWidth; ++x)
        if (Darkest(image, QRect(x, 0, 1, kHeight)) < 200) rightmost = x;
    const int textRight = kWidth - 7;  // the text's advance ends here
    // The advance ends at column 153, so the last ink may be in column 152. Up to two columns less
    // are allowed, as a glyph need not fill its advance.
    EXPECT_LE(rightmost, textRight - 1);
    EXPECT_GE(rightmost, textRight - 3);
}

TEST(SplitAccelerator, OnlyTheFirstAmpersandCounts) {
    const struct {
        const char* Caption;
        const char* Text;
        int Accelerator;
    } cases[] = {
        {"&Файл", "Файл", 0}, {"Файл", "Файл", -1}, {"О &программе", "О программе", 2},
        {"a&&b", "a&b", 1},   {"&a&b", "a&b", 0},   {"end&", "end", -1},
        {"", "", -1},
    };
    for (const auto& c : cases) {
        const TAcceleratedText split = SplitAccelerator(QString::fromUtf8(c.Caption));
        EXPECT_EQ(split.Text, QString::fromUtf8(c.Text)) << c.Caption;
        EXPECT_EQ(split.Accelerator, c.Accelerator) << c.Caption;
    }
}

// "&Файл" differs from "Файл" only by a line under the "Ф".
TEST_F(MenuItemDrawing, AcceleratorIsUnderlinedInPlace) {
    for (const bool bar : {false, true}) {
        const QImage marked = Draw(Item("&Файл"), bar);
        const QImage plain = Draw(Item("Файл"), bar);
        // Where the caption starts: column 6 in the bar, column 26 in a drop-down, past the
        // picture column.
        const int left = bar ? 6 : 26;
        const int advance = QFontMetrics(QFont("DejaVu Sans", 8)).horizontalAdvance(QString::fromUtf8("Ф"));
        int differing = 0, longestRow = 0;
        for (int y = 0; y < kHeight; ++y) {
            int row = 0;
            for (int x = 0; x < kWidth; ++x) {
                // Only pixels that differ between the two drawings matter. They must keep to the
                // width of the first letter, so a shifted or redrawn caption fails, and one row
                // must differ over nearly that whole width.
                if (marked.pixel(x, y) == plain.pixel(x, y)) continue;
                ++differing;
                ++row;
                EXPECT_GE(x, left - 1) << (bar ? "bar" : "drop-down");
                EXPECT_LE(x, left + advance) << (bar ? "bar" : "drop-down");
            }
            longestRow = std::max(longestRow, row);
        }
        EXPECT_GT(differing, 0);
        EXPECT_GE(longestRow, advance - 2) << "a horizontal underline";
    }
}

TEST_F(MenuItemDrawing, BarItems) {
    const QImage closed = Draw(Item("&Файл"), true);
    EXPECT_EQ(Count(closed, Face(), QRect(0, 0, kWidth, 2)), kWidth * 2);
    const QImage selected = Draw(Item("&Файл", true), true);
    EXPECT_EQ(selected.pixel(0, 0), kGrey);
    EXPECT_EQ(selected.pixel(kWidth - 1, kHeight - 1), kGrey);
    // A selected bar item has the grey frame of a drop-down item but is filled with the light
    // colour, not the highlight.
    EXPECT_EQ(selected.pixel(1, 1), Light());
    EXPECT_GT(Count(selected, kBlack, QRect(6, 2, 40, 16)), 0);
}

TEST_F(MenuItemDrawing, EightBitScreenUsesWhiteAndSilver) {
    // A depth of 16 bits leaves the colours alone; 8 bits replaces them in the shared set, which
    // TearDown restores.
    ApplyScreenColorDepth(16);
    EXPECT_EQ(MenuColours().MenuLightColor, QColor(240, 240, 240));
    ApplyScreenColorDepth(8);
    EXPECT_EQ(Draw(Item("", true)).pixel(5, 5), qRgb(192, 192, 192));
    EXPECT_EQ(Draw(Item("")).pixel(100, 5), qRgb(255, 255, 255));
}

TEST(MenuModifierAttach, StylesEveryMenuAndDetachesAgain) {
    QMenuBar bar;
    QMenu* file = bar.addMenu("&Файл");
    QMenu* sub = file->addMenu("sub");
    // The menus have no style of their own yet, so this one pointer serves as the expected value
    // for the bar, the menu and its submenu after detaching.
    QStyle* original = bar.style();
    {
        TVelaMenuModifier modifier;
        EXPECT_EQ(modifier.Menu(), nullptr);
        modifier.SetMenu(&bar);
        EXPECT_EQ(modifier.Menu(), &bar);
        for (QWidget* w : {static_cast<QWidget*>(&bar), static_cast<QWidget*>(file), static_cast<QWidget*>(sub)})
            EXPECT_EQ(w->style(), &modifier);
        modifier.SetMenu(nullptr);
        EXPECT_EQ(bar.style(), original);
        EXPECT_EQ(sub->style(), original);
        // Attached again so that the destructor, and not SetMenu(nullptr), has to do the
        // detaching.
        modifier.SetMenu(&bar);
    }
    EXPECT_EQ(bar.style(), original) << "destruction detaches";
    EXPECT_EQ(file->style(), original);
}

TEST(MenuModifierAttach, MenuDestroyedFirst) {
    TVelaMenuModifier modifier;
    {
        QMenuBar bar;
        bar.addMenu("&Файл");
        modifier.SetMenu(&bar);
    }
    // The bar died while attached. The modifier must have let go of it, or its own destructor
    // would reach for a dead widget.
    EXPECT_EQ(modifier.Menu(), nullptr);
}

}  // namespace
