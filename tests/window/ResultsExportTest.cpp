// "Файл" → "Экспорт результатов…": the message without results (the report's
// too), the dialog, the same file tirlan-batch --csv writes for the study, and
// a file that cannot be written.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QStatusBar>
#include <QProcess>
#include <QPushButton>

#include <functional>

#include "app/study/CsvText.h"
#include "app/study/StudyFile.h"
#include "app/window/Application.h"
#include "tests/support/ExactNumber.h"
#include "tests/support/FileText.h"
#include "tests/window/FileDialogDriver.h"
#include "tests/window/MessageCatcher.h"
#include "tests/window/WindowFixture.h"
#include "tests/window/WorkingFolder.h"

namespace {

// Triggers the export with a file name prepared for the dialog, then checks the result in two
// ways: cells are read back and compared with the doubles in memory, and the whole text is
// compared with the batch program's output for the same study. The first finds wrong values or
// columns, the second a difference in format. The dialog driver and the message catcher have to
// exist before the command runs, since the command opens its dialogs while it executes. Two tests
// cover the ways to end without a file: no results, and a path that cannot be written.
class ResultsExportTest : public WindowTest {
protected:
    void Export() {
        DeliverShowingFailures([this] {
            window->Menu.miExport->trigger();
            return true;
        });
    }

    // What tirlan-batch writes to standard output with --csv for the study the window holds.
    std::string BatchCsvOfTheWindowsStudy(const QStringList& options) {
        // The study is taken from the window as it stands, so the batch program models whatever
        // the test has set. The "-" after --csv sends the table to standard output.
        SaveStudy(folder.File("study.sfd").toStdString(), window->StudyInput(), *window->FConstants);
        QProcess batch;
        batch.start(TIRLAN_BATCH, QStringList{folder.File("study.sfd"), "--csv", "-"} + options);
        // A timeout is recorded but does not stop the helper; the caller's comparison then fails
        // too, on incomplete text.
        EXPECT_TRUE(batch.waitForFinished(60000));
        EXPECT_EQ(batch.exitCode(), 0) << batch.readAllStandardError().toStdString();
        return batch.readAllStandardOutput().toStdString();
    }

    TWorkingFolder folder;
};

// Both commands that write the last run's results: the report's button and the export.
TEST_F(ResultsExportTest, WithoutResultsEachCommandSaysSoAndShowsTheModellingPage) {
    const std::function<void()> commands[] = {[this] { window->Report.btReport->click(); }, [this] { Export(); }};
    for (const auto& command : commands) {
        // Each turn starts from another page. Otherwise the second command would find the
        // modelling page already shown by the first, and the check below would prove nothing.
        driver->ShowPage(wpSystem);
        TMessageCatcher messages;
        TFileDialogDriver dialogs("results");
        command();
        ASSERT_EQ(messages.Messages().size(), 1u);
        EXPECT_EQ(messages.Messages()[0].Text, QString::fromUtf8("Данные не смоделированы"));
        EXPECT_EQ(messages.Messages()[0].Icon, QMessageBox::Information);
        EXPECT_EQ(driver->ShownPage(), wpModeling);
        // The results are checked before a file name is asked for, so no dialog appears and no
        // file is made.
        EXPECT_TRUE(dialogs.Dialogs().empty());
        EXPECT_TRUE(QDir(folder.Path()).entryList(QDir::Files).isEmpty());
    }
}

TEST_F(ResultsExportTest, WritesTheFileTirlanBatchWritesForTheSameStudy) {
    EXPECT_EQ(window->Menu.miExport->text(), QString::fromUtf8("&Экспорт результатов…"));
    driver->Run();
    {
        TFileDialogDriver dialogs("results");
        Export();
        ASSERT_EQ(dialogs.Dialogs().size(), 1u);
        const TShownFileDialog& shown = dialogs.Dialogs()[0];
        EXPECT_EQ(shown.Title, QString::fromUtf8("Экспорт результатов"));
        EXPECT_EQ(shown.Filters, QStringList{QString::fromUtf8("Таблица CSV (*.csv)")});
        // This suffix is what turns the typed "results" into the results.csv read below.
        EXPECT_EQ(shown.DefaultSuffix, "csv");
        EXPECT_EQ(shown.AcceptMode, QFileDialog::AcceptSave);
    }
    const std::string exported = ReadAll(folder.File("results.csv").toStdString());
    // The status line says where the file went.
    EXPECT_EQ(window->sbMain->currentMessage(),
              QString::fromUtf8("Результаты сохранены в файл «%1»").arg(folder.File("results.csv")));

    // The window's own doubles, read back.
    const std::vector<TCsvRecord> records = ReadCsvRecords(exported);
    const TModellingResults& results = driver->Results();
    // One record for the headings and one for each step.
    ASSERT_EQ(records.size(), 1u + results.FStateMean->Rows());
    for (int k = 0; k < results.FStateMean->Rows(); ++k) {
        const std::vector<std::string>& row = records[1 + k].Fields;
        // Step, M[x] and D[x] come first, then three columns for each filter: 18 in all for five
        // filters.
        ASSERT_EQ(row.size(), 3u + 3u * kFilterCount);
        EXPECT_EQ(ReadExactNumber(row[1]), results.FStateMean->GetElement(k));
        EXPECT_EQ(ReadExactNumber(row[2]), results.FStateVariance->GetElement(k));
        for (int f = 0; f < kFilterCount; ++f) {
            // Filter 2, for example, has its mean error in column 9 and its variance in column 10.
            // Column 11, the mean square, is covered by the comparison of the whole text.
            EXPECT_EQ(ReadExactNumber(row[3 + 3 * f]), results.Filter(f).MeanError->GetElement(k));
            EXPECT_EQ(ReadExactNumber(row[4 + 3 * f]), results.Filter(f).ErrorVariance->GetElement(k));
        }
    }

    // Equal text also requires that modelling the same study again gives the same doubles, so a
    // run must be repeatable across the two programs.
    EXPECT_EQ(BatchCsvOfTheWindowsStudy({}), exported);
}

TEST_F(ResultsExportTest, TheBoundsColumnsFollowWhenTheRunHadIt) {
    driver->SetOptimal(true);
    driver->Run();
    // The bound may be absent or present without being available; its numbers can be read only
    // when both conditions hold.
    ASSERT_TRUE(driver->Results().Optimal && driver->Results().Optimal->Available());
    {
        TFileDialogDriver dialogs("bound");
        Export();
    }
    const std::string exported = ReadAll(folder.File("bound.csv").toStdString());
    const std::vector<TCsvRecord> records = ReadCsvRecords(exported);
    const std::vector<std::string>& headings = records.front().Fields;
    ASSERT_EQ(headings.size(), 3u + 3u * (kFilterCount + 1));
    // Counted from the end, the bound's three columns are found whatever the number of filters
    // before them.
    EXPECT_EQ(std::vector<std::string>(headings.end() - 3, headings.end()),
              (std::vector<std::string>{"M[e] OPT", "D[e] OPT", "I[e] OPT"}));
    const FilterResult& bound = driver->Results().Optimal->Result;
    for (int k = 0; k < bound.MeanError->Rows(); ++k) {
        const std::vector<std::string>& row = records[1 + k].Fields;
        const double m = bound.MeanError->GetElement(k), d = bound.ErrorVariance->GetElement(k);
        EXPECT_EQ(ReadExactNumber(row[row.size() - 3]), m);
        EXPECT_EQ(ReadExactNumber(row[row.size() - 2]), d);
        EXPECT_EQ(ReadExactNumber(row[row.size() - 1]), m * m + d);
    }
    // The batch program needs the option to add the same three columns.
    EXPECT_EQ(BatchCsvOfTheWindowsStudy({"--optimal"}), exported);
}

TEST_F(ResultsExportTest, FileThatCannotBeWrittenGivesTheStandardErrorMessage) {
    // Not even root may make files in /proc.
    driver->Run();
    TMessageCatcher messages;
    // An absolute path takes the export out of the working folder.
    TFileDialogDriver dialogs("/proc/tirlan-results.csv");
    Export();
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].Icon, QMessageBox::Critical);
    EXPECT_TRUE(messages.Messages()[0].Text.contains("tirlan-results.csv"))
        << messages.Messages()[0].Text.toStdString();
    EXPECT_FALSE(QFile::exists("/proc/tirlan-results.csv"));
    // A failed export leaves the run's results in the window, so they can still be exported
    // elsewhere.
    EXPECT_TRUE(driver->Results().Complete());
}

}  // namespace
