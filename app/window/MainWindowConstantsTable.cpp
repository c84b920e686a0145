// Part of TfmMain: the constants table. It draws FConstants and follows the
// typing in its editor keystroke by keystroke, creating, renaming, deleting and
// valuing constants as the text becomes a name or a number.
#include <QPainter>

#include "app/window/CellText.h"
#include "app/window/DrawGrid.h"
#include "app/window/MainWindow.h"
#include "app/window/Texts.h"
#include "core/TextHelpers.h"
#include "core/Matrix.h"
#include "core/NumberText.h"
#include "platform/Cp1251.h"
#include "platform/Exceptions.h"

namespace {

constexpr int kConstantCellChars = 15;

TScalar* ConstantAt(const TSSList& constants, int index) { return static_cast<TScalar*>(constants.Items(index)); }

}  // namespace

std::optional<std::string> TfmMain::ConstantsCellText(int col, int row) const {
    if (row == 0) return Cp1251(WindowText::kConstantsHeaders[col]);
    if (row - 1 >= FConstants->Count()) return std::nullopt;
    const TScalar* constant = ConstantAt(*FConstants, row - 1);
    return col == 0 ? constant->Name() : RealToText(constant->Value);
}

void TfmMain::dgConstDrawCell(int col, int row, const QRect& rect, QPainter& painter) {
    if (const std::optional<std::string> text = ConstantsCellText(col, row))
        DrawCentredCellText(painter, *text, rect, kConstantCellChars, System.dgConst->DefaultColWidth(),
                            System.dgConst->DefaultRowHeight());
}

void TfmMain::dgConstSetEditText(int col, int row, const std::string& text) {
    StudyChanged();
    const int i = row - 1;
    const int n = FConstants->Count();
    if (col == 0 && IsIdentifier(text)) {
        if (i == n) {
            FConstants->Add(new TScalar(CutTo255(text), 0.0));
            System.dgConst->Invalidate();
            if (System.dgConst->RowCount() - 1 == FConstants->Count())
                System.dgConst->SetRowCount(System.dgConst->RowCount() + 1);
        }
        if (i < FConstants->Count()) {
            ConstantAt(*FConstants, i)->SetName(text);
            System.dgConst->Invalidate();
        }
    } else if (col == 0 && i < n && text.empty()) {
        FConstants->Delete(i);
        System.dgConst->Invalidate();
    } else if (col == 1 && i < n) {
        // A number too large for a double is not a value either.
        bool isReal = false;
        try {
            isReal = IsRealInSet(text, 0, 0, 0);
        } catch (const EMathError&) {
            isReal = false;
        }
        if (isReal) {
            ConstantAt(*FConstants, i)->SetValue(TextToReal(text));
            System.dgConst->Invalidate();
        }
    }
}
