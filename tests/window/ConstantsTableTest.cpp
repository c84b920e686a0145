// The constants table follows the typing in its editor keystroke by keystroke.
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QPainter>
#include <QLineEdit>
#include <QTest>

#include <string>
#include <vector>

#include "app/window/CellText.h"
#include "app/window/DrawGrid.h"
#include "core/Matrix.h"
#include "core/NumberText.h"
#include "platform/Cp1251.h"
#include "tests/window/WindowFixture.h"

namespace {

// Values are compared exactly, without a tolerance, by the defaulted operator.
struct TConstantRow {
    std::string Name;
    double Value;
    bool operator==(const TConstantRow&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and prints failed lists as name=value instead
// of raw bytes.
void PrintTo(const TConstantRow& constant, std::ostream* out) { *out << constant.Name << "=" << constant.Value; }

class ConstantsTableTest : public WindowTest {
protected:
    // Types into the cell as a user does: the first key opens the editor, the rest go to it.
    void Type(int col, int row, const QString& keys) {
        // Focus and current cell are set before the first key, which goes to the grid. TypeKey
        // asks for the focus widget anew at each key, so the following ones reach the editor that
        // has opened meanwhile.
        TDrawGrid* grid = window->System.dgConst;
        grid->setFocus();
        grid->setCurrentIndex(grid->CellIndex(col, row));
        for (QChar key : keys) TypeKey(key);
    }
    // QTest knows keys of ASCII characters only; others arrive as their text.
    static void TypeKey(QChar key) {
        QWidget* target = QApplication::focusWidget();
        if (key.unicode() < 128) {
            QTest::keyClicks(target, QString(key));
            return;
        }
        QTest::sendKeyEvent(QTest::Press, target, Qt::Key_unknown, QString(key), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, target, Qt::Key_unknown, QString(key), Qt::NoModifier);
    }
    void Press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
    // Ends the editing as Enter does.
    void Finish() { Press(Qt::Key_Return); }

    // Reads the constants from the window's own list rather than from the cells, so a test sees
    // what the typing stored. The cast is unchecked and relies on the list holding scalars.
    std::vector<TConstantRow> List() const {
        std::vector<TConstantRow> list;
        for (int i = 0; i < driver->ConstantCount(); ++i) {
            const auto* scalar = static_cast<const TScalar*>(window->FConstants->Items(i));
            list.push_back({Cp1251ToUtf8(scalar->Name()), scalar->Value});
        }
        return list;
    }
};

}  // namespace

TEST_F(ConstantsTableTest, AnEmptyStudyShowsTheHeaderAndSixFreeRows) {
    EXPECT_EQ(driver->ConstantsRowCount(), 7);
    EXPECT_EQ(driver->ConstantsText(0, 0), QString::fromUtf8("Имя"));
    EXPECT_EQ(driver->ConstantsText(1, 0), QString::fromUtf8("Значение"));
    for (int row = 1; row < 7; ++row) EXPECT_TRUE(driver->ConstantsText(0, row).isEmpty());
}

TEST_F(ConstantsTableTest, TypingANameCreatesAndRenamesTheConstant) {
    // The constant exists after the first key, before Enter; the second key renames it instead of
    // adding another.
    Type(0, 1, "a");
    EXPECT_EQ(List(), (std::vector<TConstantRow>{{"a", 0}}));
    Press(Qt::Key_B);
    EXPECT_EQ(List(), (std::vector<TConstantRow>{{"ab", 0}}));
    EXPECT_EQ(driver->ConstantsText(1, 1), QString("0.000000000000000"));
    Finish();
    EXPECT_EQ(List(), (std::vector<TConstantRow>{{"ab", 0}}));
}

TEST_F(ConstantsTableTest, ValuesFollowTheTypingWhileTheyAreReals) {
    Type(0, 1, "c");
    Finish();
    // Each case starts from an empty editor on the constant's value cell.
    const std::vector<std::pair<QString, std::vector<double>>> cases = {
        {"-2.5", {0, -2, -2, -2.5}},
        {"1,5", {1, 1, 1}},
        {"1e3", {1, 1, 1000}},
        {" .", {1000, 0}},
    };
    // The value carries over from case to case, as a text that is no real leaves the last one
    // standing. For "-2.5", "-" keeps the initial 0, "-2" and "-2." give -2, and the last key
    // gives -2.5. For "1e3", "1e" keeps 1 until the 3 makes it 1000. The blank of " ." then keeps
    // that 1000, and the point reads as 0.
    for (const auto& [keys, values] : cases) {
        window->System.dgConst->setFocus();
        window->System.dgConst->setCurrentIndex(window->System.dgConst->CellIndex(1, 1));
        for (int i = 0; i < keys.size(); ++i) {
            QTest::keyClicks(QApplication::focusWidget(), QString(keys[i]));
            EXPECT_EQ(List()[0].Value, values[i]) << keys.toStdString() << " after " << i + 1 << " keys";
        }
        Finish();
    }
    EXPECT_EQ(List(), (std::vector<TConstantRow>{{"c", 0}}));
}

TEST_F(ConstantsTableTest, NamesThatAreNotIdentifiersCreateNothing) {
    // All four texts go to row 1, which stays free until the last of them.
    for (const char* keys : {"1a", " a", "Шаг", "a b"}) {
        Type(0, 1, QString::fromUtf8(keys));
        Finish();
    }
    // " a" and "a b" pass through no identifier but "a" of "a b": the first key.
    EXPECT_EQ(List(), (std::vector<TConstantRow>{{"a", 0}}));
}

TEST_F(ConstantsTableTest, ErasingANameDeletesTheConstantAndTheRestMoveUp) {
    Type(0, 1, "p");
    Finish();
    Type(0, 2, "q");
    Finish();
    Type(0, 3, "r");
    Finish();
    // Typing over a filled cell replaces its text, so the name passes through "q" to "qq". The
    // first Backspace gives "q" again and the second empties the cell, which deletes the constant
    // without waiting for Enter.
    Type(0, 2, "qq");
    Press(Qt::Key_Backspace);
    EXPECT_EQ(List()[1].Name, "q");
    Press(Qt::Key_Backspace);
    EXPECT_EQ(List(), (std::vector<TConstantRow>{{"p", 0}, {"r", 0}}));
    EXPECT_EQ(driver->ConstantsText(0, 2), QString("r"));
    // Two constants still leave the table at its smallest size, the header and six rows.
    EXPECT_EQ(driver->ConstantsRowCount(), 7);
}

// With no constants, row 1 is the free row that takes a new name. A value typed there has no
// constant to go to, and a name in row 3 lies below that row, so both are dropped.
TEST_F(ConstantsTableTest, ValuesOfFreeRowsAndRowsBelowChangeNothing) {
    Type(1, 1, "5");
    Finish();
    Type(0, 3, "z");
    Finish();
    EXPECT_TRUE(List().empty());
}

TEST_F(ConstantsTableTest, ANameInTheLastRowAddsARow) {
    // The names run from "b" in row 1 to "g" in row 6. The sixth uses up the last of the seven
    // rows, so an eighth appears to keep one free.
    for (int row = 1; row <= 6; ++row) {
        Type(0, row, QString(QChar('a' + row)));
        Finish();
    }
    EXPECT_EQ(driver->ConstantCount(), 6);
    EXPECT_EQ(driver->ConstantsRowCount(), 8);
}

TEST_F(ConstantsTableTest, PastedTextIsOneChange) {
    Type(0, 1, "k");
    Finish();
    window->System.dgConst->setCurrentIndex(window->System.dgConst->CellIndex(1, 1));
    // Opened without a key, so nothing is typed before the paste. With the old text selected, the
    // paste replaces it whole; the leading blank is accepted, and 0.125 is exact in binary, so
    // plain equality holds.
    window->System.dgConst->edit(window->System.dgConst->currentIndex());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    QGuiApplication::clipboard()->setText(" 0.125");
    editor->selectAll();
    editor->paste();
    EXPECT_EQ(List()[0].Value, 0.125);
}

TEST_F(ConstantsTableTest, HugeTextsAreCutOrIgnored) {
    driver->TypeConstantCell(0, 1, std::string(5000, 'a'));
    ASSERT_EQ(driver->ConstantCount(), 1);
    EXPECT_EQ(List()[0].Name, std::string(255, 'a'));
    EXPECT_EQ(driver->ConstantsText(0, 1).size(), 255);
    // Beyond the double range: not a value, and no failure either.
    driver->TypeConstantCell(1, 1, "1e999");
    EXPECT_EQ(List()[0].Value, 0);
    // Number texts are read as their first 255 characters.
    driver->TypeConstantCell(1, 1, std::string(3000, '7'));
    // 255 sevens make about 7.8e254, still within the double range, while all 3000 digits would be
    // far beyond it.
    EXPECT_EQ(List()[0].Value, TextToReal(std::string(255, '7')));
}

TEST_F(ConstantsTableTest, CellsShowTheFirstFifteenCharactersCentredInTheDefaultBox) {
    // What the table draws in a cell against the expected text drawn whole.
    const auto drawn = [this](int col, int row, const std::string* text) {
        // Both ways of drawing share the image size, background, font and cell, so the images can
        // differ only by the text and its placement. Without a text the window's own cell handler
        // draws; with one, col and row are not used.
        QImage image(200, 24, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(window->System.dgConst->font());
        const QRect cell(3, 4, 150, 19);  // wider and taller than the default box
        if (text)
            DrawCentredCellText(painter, *text, cell, 1000, 124, 16);
        else
            window->dgConstDrawCell(col, row, cell, painter);
        return image;
    };
    struct TCase {
        std::string Name;
        double Value;
        std::string ShownName, ShownValue;
    };
    // The shown texts are 15 characters long at most: "very_long_name_" is three groups of five,
    // and 12345.5 keeps five digits, the point and nine decimals.
    const TCase cases[] = {
        {"a", 0, "a", "0.0000000000000"},
        {"very_long_name_of_a_constant", 12345.5, "very_long_name_", "12345.500000000"},
        {"tiny", 1e-20, "tiny", RealToText(1e-20).substr(0, 15)},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const TCase& c = cases[i];
        // Row 0 is the header, so case i belongs to row i + 1 and to list item i. Filling the rows
        // in order makes each name land in the first free row.
        const int row = static_cast<int>(i) + 1;
        driver->TypeConstantCell(0, row, c.Name);
        ASSERT_EQ(driver->ConstantCount(), row);
        // Set directly, so the stored double does not depend on how the editor reads a typed text.
        static_cast<TScalar*>(window->FConstants->Items(row - 1))->SetValue(c.Value);
        EXPECT_EQ(drawn(0, row, nullptr), drawn(0, 0, &c.ShownName)) << c.Name;
        EXPECT_EQ(drawn(1, row, nullptr), drawn(0, 0, &c.ShownValue)) << c.Name;
    }
    // The exponent form loses its exponent.
    EXPECT_EQ(cases[2].ShownValue.find('E'), std::string::npos);
    // The drawing function takes Cp1251 bytes, so the expected headings are converted first; with
    // 3 and 8 characters neither is cut.
    const std::string name = Cp1251("Имя"), value = Cp1251("Значение");
    EXPECT_EQ(drawn(0, 0, nullptr), drawn(0, 0, &name));
    EXPECT_EQ(drawn(1, 0, nullptr), drawn(0, 0, &value));
}
