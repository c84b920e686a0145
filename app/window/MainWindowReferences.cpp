// Part of TfmMain: the reference filters in the window, beyond the design's
// controls. Their switch sits in the title line of "Сравнение точности" (the
// page has no free row). While it is on, or the results hold them, a row of
// their four choices stands above the results table, which gives that row's
// height up, and the trajectory page lists them under the bound, the band's
// legend moved down. A reference that is not available is told after the run
// and its buttons stay off. The results table's seventh column is the chosen
// filter's own variance, while the run has the filters' own variances.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "app/study/FilterConsistency.h"
#include "app/study/MeasuredResults.h"
#include "app/study/OptimalTexts.h"
#include "app/study/ReferenceRun.h"
#include "app/study/ValidationResults.h"
#include "app/views/AccuracyPlots.h"
#include "app/window/ColorShape.h"
#include "app/window/DrawGrid.h"
#include "app/window/MainWindow.h"
#include "app/window/PageControls.h"
#include "app/window/SystemHelpers.h"
#include "app/window/Texts.h"
#include "app/window/WidgetText.h"
#include "plot/VelaGraphic.h"

using namespace WindowText;

namespace {

// The row of reference choices above the results table.
constexpr int kChoiceRowTop = 17 + 17 * kChoiceCount;
constexpr int kChoiceRowWidth = 260;
constexpr int kShapeWidth = 14;
constexpr int kTableTop = 122;
constexpr int kTableBottomMargin = 6;
// The trajectory page: the reference buttons under the bound's, then the legend.
constexpr int kTrackButtonsTop = 170;
constexpr int kTrackButtonStep = 18;

}  // namespace

void TfmMain::CreateReferenceControls() {
    Modeling.pnReferencesOption = NewTitleStrip(Modeling.gbGraphics, 136, 184);
    Modeling.cbReferences = new QCheckBox(Utf8Text(kReferencesCaption), Modeling.pnReferencesOption);
    Modeling.cbReferences->setGeometry(2, 0, 180, 16);
    SetHint(Modeling.cbReferences, kReferencesHint);
    connect(Modeling.cbReferences, &QCheckBox::toggled, this, &TfmMain::ShowReferenceChoices);

    const QFont tight = Modeling.FResultButtons[0]->font();
    // Each button as wide as its caption with its mark right after it, the room left spread between them.
    int captions = 0;
    for (int j = 0; j < kReferenceCount; ++j) {
        QRadioButton* button = NewRadioButton(Modeling.gbResults, Cp1251Text(ReferenceTable()[j].Name), QRect());
        button->setFont(tight);
        Modeling.FReferenceButtons[j] = button;
        captions += button->sizeHint().width() + 1 + kShapeWidth;
    }
    const int gap = (kChoiceRowWidth - captions) / (kReferenceCount - 1);
    for (int j = 0, left = 10; j < kReferenceCount; ++j) {
        const QString name = Cp1251Text(ReferenceTable()[j].Name);
        QRadioButton* button = Modeling.FReferenceButtons[j];
        const int width = button->sizeHint().width();
        button->setGeometry(left, kChoiceRowTop, width, 17);
        Modeling.FReferenceShapes[j] =
            new TColorShape(Modeling.gbResults, {left + width + 1, kChoiceRowTop + 1, kShapeWidth, 15});
        left += width + 1 + kShapeWidth + gap;
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on) Modeling.dgResults->Invalidate();
        });
        QRadioButton* track =
            NewRadioButton(Trajectories.gbTraction, name, {44, kTrackButtonsTop + kTrackButtonStep * j, 66, 17});
        Trajectories.FReferenceTrackButtons[j] = track;
        connect(track, &QRadioButton::toggled, this, [this](bool on) {
            if (on) trTrackNumberChange();
        });
    }
    ShowReferenceChoices();
}

const std::string& TfmMain::ChoiceName(int choice) {
    if (choice < kFilterCount) return FilterName(choice);
    if (choice == kOptimalChoice) return OptimalTexts().Name;
    return ReferenceTable()[choice - kReferenceChoice].Name;
}

const FilterResult* TfmMain::ChosenReference(int j) const {
    if (!FResults.References || !FResults.References->Filters[j].Available()) return nullptr;
    return &FResults.References->Filters[j].Result;
}

void TfmMain::ShowReferenceChoices() {
    const bool shown = Modeling.cbReferences->isChecked() || FResults.References;
    for (int j = 0; j < kReferenceCount; ++j) {
        const bool offered = ChosenReference(j) != nullptr;
        // On measured series, where it has estimates there.
        const TReferenceFilters* measured = FResults.Measured ? FResults.Measured->References.get() : nullptr;
        const bool tracked = FResults.Measured ? measured && measured->Filters[j].Available() : offered;
        const std::pair<QRadioButton*, bool> choices[] = {{Modeling.FReferenceButtons[j], offered},
                                                          {Trajectories.FReferenceTrackButtons[j], tracked}};
        // The reason of one not available is the buttons' hint, beside the message after the run.
        const std::string& reason = FResults.References ? FResults.References->Filters[j].Unavailable : std::string();
        const QString hint = Cp1251Text(reason.empty() ? ReferenceTable()[j].Caption : reason);
        for (const auto& [button, on] : choices) {
            SetHint(button, hint);
            if (!on && button->isChecked())
                (button == Modeling.FReferenceButtons[j] ? Modeling.FResultButtons : Trajectories.FTrackButtons)[0]
                    ->setChecked(true);
            button->setEnabled(on);
            button->setVisible(shown);
        }
        Modeling.FReferenceShapes[j]->setVisible(shown);
    }
    // The band's legend goes under the reference buttons while they show.
    const int below = shown ? kTrackButtonsTop + kTrackButtonStep * kReferenceCount + 4 : 174;
    Trajectories.lbGPipe->move(40, below);
    Trajectories.shGPipe->move(112, below);
    Trajectories.lbGMeasure->move(40, below + 18);
    Trajectories.shGMeasure->move(112, below + 18);
    Trajectories.stLegend->move(40, below + 44);
    PlaceResultsTable();
}

void TfmMain::PlaceResultsTable() {
    const int top = Modeling.FReferenceButtons[0]->isHidden() ? kTableTop : kChoiceRowTop + 20;
    Modeling.dgResults->setGeometry(10, top, 260, Modeling.gbResults->height() - top - kTableBottomMargin);
}

void TfmMain::ShowReferenceResults() {
    Modeling.grCriteria->SetCurveKeys(CriteriaLegend(FResults, ShowsValidation()));
    // The seventh column while there are own variances to show.
    const bool ownVariances = FResults.Consistency != nullptr;
    Modeling.dgResults->SetColCount(ownVariances ? kOwnVarianceCol + 1 : kOwnVarianceCol);
    if (ownVariances) {
        const QFontMetrics metrics(Modeling.dgResults->font());
        Modeling.dgResults->SetColWidth(kOwnVarianceCol, metrics.horizontalAdvance(Utf8Text(kOwnVarianceHeader)) + 8);
    }
    ShowReferenceChoices();
    if (!FResults.References) return;
    std::string unavailable;
    for (const TReferenceResult& reference : FResults.References->Filters)
        if (!reference.Available()) unavailable += (unavailable.empty() ? "" : "\n") + reference.Unavailable;
    if (!unavailable.empty()) ShowAppMessage(unavailable, msInformation);
}

void TfmMain::ClearReferenceResults() {
    Modeling.grCriteria->SetCurveKeys({});
    Modeling.dgResults->SetColCount(kOwnVarianceCol);
}

const std::vector<double>* TfmMain::ShownOwnVariance() const {
    if (RunInProgress()) return nullptr;
    const bool validation = ShowsValidation();
    const TFilterConsistency* consistency =
        validation ? FResults.Validation->Consistency.get() : FResults.Consistency.get();
    const int choice = SelectedFilter();
    if (choice < kReferenceChoice) {
        if (!consistency) return nullptr;
        const std::optional<TConsistency>& own =
            choice == kOptimalChoice ? consistency->Optimal : consistency->Filters[choice];
        return own ? &own->OwnVariance : nullptr;
    }
    const TReferenceFilters* references =
        validation ? FResults.Validation->References.get() : FResults.References.get();
    const TReferenceResult* reference = references ? &references->Filters[choice - kReferenceChoice] : nullptr;
    return reference && reference->Available() ? &reference->Consistency.OwnVariance : nullptr;
}
