// The hint window's rectangle for a text, its painting, and the modifier that
// routes every hint of the application to it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QToolTip>
#include <QtTest/QTest>

#include "adornments/HintModifier.h"
#include "adornments/HintWindow.h"

namespace {

// Expected sizes are computed from the metrics of the window's own font, so they hold whatever
// font the system substitutes for the named one. The 10 pixels added to a width and the 8 added to
// a height are the margins around the text.
class HintRect : public ::testing::Test {
protected:
    HintRect() { Window.setFont(QFont("DejaVu Sans", 8)); }
    int Width(const char* text) const { return QFontMetrics(Window.font()).horizontalAdvance(QString::fromUtf8(text)); }
    int LineHeight() const { return QFontMetrics(Window.font()).height(); }
    QRect Calc(const char* text) { return Window.CalcHintRect(QString::fromUtf8(text)); }
    TVelaHintWindow Window;
};

// No text still takes the height of one line; only the width shrinks to the bare margins.
TEST_F(HintRect, EmptyHint) { EXPECT_EQ(Calc(""), QRect(0, 0, 10, LineHeight() + 8)); }

TEST_F(HintRect, OneLineIsTheWholeTextWide) {
    const char* text = "Отчет в формате HTML";
    // Were the text wider than the limit it would wrap, and the one-line expectation below would
    // test the wrong case.
    ASSERT_LE(Width(text), HintWrapWidth);
    EXPECT_EQ(Calc(text), QRect(0, 0, Width(text) + 10, LineHeight() + 8));
    EXPECT_EQ(Window.size(), QSize(Width(text) + 10, LineHeight() + 8)) << "the window takes the size";
}

TEST_F(HintRect, SeveralLinesWrapAtBlanksAsWideAsTheWidestLine) {
    // The part of the text that fits on the first line. The break falls at the blank after it, and
    // that blank adds nothing to the width.
    const char* first = "Константы - параметры объекта и";
    const char* text = "Константы - параметры объекта и измерителя";
    ASSERT_LE(Width(first), HintWrapWidth);
    ASSERT_GT(Width(text), HintWrapWidth);
    EXPECT_EQ(Calc(text), QRect(0, 0, Width(first) + 10, 2 * LineHeight() + 8));
}

TEST_F(HintRect, ManyLines) {
    std::string text;
    // Twelve pairs of words and a final one make 25 words. Where each line breaks depends on the
    // font, so only bounds are checked, and that the height is a whole number of lines plus the
    // margins.
    for (int i = 0; i < 12; ++i) text += "слово слово ";
    text += "конец";
    const QRect rect = Calc(text.c_str());
    EXPECT_LE(rect.width(), HintWrapWidth + 10);
    EXPECT_GE(rect.height(), 4 * LineHeight() + 8);
    EXPECT_EQ((rect.height() - 8) % LineHeight(), 0);
}

// A word wider than the wrap width keeps a line of its own and widens the
// window, rather than giving a window too narrow for any of its text.
TEST_F(HintRect, WordWiderThanTheWrapWidth) {
    const std::string word(60, 'W');
    ASSERT_GT(Width(word.c_str()), HintWrapWidth);
    EXPECT_EQ(Calc(word.c_str()), QRect(0, 0, Width(word.c_str()) + 10, LineHeight() + 8));
    const std::string text = "ab " + word + " cd";
    // The long word shares its line with neither neighbour: "ab", the word and "cd" take three
    // lines.
    EXPECT_EQ(Calc(text.c_str()), QRect(0, 0, Width(word.c_str()) + 10, 3 * LineHeight() + 8));
}

// The last line begun by a wrap is measured too: here it is the widest.
TEST_F(HintRect, WrappedLastLineIsMeasured) {
    // Grows the word until "ab " and the word together just exceed the limit. The word alone still
    // fits, so the wrap puts "ab" on the first line and the wider word on the last.
    std::string last = "W";
    while (Width(("ab " + last).c_str()) <= HintWrapWidth) last += 'W';
    const std::string text = "ab " + last;
    ASSERT_LE(Width(last.c_str()), HintWrapWidth);
    EXPECT_EQ(Calc(text.c_str()), QRect(0, 0, Width(last.c_str()) + 10, 2 * LineHeight() + 8));
}

// Shows the hint and returns its whole rectangle as a picture. The rounded shape is not applied to
// it, so tests ask mask() which pixels belong to the window. The window stays shown until the
// caller hides it.
QImage Render(TVelaHintWindow& window, const QString& text) {
    window.ActivateHint(QPoint(10, 10), text);
    return window.grab().toImage();
}

// Counts the pixels that differ from the background. Two columns at the left and three at the
// right, two rows at the top and seven at the bottom are left out, so that the outline does not
// count as text.
int Ink(const QImage& image, QRgb background) {
    int n = 0;
    for (int y = 2; y < image.height() - 7; ++y)
        for (int x = 2; x < image.width() - 3; ++x) n += image.pixel(x, y) != background;
    return n;
}

TEST_F(HintRect, AmpersandIsShownAsItself) {
    const QImage image = Render(Window, "&");
    const QRgb background = Window.palette().color(QPalette::ToolTipBase).rgb();
    // An ampersand taken for an accelerator mark would vanish and leave no ink at all.
    EXPECT_GT(Ink(image, background), 5);
    Window.hide();
}

TEST_F(HintRect, TooltipColouredWithRoundedShape) {
    const QImage image = Render(Window, QString::fromUtf8("Уравнение объекта"));
    // The middle column misses the rounded corners: three rows above the bottom it shows plain
    // background, in the top row the outline.
    EXPECT_EQ(image.pixel(image.width() / 2, image.height() - 3), Window.palette().color(QPalette::ToolTipBase).rgb());
    EXPECT_EQ(image.pixel(image.width() / 2, 0), Window.palette().color(QPalette::ToolTipText).rgb()) << "outline";
    EXPECT_FALSE(Window.mask().contains(QPoint(0, 0))) << "a rounded corner";
    EXPECT_TRUE(Window.mask().contains(QPoint(image.width() / 2, 0)));
    Window.hide();
}

// The outline shows whole: every pixel of it lies inside the window's shape,
// and the shape is rounded alike at its four corners.
TEST_F(HintRect, OutlineInsideTheRoundedShape) {
    const QImage image = Render(Window, "          ");  // blanks: no ink but the outline
    const QRgb outline = Window.palette().color(QPalette::ToolTipText).rgb();
    const QRegion shape = Window.mask();
    int outlinePixels = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == outline) {
                ++outlinePixels;
                EXPECT_TRUE(shape.contains(QPoint(x, y))) << x << ", " << y;
            }
    // Keeps the loop from passing without having met an outline. Top and bottom edges are each
    // shortened by the corners, so the count is reached only with the sides included.
    EXPECT_GT(outlinePixels, 2 * image.width());
    const int r = image.width() - 1, b = image.height() - 1;
    EXPECT_FALSE(shape.contains(QPoint(0, 0)));
    // The top left 3 by 3 block is the pattern. Each of its pixels is compared with its mirror
    // images in the other three corners, r and b being the last column and row.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            const bool in = shape.contains(QPoint(x, y));
            EXPECT_EQ(shape.contains(QPoint(r - x, y)), in) << x << ", " << y;
            EXPECT_EQ(shape.contains(QPoint(x, b - y)), in) << x << ", " << y;
            EXPECT_EQ(shape.contains(QPoint(r - x, b - y)), in) << x << ", " << y;
        }
    Window.hide();
}

// The outline runs along the very edge of the window's shape (no window colour
// outside it), and the text keeps clear of it on every side, in the plain and
// the condensed cut of the font, on one line and wrapped.
TEST(HintPicture, TextKeepsClearOfTheOutlineThatEdgesTheShape) {
    const char* texts[] = {"Отчет в формате HTML", "WWWWWWWWWW", "Структурная функция tau(z, P)",
                           "Значения критериев I[e] для всех фильтров: АОФ, МАОФ, ДУОФ, ФОС и МФОС & их сравнение",
                           "Константы - параметры объекта и измерителя, их имена & значения"};
    for (const QFont::Stretch stretch : {QFont::Unstretched, QFont::SemiCondensed}) {
        TVelaHintWindow window;
        QFont font("DejaVu Sans", 8);
        font.setStretch(stretch);
        window.setFont(font);
        for (const char* text : texts) {
            const QImage image = Render(window, QString::fromUtf8(text));
            const QRegion shape = window.mask();
            const QRgb background = window.palette().color(QPalette::ToolTipBase).rgb();
            const QRgb outline = window.palette().color(QPalette::ToolTipText).rgb();
            // A point beyond the picture, such as x = -1, is outside the region too, so pixels on
            // the picture's border need no special case below.
            const auto inside = [&](int x, int y) { return shape.contains(QPoint(x, y)); };
            QRect ink;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    if (!inside(x, y)) continue;
                    // A pixel of the shape is on its edge when one of its four direct neighbours
                    // lies outside; a diagonal neighbour does not count.
                    const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
                    // Edge pixels must have the outline colour. Other pixels that are not
                    // background widen the bounding box of the text, so an outline thicker than
                    // the edge would land in the box and break the margins checked below.
                    if (edge)
                        EXPECT_EQ(image.pixel(x, y), outline) << text << ": the shape's edge at " << x << ", " << y;
                    else if (image.pixel(x, y) != background)
                        ink |= QRect(x, y, 1, 1);
                }
            // The limits of an empty box say nothing about margins, so stop here if no text was
            // found.
            ASSERT_FALSE(ink.isEmpty()) << text;
            // Columns 0 to 2 must be free of text: the outline and two clear columns. The right
            // side mirrors this with width - 4 as the last column allowed. Above and below, the
            // outline and one clear row are enough.
            EXPECT_GE(ink.left(), 3) << text;
            EXPECT_GE(ink.top(), 2) << text;
            EXPECT_LE(ink.right(), image.width() - 4) << text;
            EXPECT_LE(ink.bottom(), image.height() - 3) << text;
        }
        window.hide();
    }
}

TEST(HintPicture, WrappedHintToPng) {
    TVelaHintWindow window;
    window.setFont(QFont("DejaVu Sans", 8));
    const QImage image = Render(
        window,
        QString::fromUtf8("Значения критериев I[e] для всех фильтров: АОФ, МАОФ, ДУОФ, ФОС и МФОС & их сравнение"));
    ASSERT_TRUE(image.save("hint_wrapped.png"));
    // Taller than two lines, so the text did wrap.
    EXPECT_GT(image.height(), 2 * QFontMetrics(window.font()).height());
    // As the screen shows it: only its shape, over a grey desktop, every pixel
    // enlarged four times to see the outline and the margins.
    QImage onDesktop(image.size() + QSize(8, 8), QImage::Format_RGB32);
    onDesktop.fill(QColor(128, 128, 128));
    QPainter painter(&onDesktop);
    // The picture is 8 pixels larger each way, which leaves a 4-pixel border of desktop around the
    // hint. The clip region moves by the same 4 pixels as the image, or the shape would cut the
    // wrong pixels.
    painter.setClipRegion(window.mask().translated(4, 4));
    painter.drawImage(4, 4, image);
    painter.end();
    EXPECT_TRUE(onDesktop.scaled(onDesktop.size() * 4).save("hint_wrapped_x4.png"));
    window.hide();
}

// Sends the event that a resting mouse would cause, without waiting for the hover delay. sendEvent
// returns after the event is handled, so the caller can check the outcome at once and the event
// can live on the stack.
void SendToolTip(QWidget* widget) {
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(widget, &help);
}

TEST(HintModifier, EveryHintGoesToTheHintWindowWhileItExists) {
    QMainWindow main;
    auto* label = new QLabel("label", &main);
    label->setToolTip(QString::fromUtf8("Отчет в формате HTML"));
    main.setCentralWidget(label);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    {
        // The scope sets the modifier's lifetime: inside it hints go to the hint window, after it
        // to QToolTip again.
        TVelaModifyHint modifier;
        SendToolTip(label);
        ASSERT_TRUE(modifier.HintWindow()->isVisible());
        EXPECT_EQ(modifier.HintWindow()->Text(), QString::fromUtf8("Отчет в формате HTML"));
        EXPECT_FALSE(QToolTip::isVisible());
        QTest::mouseClick(label, Qt::LeftButton);
        EXPECT_FALSE(modifier.HintWindow()->isVisible()) << "a click hides the hint";

        // The click has hidden the hint, so it is shown anew; otherwise the check after the leave
        // event would hold without that event doing anything.
        SendToolTip(label);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(label, &leave);
        EXPECT_FALSE(modifier.HintWindow()->isVisible()) << "leaving the control hides its hint";

        SendToolTip(label);
        // The text is removed while the hint is still up, so the next event has to hide the old
        // one, not merely show nothing.
        label->setToolTip(QString());
        SendToolTip(label);
        EXPECT_FALSE(modifier.HintWindow()->isVisible()) << "a control without a hint shows none";
        EXPECT_FALSE(QToolTip::isVisible());
    }
    // The text was emptied above, and QToolTip shows nothing for an empty one.
    label->setToolTip(QString::fromUtf8("Отчет в формате HTML"));
    SendToolTip(label);
    EXPECT_TRUE(QToolTip::isVisible()) << "the toolkit's own tooltip again";
    QToolTip::hideText();
}

}  // namespace
