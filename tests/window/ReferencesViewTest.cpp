// The reference filters in the window: their switch on "Моделирование", their
// curves and the legend on the criteria plot, their choices in the results
// table (with the own variance column) and on the trajectory page.
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <set>

#include "app/study/FilterConsistency.h"
#include "app/study/ReferenceRun.h"
#include "app/study/ValidationResults.h"
#include "app/window/ColorShape.h"
#include "app/window/DrawGrid.h"
#include "app/window/ProgressWindow.h"
#include "app/window/WidgetText.h"
#include "core/NumberText.h"
#include "plot/VelaGraphic.h"
#include "tests/window/MessageCatcher.h"
#include "tests/window/WindowFixture.h"

namespace {

QString Number(double x) { return QString::fromStdString(RealToText(x)); }

const char* const kNames[] = {"АОФ", "МАОФ", "ДУОФ", "ФОС", "МФОС", "ОПТ", "РФК", "СТФК", "ФГЭ", "ФЧ"};

TEST_F(WindowTest, ReferencesAreOffAtStartAndTheirRunLooksAsBefore) {
    EXPECT_FALSE(window->Modeling.cbReferences->isChecked());
    EXPECT_EQ(window->Modeling.cbReferences->text(), QString::fromUtf8("Эталонные фильтры"));
    for (QRadioButton* button : window->Modeling.FReferenceButtons) EXPECT_TRUE(button->isHidden());
    for (QRadioButton* button : window->Trajectories.FReferenceTrackButtons) EXPECT_TRUE(button->isHidden());
    driver->Run();
    ASSERT_TRUE(driver->Results().Complete());
    EXPECT_EQ(driver->Results().References, nullptr);
    EXPECT_EQ(window->Modeling.grCriteria->DataMatrix()->Rows(), 1 + kFilterCount);
    EXPECT_TRUE(window->Modeling.grCriteria->CurveKeys().empty());
    EXPECT_EQ(window->Modeling.dgResults->ColCount(), 6);
    EXPECT_EQ(window->Modeling.dgResults->geometry(), QRect(10, 122, 260, 138));
    EXPECT_EQ(window->Trajectories.lbGPipe->pos(), QPoint(40, 174));
}

TEST_F(WindowTest, ReferencesAddTheirCurvesLegendChoicesAndOwnVariance) {
    driver->SetOptimal(true);
    driver->SetReferences(true);
    // Asked for, the choices show before the run, not yet on offer.
    EXPECT_FALSE(window->Modeling.FReferenceButtons[0]->isHidden());
    EXPECT_FALSE(window->Modeling.FReferenceButtons[0]->isEnabled());
    EXPECT_EQ(window->Modeling.dgResults->geometry(), QRect(10, 139, 260, 121));
    TMessageCatcher catcher;
    driver->Run();
    ASSERT_TRUE(driver->Results().Complete());
    EXPECT_TRUE(catcher.Messages().empty());
    const TModellingResults& results = driver->Results();
    ASSERT_TRUE(results.References && results.Consistency && results.Optimal->Available());

    // Ten curves, each in its own colour, named in the legend.
    const TMatrix& criteria = *window->Modeling.grCriteria->DataMatrix();
    ASSERT_EQ(criteria.Rows(), 11);
    const std::vector<TCurveKey>& keys = window->Modeling.grCriteria->CurveKeys();
    ASSERT_EQ(keys.size(), 10u);
    std::set<QRgb> colours;
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(keys[i].Name, QString::fromUtf8(kNames[i]));
        colours.insert(DefaultCurveColors()[keys[i].Slot].rgb());
    }
    EXPECT_EQ(colours.size(), 10u);
    for (int j = 0; j < kReferenceCount; ++j) {
        const FilterResult& reference = results.References->Filters[j].Result;
        for (int k = 0; k < 8; ++k) {
            const double m = reference.MeanError->GetElement(k), d = reference.ErrorVariance->GetElement(k);
            EXPECT_EQ(criteria.GetElement(7 + j, k), m * m + d);
        }
        EXPECT_EQ(window->Modeling.FReferenceShapes[j]->Color(), DefaultCurveColors()[keys[6 + j].Slot]);
    }

    // The table: each reference's errors and own variance, the heading whole.
    EXPECT_EQ(window->Modeling.dgResults->ColCount(), 7);
    EXPECT_EQ(driver->ResultsText(6, 0), QString::fromUtf8("P (собств.)"));
    for (int j = 0; j < kReferenceCount; ++j) {
        ASSERT_TRUE(window->Modeling.FReferenceButtons[j]->isEnabled());
        QTest::mouseClick(window->Modeling.FReferenceButtons[j], Qt::LeftButton, {}, QPoint(6, 8));
        ASSERT_EQ(window->SelectedFilter(), kReferenceChoice + j);
        const TReferenceResult& reference = results.References->Filters[j];
        for (int row = 1; row < 9; ++row) {
            EXPECT_EQ(driver->ResultsText(3, row), Number(reference.Result.MeanError->GetElement(row - 1)));
            EXPECT_EQ(driver->ResultsText(4, row), Number(reference.Result.ErrorVariance->GetElement(row - 1)));
            EXPECT_EQ(window->ResultsCellValue(6, row), reference.Consistency.OwnVariance[row - 1]);
        }
    }
    // The copied table names the column's filter too, and carries the value in full.
    const QStringList copied = window->ResultsTableText().split('\n');
    EXPECT_EQ(copied[0].split('\t').value(6), QString::fromUtf8("P (собств.) ФЧ"));
    EXPECT_EQ(copied[1].split('\t').value(6).toDouble(), results.References->Filters[3].Consistency.OwnVariance[0]);
    // The AOF's own variance; none for the DUOF, nor for FOS and MFOS on the training sample.
    driver->ChooseFilter(0);
    for (int row = 1; row < 9; ++row)
        EXPECT_EQ(window->ResultsCellValue(6, row), results.Consistency->Filters[0]->OwnVariance[row - 1]);
    for (int filter : {2, 3, 4}) {
        driver->ChooseFilter(filter);
        EXPECT_EQ(driver->ResultsText(6, 1), "") << filter;
    }
    // The bound's: the mean of its realizations' posterior variances, summed here on their own.
    driver->ChooseFilter(kOptimalChoice);
    const TMatrix& own = *results.Optimal->OwnVariances;
    for (int k = 0; k < 8; ++k) {
        double sum = 0;
        for (int i = 0; i < own.Cols(); ++i) sum += own.GetElement(k, i);
        EXPECT_NEAR(*window->ResultsCellValue(6, k + 1), sum / own.Cols(), 1e-12 * sum / own.Cols()) << k;
    }

    // The trajectory page: the particle filter's estimate of realization 5.
    driver->ShowPage(wpTrajectories);
    EXPECT_EQ(window->Trajectories.lbGPipe->pos(), QPoint(40, 246));
    driver->ChooseTrackFilter(kReferenceChoice + 3);
    driver->ShowRealization(5);
    const TMatrix& track = *window->Trajectories.grObject->DataMatrix();
    const FilterResult& particles = results.References->Filters[3].Result;
    for (int k = 0; k < 8; ++k) EXPECT_EQ(track.GetElement(2, k), particles.Estimates->GetElement(k, 5));

    // Results gone: the choices fall back to the first filter, still shown while asked for.
    driver->PressClear();
    EXPECT_TRUE(window->Trajectories.FTrackButtons[0]->isChecked());
    EXPECT_FALSE(window->Trajectories.FReferenceTrackButtons[3]->isEnabled());
    EXPECT_TRUE(window->Modeling.grCriteria->CurveKeys().empty());
    EXPECT_EQ(window->Modeling.dgResults->ColCount(), 6);
    driver->SetReferences(false);
    EXPECT_TRUE(window->Modeling.FReferenceButtons[0]->isHidden());
    EXPECT_EQ(window->Modeling.dgResults->geometry(), QRect(10, 122, 260, 138));
}

// On the validation sample the FOS and MFOS have an own variance too (their
// training line's residual variance), and the references run there as well.
TEST_F(WindowTest, ValidationSampleShowsItsOwnReferencesAndOwnVariances) {
    driver->SetReferences(true);
    driver->SetValidation(true);
    driver->Run();
    ASSERT_TRUE(driver->Results().Complete());
    const TValidationResults& validation = *driver->Results().Validation;
    ASSERT_TRUE(validation.References && validation.Consistency);
    window->Modeling.rbValidation->setChecked(true);
    EXPECT_EQ(window->Modeling.grCriteria->DataMatrix(), validation.CriteriaData.get());
    EXPECT_EQ(validation.CriteriaData->Rows(), 1 + kFilterCount + kReferenceCount);
    EXPECT_EQ(window->Modeling.grCriteria->CurveKeys().size(), static_cast<size_t>(kFilterCount + kReferenceCount));
    for (int filter : {3, 4}) {
        driver->ChooseFilter(filter);
        ASSERT_TRUE(validation.Consistency->Filters[filter]);
        for (int row = 1; row < 9; ++row)
            EXPECT_EQ(window->ResultsCellValue(6, row), validation.Consistency->Filters[filter]->OwnVariance[row - 1]);
    }
    driver->ChooseFilter(kReferenceChoice + 3);
    const TReferenceResult& particles = validation.References->Filters[3];
    for (int row = 1; row < 9; ++row) {
        EXPECT_EQ(driver->ResultsText(3, row), Number(particles.Result.MeanError->GetElement(row - 1)));
        EXPECT_EQ(window->ResultsCellValue(6, row), particles.Consistency.OwnVariance[row - 1]);
    }
    // Back on the training sample: the training run's.
    window->Modeling.rbTraining->setChecked(true);
    EXPECT_EQ(window->Modeling.grCriteria->CurveKeys().size(), static_cast<size_t>(kFilterCount + kReferenceCount));
    const TReferenceResult& training = driver->Results().References->Filters[3];
    EXPECT_EQ(window->ResultsCellValue(6, 1), training.Consistency.OwnVariance[0]);
}

TEST_F(WindowTest, AReferenceThatIsNotAvailableIsToldWithItsReason) {
    driver->SetReferences(true);
    driver->SetFormula(fiMeasure, "X + 0.25 * sin(W)");
    TMessageCatcher catcher;
    driver->Run();
    ASSERT_TRUE(driver->Results().Complete());
    ASSERT_EQ(catcher.Messages().size(), 1u);
    EXPECT_EQ(catcher.Messages()[0].Icon, QMessageBox::Information);
    EXPECT_TRUE(catcher.Messages()[0].Text.contains(QString::fromUtf8("Фильтр частиц недоступен: ")))
        << catcher.Messages()[0].Text.toStdString();
    const TReferenceFilters& references = *driver->Results().References;
    for (int j = 0; j < kReferenceCount; ++j) {
        const bool available = references.Filters[j].Available();
        EXPECT_EQ(window->Modeling.FReferenceButtons[j]->isEnabled(), available) << j;
        EXPECT_EQ(window->Trajectories.FReferenceTrackButtons[j]->isEnabled(), available) << j;
        // Its hint says why; an available one's names it.
        const QString hint = window->Modeling.FReferenceButtons[j]->toolTip();
        EXPECT_EQ(hint, Cp1251Text(available ? ReferenceTable()[j].Caption : references.Filters[j].Unavailable));
        EXPECT_EQ(window->Trajectories.FReferenceTrackButtons[j]->toolTip(), hint);
        if (!available) EXPECT_TRUE(catcher.Messages()[0].Text.contains(hint));
    }
    EXPECT_FALSE(references.Filters[3].Available());
    EXPECT_EQ(window->Modeling.grCriteria->DataMatrix()->Rows() - 1,
              static_cast<int>(window->Modeling.grCriteria->CurveKeys().size()));
}

// Esc in the progress window while the particle filter runs stops the run as
// at any other stage: the stop message, no results, and the next run works.
TEST_F(WindowTest, EscDuringTheParticleFilterStopsTheRun) {
    driver->SetReferences(true);
    window->FParticles = kMaxParticles;  // seconds of work, long enough to be stopped in
    QTimer watch;
    bool pressed = false;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (TfmProgress* progress : window->findChildren<TfmProgress*>())
            if (!pressed && progress->isVisible() && progress->lbStage->text().contains(QString::fromUtf8("частиц"))) {
                pressed = true;
                QTest::keyClick(progress, Qt::Key_Escape);
            }
    });
    watch.start(5);
    TMessageCatcher catcher;
    driver->Run();
    watch.stop();
    ASSERT_TRUE(pressed);
    ASSERT_EQ(catcher.Messages().size(), 1u);
    EXPECT_EQ(catcher.Messages()[0].Text, QString::fromUtf8("Моделирование остановлено пользователем."));
    ExpectNoResults();
    window->FParticles = kMinParticles;
    driver->Run();
    EXPECT_TRUE(driver->Results().Complete());
    EXPECT_TRUE(driver->Results().References->Filters[3].Available());
}

TEST_F(WindowTest, ModellingPageWithTheReferencesRenders) {
    driver->SetOptimal(true);
    driver->SetReferences(true);
    driver->Run();
    driver->ChooseFilter(kReferenceChoice + 3);
    driver->ChooseTrackFilter(kReferenceChoice + 3);
    for (QSize size : {window->DesignSize(), QSize(1280, 800)}) {
        window->resize(size);
        for (TWindowPage page : {wpModeling, wpTrajectories}) {
            driver->ShowPage(page);
            QApplication::processEvents();
            const QString name = QString("window-references-%1-%2x%3.png")
                                     .arg(page == wpModeling ? "modeling" : "traction")
                                     .arg(size.width())
                                     .arg(size.height());
            EXPECT_TRUE(window->grab().save(name));
        }
    }
    // The own variance column, scrolled into view.
    driver->ShowPage(wpModeling);
    window->Modeling.dgResults->horizontalScrollBar()->setValue(
        window->Modeling.dgResults->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_TRUE(window->Modeling.dgResults->grab().save("window-references-own-variance.png"));
}

}  // namespace
