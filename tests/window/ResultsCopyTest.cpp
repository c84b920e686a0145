// The results table on the clipboard: tab-separated rows that read back to the
// results' doubles, with the decimal separator of the user's locale.
#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QRadioButton>
#include <QTest>

#include "app/window/DrawGrid.h"
#include "app/window/ResultsCopy.h"
#include "core/Matrix.h"
#include "tests/support/ExactNumber.h"
#include "tests/window/WindowFixture.h"

namespace {

// The window tests put the table on the system clipboard, by Ctrl+C, by the grid's context action
// or by a direct call, then split the text back into cells. ExpectTableOnClipboard takes its
// numbers from the selected filter's result vectors and not from the shortened text the grid
// paints, so a copy of the painted text would fail. Where numbers are expected, the run must come
// before the copy. The last test needs no window and checks the number format alone.
class ResultsCopyTest : public WindowTest {
protected:
    // The default locale belongs to the whole process: without this reset, the Russian one set in
    // a test would carry over into later tests.
    void TearDown() override {
        QLocale::setDefault(QLocale::c());
        WindowTest::TearDown();
    }

    // The clipboard's cells, row by row.
    static std::vector<QStringList> ClipboardRows() {
        std::vector<QStringList> rows;
        QString text = QApplication::clipboard()->text();
        EXPECT_TRUE(text.endsWith('\n'));
        // Without the last line break removed, split would add an empty row at the end: "a\nb\n"
        // must give two rows, not three.
        text.chop(1);
        // Split keeps empty parts, so a step without numbers, "7" and five tabs, still gives six
        // cells.
        for (const QString& line : text.split('\n')) rows.push_back(line.split('\t'));
        return rows;
    }

    static double Parsed(QString cell, QChar decimalPoint) {
        cell.replace(decimalPoint, '.');
        return ReadExactNumber(cell.toStdString());
    }

    // Every row of the table for the chosen filter, exactly.
    void ExpectTableOnClipboard(QChar decimalPoint) {
        const std::vector<QStringList> rows = ClipboardRows();
        // An ASSERT here leaves only this helper; the calling test goes on. The row count includes
        // the heading.
        ASSERT_EQ(static_cast<int>(rows.size()), driver->ResultsRowCount());
        // The heading names the filter the numbers are of.
        const QString name = window->Trajectories.FTrackButtons[window->SelectedFilter()]->text();
        EXPECT_EQ(rows[0], QStringList({"k", "M[x]", "D[x]", "M[e] " + name, "D[e] " + name, "I[e] " + name}));
        const auto& filter = driver->Results().Filter(window->SelectedFilter());
        // Row 0 is the heading, so step k stands in row k + 1.
        for (int k = 0; k + 1 < static_cast<int>(rows.size()); ++k) {
            const QStringList& cells = rows[k + 1];
            ASSERT_EQ(cells.size(), 6);
            EXPECT_EQ(cells[0], QString::number(k));
            const double m = filter.MeanError->GetElement(k), d = filter.ErrorVariance->GetElement(k);
            // The last value is the mean square error: a mean of 0.5 and a variance of 0.25 give
            // 0.5. The comparison is exact, so a single lost digit fails.
            const double expected[] = {driver->Results().FStateMean->GetElement(k),
                                       driver->Results().FStateVariance->GetElement(k), m, d, m * m + d};
            for (int col = 1; col < 6; ++col) {
                // Catches a cell in the other locale's form, and digit grouping as well: "1.234,5"
                // fails when the separator is a comma.
                EXPECT_FALSE(cells[col].contains(decimalPoint == '.' ? ',' : '.')) << cells[col].toStdString();
                EXPECT_EQ(Parsed(cells[col], decimalPoint), expected[col - 1]) << "k " << k << " col " << col;
            }
        }
    }
};

TEST_F(ResultsCopyTest, CtrlCCopiesTheRowsOfTheChosenFilterInFull) {
    driver->Run();
    driver->ShowPage(wpModeling);
    window->Modeling.dgResults->setFocus();
    // An empty clipboard first, so that text left by an earlier copy cannot pass for this one.
    QApplication::clipboard()->clear();
    QTest::keyClick(window->Modeling.dgResults, Qt::Key_C, Qt::ControlModifier);
    ExpectTableOnClipboard('.');
    // The table shows another filter: so does the copy.
    window->Modeling.FResultButtons[2]->click();
    QTest::keyClick(window->Modeling.dgResults, Qt::Key_C, Qt::ControlModifier);
    ExpectTableOnClipboard('.');
}

TEST_F(ResultsCopyTest, ContextMenuCopiesWithTheLocalesSeparator) {
    // A Russian desktop: a spreadsheet there reads "0,5" as a number.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    driver->Run();
    QApplication::clipboard()->clear();
    const QList<QAction*> actions = window->Modeling.dgResults->actions();
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0]->text(), QString::fromUtf8("Копировать таблицу"));
    actions[0]->trigger();
    ExpectTableOnClipboard(',');
}

TEST_F(ResultsCopyTest, WithoutResultsOnlyTheHeadingsAndStepsAreCopied) {
    window->CopyResultsTable();
    const std::vector<QStringList> rows = ClipboardRows();
    // With the heading counted, the last row's step is count - 2: nine rows end with step 7.
    const int count = driver->ResultsRowCount();
    ASSERT_EQ(static_cast<int>(rows.size()), count);
    EXPECT_EQ(rows[0][5], QString::fromUtf8("I[e] АОФ"));
    EXPECT_EQ(rows[count - 1], QStringList({QString::number(count - 2), "", "", "", "", ""}));
}

// With a validation sample the heading also names the sample the switch shows.
TEST_F(ResultsCopyTest, HeadingNamesTheSampleWhenTheRunHadTwo) {
    driver->SetValidation(true);
    driver->Run();
    ASSERT_NE(driver->Results().Validation, nullptr);
    driver->ChooseFilter(3);
    // M[x] and D[x] belong to the sample and not to a filter, so their headings gain only the
    // sample's word.
    for (const auto& [button, sample] :
         {std::pair{window->Modeling.rbTraining, "обучение"}, std::pair{window->Modeling.rbValidation, "проверка"}}) {
        button->click();
        window->CopyResultsTable();
        const QString word = QString::fromUtf8(sample);
        EXPECT_EQ(ClipboardRows()[0],
                  QStringList({"k", "M[x] " + word, "D[x] " + word, QString::fromUtf8("M[e] ФОС ") + word,
                               QString::fromUtf8("D[e] ФОС ") + word, QString::fromUtf8("I[e] ФОС ") + word}));
    }
}

TEST(ClipboardNumberTest, KeepsEveryDigitAndTheExponent) {
    struct TCase {
        double Value;
        QChar Point;
        const char* Text;
    };
    // Seventeen significant digits are enough to restore any double, hence the 1 at the end of
    // 0.1. Values that need fewer digits get no padding zeros, and a whole number has no
    // separator.
    const TCase cases[] = {
        {0.1, ',', "0,10000000000000001"},
        {-1.5, '.', "-1.5"},
        {1e-5, ',', "1,0000000000000001e-05"},
        {12345678, ',', "12345678"},
    };
    for (const TCase& c : cases) EXPECT_EQ(ClipboardNumber(c.Value, c.Point), QString(c.Text)) << c.Text;
}

}  // namespace
