// "Файл" → "Обработать измерения…" and "Экспорт оценок…": the messages before
// a run, refusals in the warning box with the results kept, a measured series
// on "Траектории" with its innovation check, the file tirlan-batch writes for
// the same study and series, and a new run that clears the series.
#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QProcess>
#include <QRadioButton>
#include <QSlider>
#include <QStatusBar>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <fstream>

#include "app/study/MeasuredResults.h"
#include "app/study/StudyFile.h"
#include "platform/Cp1251.h"
#include "tests/support/FileText.h"
#include "tests/window/FileDialogDriver.h"
#include "tests/window/MessageCatcher.h"
#include "tests/window/WindowFixture.h"
#include "tests/window/WorkingFolder.h"
#include "plot/VelaGraphic.h"

namespace {

class MeasuredViewTest : public WindowTest {
protected:
    QString Series(const char* name, const std::string& content) {
        const QString file = folder.File(QString::fromUtf8(name));
        std::ofstream(file.toStdString(), std::ios::binary) << content;
        return file;
    }
    // Applies through the menu and its dialog.
    void Apply(const QString& file) {
        TFileDialogDriver dialogs(file);
        window->Menu.miApplyMeasured->trigger();
        ASSERT_EQ(dialogs.Dialogs().size(), 1u);
        EXPECT_EQ(dialogs.Dialogs()[0].Title, QString::fromUtf8("Обработать измерения"));
        EXPECT_EQ(dialogs.Dialogs()[0].FileMode, QFileDialog::ExistingFile);
    }
    // The status bar's label with the innovation check, while it shows.
    QString InnovationStatus() const {
        for (QLabel* label : window->sbMain->findChildren<QLabel*>())
            if (label->text().contains(QString::fromUtf8("согласие"))) return label->isVisible() ? label->text() : "";
        return {};
    }

    TWorkingFolder folder;
};

TEST_F(MeasuredViewTest, BeforeARunBothCommandsSayTheDataAreNotModelled) {
    EXPECT_EQ(window->Menu.miApplyMeasured->text(), QString::fromUtf8("Обработать &измерения…"));
    EXPECT_EQ(window->Menu.miExportEstimates->text(), QString::fromUtf8("Экспорт &оценок…"));
    for (QAction* command : {window->Menu.miApplyMeasured, window->Menu.miExportEstimates}) {
        TMessageCatcher messages;
        TFileDialogDriver dialogs("s.csv");
        command->trigger();
        ASSERT_EQ(messages.Messages().size(), 1u);
        EXPECT_EQ(messages.Messages()[0].Text, QString::fromUtf8("Данные не смоделированы"));
        EXPECT_TRUE(dialogs.Dialogs().empty());
    }
    driver->Run();
    TMessageCatcher messages;
    window->Menu.miExportEstimates->trigger();
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].Text, QString::fromUtf8("Измерения не обработаны"));
}

TEST_F(MeasuredViewTest, BadFilesAreRefusedInTheWarningBoxAndTheResultsStay) {
    driver->Run();
    Apply(Series("good.csv", "a,b\n0.5,1\n1,0\n"));
    ASSERT_TRUE(driver->Results().Measured);
    const TMatrix* shownBefore = window->Trajectories.grObject->DataMatrix();
    const struct {
        const char* Content;
        const char* Says;
    } cases[] = {
        {"1,2\n3,x\n", "строка 2, столбец 2: «x» — не число."},
        {"", "строка 1, столбец 1: файл пуст."},
        {"a,1\n",
         "строка 1, столбец 1: в первой строке и имена, и числа: строка имён рядов не должна содержать чисел."},
    };
    for (const auto& c : cases) {
        const QString file = Series("ряды.csv", c.Content);
        TMessageCatcher messages;
        Apply(file);
        ASSERT_EQ(messages.Messages().size(), 1u) << c.Says;
        EXPECT_EQ(messages.Messages()[0].Icon, QMessageBox::Warning);
        EXPECT_EQ(
            messages.Messages()[0].Text.toStdString(),
            (QString::fromUtf8("Ошибка в файле измерений «") + file + "», " + QString::fromUtf8(c.Says)).toStdString());
        EXPECT_TRUE(driver->Results().Complete());
        ASSERT_TRUE(driver->Results().Measured);
        EXPECT_EQ(driver->Results().Measured->Names[0], "a");
        EXPECT_EQ(window->Trajectories.grObject->DataMatrix(), shownBefore);
    }
}

TEST_F(MeasuredViewTest, ASeriesOnTheTrajectoryPageAndItsEstimatesAsTirlanBatchWritesThem) {
    driver->SetSteps("6");
    driver->SetOptimal(true);
    driver->Run();
    driver->ChooseTrackFilter(kOptimalChoice);
    const QString series = Series("ряды.csv", "first;second\n0,5;1\n1,25;-0,5\n2;0\n0,1;0,2\n");
    Apply(series);
    // The bound runs on the series too: its estimate and band stay shown.
    EXPECT_TRUE(window->Trajectories.FTrackButtons[kOptimalChoice]->isEnabled());
    EXPECT_TRUE(window->Trajectories.FTrackButtons[kOptimalChoice]->isChecked());
    EXPECT_EQ(driver->ShownPage(), wpTrajectories);
    const TMeasuredResults& measured = *driver->Results().Measured;
    EXPECT_EQ(window->Trajectories.trTrackNumber->maximum(), 1);
    ASSERT_TRUE(measured.Optimal && measured.Optimal->Available()) << Cp1251ToUtf8(measured.Optimal->Unavailable);
    for (int k = 0; k < 4; ++k) {
        const double estimate = measured.Optimal->Result.Estimates->GetElement(k, 0);
        EXPECT_EQ(window->Trajectories.grObject->DataMatrix()->GetElement(1, k), estimate);
        EXPECT_EQ(window->Trajectories.grObject->DataMatrix()->GetElement(2, k),
                  estimate + measured.OptimalBandHalfWidth(k));
    }
    driver->ChooseTrackFilter(1);
    driver->ShowRealization(1);
    const TMatrix& shown = *window->Trajectories.grObject->DataMatrix();
    ASSERT_EQ(shown.Rows(), 4);
    ASSERT_EQ(shown.Cols(), 4);
    for (int k = 0; k < 4; ++k) {
        const double estimate = measured.Estimates[1]->GetElement(k, 1);
        EXPECT_EQ(shown.GetElement(1, k), estimate);
        EXPECT_EQ(shown.GetElement(2, k), estimate + measured.BandHalfWidth(1, k));
        EXPECT_EQ(window->Trajectories.grMeasure->DataMatrix()->GetElement(1, k),
                  measured.Measurements->GetElement(k, 1));
    }
    EXPECT_TRUE(InnovationStatus().startsWith(QString::fromUtf8("Ряд «second»: согласие с моделью p = ")))
        << InnovationStatus().toStdString();
    EXPECT_FALSE(window->Trajectories.lbGObject->isVisible());
    // Beside the test program: the working folder goes with the test.
    EXPECT_TRUE(window->grab().save(QCoreApplication::applicationDirPath() + "/measured-series.png"));

    {
        TFileDialogDriver dialogs("estimates");
        window->Menu.miExportEstimates->trigger();
        ASSERT_EQ(dialogs.Dialogs().size(), 1u);
        EXPECT_EQ(dialogs.Dialogs()[0].Title, QString::fromUtf8("Экспорт оценок"));
        EXPECT_EQ(dialogs.Dialogs()[0].DefaultSuffix, "csv");
    }
    SaveStudy(folder.File("study.sfd").toStdString(), window->StudyInput(), *window->FConstants);
    QProcess batch;
    batch.start(TIRLAN_BATCH, {folder.File("study.sfd"), "--apply", series, "--estimates", "-"});
    ASSERT_TRUE(batch.waitForFinished(60000));
    ASSERT_EQ(batch.exitCode(), 0) << batch.readAllStandardError().toStdString();
    EXPECT_EQ(ReadAll(folder.File("estimates.csv").toStdString()), batch.readAllStandardOutput().toStdString());

    // A new run discards the series and shows realizations again.
    driver->Run();
    EXPECT_FALSE(driver->Results().Measured);
    EXPECT_EQ(window->Trajectories.trTrackNumber->maximum(), driver->Results().FStates->Cols() - 1);
    EXPECT_EQ(window->Trajectories.grObject->DataMatrix()->Rows(), 5);
    EXPECT_TRUE(InnovationStatus().isEmpty());
    EXPECT_TRUE(window->Trajectories.FTrackButtons[kOptimalChoice]->isEnabled());
}

// A bound not available on the run is not on the series either: its button is off while they show.
TEST_F(MeasuredViewTest, ABoundNotAvailableOnTheRunIsOffOnTheSeries) {
    driver->SetSteps("6");
    driver->SetFormula(fiObject, "0.9 * X + 0.5 * V * V");
    driver->SetOptimal(true);
    TMessageCatcher messages;  // what the run says of the bound
    driver->Run();
    ASSERT_TRUE(driver->Results().Complete());
    ASSERT_FALSE(driver->Results().Optimal->Available());
    Apply(Series("ряды.csv", "0.5\n1.25\n"));
    const TMeasuredResults& measured = *driver->Results().Measured;
    ASSERT_TRUE(measured.Optimal);
    EXPECT_EQ(measured.Optimal->Unavailable, driver->Results().Optimal->Unavailable);
    EXPECT_FALSE(window->Trajectories.FTrackButtons[kOptimalChoice]->isEnabled());
    EXPECT_TRUE(window->Trajectories.FTrackButtons[0]->isChecked());
}

// The pass runs as a run does, on worker threads: Esc stops it, the warning
// says so, and the run's results stay with their realizations on the page.
TEST_F(MeasuredViewTest, EscStopsThePassAndTheRunsResultsStay) {
    driver->SetSteps("20");
    driver->SetRealizations("10");
    driver->Run();
    std::string row;
    for (int j = 0; j < 100000; ++j) row += j ? ",0.5" : "0.5";
    std::string content;
    for (int k = 0; k < 20; ++k) content += row + "\n";
    const QString series = Series("many.csv", content);
    // The timer fires in the first event loop, the one that waits for the pass.
    QTimer::singleShot(0, window.get(), [this] { QTest::keyClick(window->Modeling.edIteration, Qt::Key_Escape); });
    TMessageCatcher messages;
    EXPECT_FALSE(window->ApplyMeasured(series.toStdString()));
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].Text, QString::fromUtf8("Моделирование остановлено пользователем."));
    EXPECT_TRUE(driver->Results().Complete());
    EXPECT_FALSE(driver->Results().Measured);
    EXPECT_EQ(window->Trajectories.trTrackNumber->maximum(), 9);
    EXPECT_EQ(window->Trajectories.grObject->DataMatrix()->Rows(), 5);
    EXPECT_FALSE(window->RunInProgress());
}

// With the reference filters, the trajectory page offers theirs on the series
// too: the particle filter's estimate of the second series and its band.
TEST_F(MeasuredViewTest, AReferenceFiltersEstimateOfASeries) {
    driver->SetSteps("4");
    driver->SetReferences(true);
    driver->Run();
    Apply(Series("ряды.csv", "first;second\n0,5;1\n1,25;-0,5\n2;0\n0,1;0,2\n"));
    const TMeasuredResults& measured = *driver->Results().Measured;
    ASSERT_TRUE(measured.References);
    const TReferenceResult& particles = measured.References->Filters[3];
    ASSERT_TRUE(particles.Available());
    ASSERT_TRUE(window->Trajectories.FReferenceTrackButtons[3]->isEnabled());
    driver->ChooseTrackFilter(kReferenceChoice + 3);
    driver->ShowRealization(1);
    const TMatrix& track = *window->Trajectories.grObject->DataMatrix();
    for (int k = 0; k < 4; ++k) {
        const double estimate = particles.Result.Estimates->GetElement(k, 1);
        EXPECT_EQ(track.GetElement(1, k), estimate);
        EXPECT_EQ(track.GetElement(2, k), estimate + measured.ReferenceBandHalfWidth(3, k));
    }
    EXPECT_TRUE(window->grab().save(QCoreApplication::applicationDirPath() + "/measured-series-particles.png"));
}

}  // namespace
