// Part of TfmMain: the results table. The step number, M[x] and D[x] of the
// state, and M[e], D[e] and I[e] of the filter whose radio button is on, on the
// sample the switch shows (the training one unless the run had a validation sample).
#include <QFontMetrics>
#include <QPainter>
#include <QRadioButton>

#include "app/window/CellText.h"
#include "app/window/DrawGrid.h"
#include "app/window/MainWindow.h"
#include "app/window/Texts.h"
#include "app/window/WidgetText.h"
#include "core/NumberText.h"
#include "platform/Cp1251.h"

namespace {

// Supplies the cells of the results table on demand from the last run and stores no text. A
// repaint goes from dgResultsDrawCell through ResultsCellText to ResultsCellValue, which reads the
// vectors given by the Shown methods. A missing or too short vector, or a run in progress, gives
// no value and the cell stays blank.
constexpr int kResultCellChars = 6;

int CheckedButton(const std::array<QRadioButton*, kChoiceCount>& buttons,
                  const std::array<QRadioButton*, kReferenceCount>& references) {
    for (int choice = 0; choice < kChoiceCount; ++choice)
        if (buttons[choice]->isChecked()) return choice;
    for (int j = 0; j < kReferenceCount; ++j)
        if (references[j]->isChecked()) return kReferenceChoice + j;
    return 0;
}

// Element k of the vector, when there is one and it holds it.
std::optional<double> ElementOf(const std::vector<double>* vector, int k) {
    if (!vector || k >= static_cast<int>(vector->size())) return std::nullopt;
    return (*vector)[k];
}

// Element k of the vector, when the vector exists and holds it.
std::optional<double> ElementOf(const TVector* vector, int k) {
    // Only the upper end is tested: k must not be negative. ResultsCellText and ResultsTableText
    // ask for values from row 1 on, which gives k = 0.
    if (!vector || k >= vector->Rows()) return std::nullopt;
    return vector->GetElement(k);
}

}  // namespace

int TfmMain::SelectedFilter() const { return CheckedButton(Modeling.FResultButtons, Modeling.FReferenceButtons); }
int TfmMain::SelectedTrackFilter() const {
    return CheckedButton(Trajectories.FTrackButtons, Trajectories.FReferenceTrackButtons);
}

const FilterResult* TfmMain::ChosenResult(int choice) const {
    if (choice >= kReferenceChoice) return ChosenReference(choice - kReferenceChoice);
    if (choice != kOptimalChoice) return &FResults.Filter(choice);
    return FResults.Optimal && FResults.Optimal->Available() ? &FResults.Optimal->Result : nullptr;
}

void TfmMain::OfferOptimalChoice() {
    const bool offered = ChosenResult(kOptimalChoice) != nullptr;
    for (auto* buttons : {&Modeling.FResultButtons, &Trajectories.FTrackButtons}) {
        if (!offered && (*buttons)[kOptimalChoice]->isChecked()) (*buttons)[0]->setChecked(true);
        (*buttons)[kOptimalChoice]->setEnabled(offered);
    }
    ShowReferenceChoices();
}

TVector* TfmMain::SelectedMeanError() const {
    const FilterResult* chosen = ChosenResult(SelectedFilter());
    return chosen ? chosen->MeanError : nullptr;
}

const TVector* TfmMain::ShownMeanError() const {
    const FilterResult* shown = ShownFilter();
    return shown ? shown->MeanError : nullptr;
}

const TVector* TfmMain::ShownErrorVariance() const {
    const FilterResult* shown = ShownFilter();
    return shown ? shown->ErrorVariance : nullptr;
}

std::optional<std::string> TfmMain::ResultsCellText(int col, int row) const {
    if (row == 0) return Cp1251(ResultsHeader(col));
    if (col == 0) return std::to_string(row - 1);
    const std::optional<double> value = ResultsCellValue(col, row);
    if (!value) return std::nullopt;
    return RealToText(*value);
}

std::optional<double> TfmMain::ResultsCellValue(int col, int row) const {
    const int k = row - 1;
    // The worker is filling the results.
    if (RunInProgress()) return std::nullopt;
    switch (col) {
        case 1: return ElementOf(ShownStateMean(), k);
        case 2: return ElementOf(ShownStateVariance(), k);
        case 3: return ElementOf(ShownMeanError(), k);
        case 4: return ElementOf(ShownErrorVariance(), k);
        case 5: {
            const std::optional<double> mean = ElementOf(ShownMeanError(), k);
            const std::optional<double> variance = ElementOf(ShownErrorVariance(), k);
            if (mean && variance) return *mean * *mean + *variance;
            return std::nullopt;
        }
        case kOwnVarianceCol: return ElementOf(ShownOwnVariance(), k);
    }
    return std::nullopt;
}

std::optional<std::string> TfmMain::ResultsShownText(int col, int row) const {
    const std::optional<double> value = row > 0 && col > 0 ? ResultsCellValue(col, row) : std::nullopt;
    if (!value) {
        const std::optional<std::string> text = ResultsCellText(col, row);
        // The own variance's heading is beyond the design's cut, in a column wide enough for it.
        const std::size_t chars = col < kOwnVarianceCol ? kResultCellChars : std::string::npos;
        return text ? std::optional(text->substr(0, chars)) : std::nullopt;
    }
    // An exponent keeps within the cell's default box, with a pixel to spare on each side.
    const QFontMetrics metrics(Modeling.dgResults->font());
    const int room = Modeling.dgResults->DefaultColWidth() - 2;
    return CellNumberText(*value, kResultCellChars,
                          [&](const std::string& text) { return metrics.horizontalAdvance(Cp1251Text(text)) <= room; });
}

void TfmMain::dgResultsDrawCell(int col, int row, const QRect& rect, QPainter& painter) {
    if (const std::optional<std::string> text = ResultsShownText(col, row))
        DrawCentredCellText(painter, *text, rect, static_cast<int>(text->size()),
                            col < kOwnVarianceCol ? Modeling.dgResults->DefaultColWidth() : rect.width(),
                            Modeling.dgResults->DefaultRowHeight());
}
