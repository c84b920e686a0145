// Part of TfmMain: the validation sample and the run's seed. The design's page has
// no free row, so the two small panels sit in the title lines of "Параметры"
// and "Результаты", right of the captions, and the seed on the status bar.
// One switch turns the results table and both accuracy plots to the validation
// sample; each plot keeps one value range for the two samples, so that flipping
// the switch shows how far each curve rises out of sample, and the switch's right end gives the
// chosen filter's loss in per cent.
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStatusBar>

#include <charconv>

#include "app/study/ValidationResults.h"
#include "app/views/AccuracyPlots.h"
#include "app/window/DrawGrid.h"
#include "app/window/MainWindow.h"
#include "app/window/PageControls.h"
#include "app/window/Texts.h"
#include "app/window/WidgetText.h"
#include "platform/Cp1251.h"
#include "plot/VelaGraphic.h"

using namespace WindowText;

void TfmMain::CreateValidationControls() {
    Modeling.pnValidationOptions = NewTitleStrip(Modeling.gbFilterOptions, 72, 204);
    Modeling.cbValidation = new QCheckBox(Utf8Text(kValidationCaption), Modeling.pnValidationOptions);
    Modeling.cbValidation->setGeometry(2, 0, 150, 16);
    SetHint(Modeling.cbValidation, kValidationHint);
    Modeling.edValidation = NewEdit(Modeling.pnValidationOptions, "", kValidationCountHint, 156, 0, 46, 16);
    Modeling.edValidation->setPlaceholderText(Utf8Text(kValidationCountPlaceholder));
    Modeling.edValidation->setEnabled(false);
    connect(Modeling.cbValidation, &QCheckBox::toggled, Modeling.edValidation, &QLineEdit::setEnabled);

    Modeling.pnSampleSwitch = NewTitleStrip(Modeling.gbResults, 80, 196);
    SetHint(Modeling.pnSampleSwitch, kSampleSwitchHint);
    Modeling.rbTraining = new QRadioButton(Utf8Text(kTrainingSampleCaption), Modeling.pnSampleSwitch);
    Modeling.rbTraining->setGeometry(2, 0, 74, 16);
    Modeling.rbValidation = new QRadioButton(Utf8Text(kValidationSampleCaption), Modeling.pnSampleSwitch);
    Modeling.rbValidation->setGeometry(78, 0, 72, 16);
    Modeling.lbValidationLoss = new QLabel(Modeling.pnSampleSwitch);
    Modeling.lbValidationLoss->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Modeling.lbValidationLoss->setGeometry(150, 0, 44, 16);
    auto* samples = new QButtonGroup(Modeling.pnSampleSwitch);
    samples->addButton(Modeling.rbTraining);
    samples->addButton(Modeling.rbValidation);
    Modeling.rbTraining->setChecked(true);
    connect(Modeling.rbValidation, &QRadioButton::toggled, this, [this] { ShowSample(); });
    for (QRadioButton* button : Modeling.FResultButtons)
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on) Modeling.lbValidationLoss->setText(ValidationLossText());
        });

    lbSeed = new QLabel(sbMain);
    SetHint(lbSeed, kSeedHint);
    sbMain->addPermanentWidget(lbSeed);
    ClearRunExtras();
}

bool TfmMain::ShowsValidation() const { return FResults.Validation && Modeling.rbValidation->isChecked(); }

const TVector* TfmMain::ShownStateMean() const {
    return ShowsValidation() ? FResults.Validation->StateMean.get() : FResults.FStateMean;
}

const TVector* TfmMain::ShownStateVariance() const {
    return ShowsValidation() ? FResults.Validation->StateVariance.get() : FResults.FStateVariance;
}

namespace {

// The sample's result of a choice (0..4 the filters, kOptimalChoice the bound
// and from kReferenceChoice the reference filters, when available).
const FilterResult* SampleResult(const TValidationResults& sample, int choice) {
    if (choice < kFilterCount) return &sample.Filters[choice];
    if (choice >= kReferenceChoice) {
        const TReferenceResult* reference =
            sample.References ? &sample.References->Filters[choice - kReferenceChoice] : nullptr;
        return reference && reference->Available() ? &reference->Result : nullptr;
    }
    return sample.Optimal && sample.Optimal->Available() ? &sample.Optimal->Result : nullptr;
}

}  // namespace

const FilterResult* TfmMain::ShownFilter() const {
    return ShowsValidation() ? SampleResult(*FResults.Validation, SelectedFilter()) : ChosenResult(SelectedFilter());
}

QString TfmMain::ValidationLossText() const {
    if (!FResults.Validation || !FResults.Complete()) return {};
    const FilterResult* training = ChosenResult(SelectedFilter());
    const FilterResult* validation = SampleResult(*FResults.Validation, SelectedFilter());
    if (!training || !validation) return {};
    double trainingSum = 0.0, validationSum = 0.0;
    for (int k = 0; k < training->MeanError->Rows(); ++k) {
        trainingSum += Criterion(*training, k);
        validationSum += Criterion(*validation, k);
    }
    const double loss = 100.0 * (validationSum / trainingSum - 1.0);
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, loss, std::chars_format::fixed, 1).ptr;
    return (loss >= 0 ? "+" : "") + QString::fromLatin1(text, end - text) + " %";
}

namespace {

// The plot shows one sample's matrix in the range that holds both.
void ShowOneOfTwo(TVelaGraphic& plot, TMatrix* training, TMatrix* validation, bool showsValidation) {
    plot.AutoReal = false;
    plot.SetDataMatrix(showsValidation ? validation : training);
    plot.SetReal(FittedRange({training, validation}));
}

}  // namespace

void TfmMain::ShowSample() {
    if (FResults.Validation && FResults.CriteriaData && FValidationDispersion) {
        ShowOneOfTwo(*Modeling.grDispersion, FResults.DispersionData, FValidationDispersion.get(), ShowsValidation());
        ShowOneOfTwo(*Modeling.grCriteria, FResults.CriteriaData, FResults.Validation->CriteriaData.get(),
                     ShowsValidation());
    } else {
        Modeling.grDispersion->AutoReal = true;
        Modeling.grCriteria->AutoReal = true;
    }
    if (FResults.Complete()) Modeling.grCriteria->SetCurveKeys(CriteriaLegend(FResults, ShowsValidation()));
    Modeling.dgResults->Invalidate();
}

void TfmMain::BuildValidationDispersion() {
    const TVector* variance = FResults.Validation ? FResults.Validation->StateVariance.get() : nullptr;
    if (!variance) return;
    const int n = variance->Rows();
    FValidationDispersion = std::make_unique<TMatrix>(2, n, Cp1251(kValidationDispersionTitle));
    for (int k = 0; k < n; ++k) {
        FValidationDispersion->SetElement(0, k, k);
        FValidationDispersion->SetElement(1, k, variance->GetElement(k));
    }
}

void TfmMain::ShowRunExtras() {
    lbSeed->setText(FResults.Seed ? Utf8Text(kSeedText).arg(*FResults.Seed) : QString());
    Modeling.pnSampleSwitch->setEnabled(FResults.Validation != nullptr);
    Modeling.lbValidationLoss->setText(ValidationLossText());
    BuildValidationDispersion();
    ShowSample();
}

void TfmMain::ClearRunExtras() {
    lbSeed->clear();
    // Quietly: showing the run's own criteria now would hand the plot a matrix about to be freed.
    const QSignalBlocker quiet(Modeling.rbValidation);
    Modeling.rbTraining->setChecked(true);
    Modeling.pnSampleSwitch->setEnabled(false);
    Modeling.lbValidationLoss->clear();
    // The plot has let go of it (ClearResults).
    FValidationDispersion.reset();
    Modeling.grDispersion->AutoReal = true;
    Modeling.grCriteria->AutoReal = true;
}
