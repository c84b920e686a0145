// The guide behind F1: its contents, or from a formula field its section on
// the formula language.
#include <QApplication>
#include <QStatusBar>

#include <algorithm>

#include "app/study/RunTexts.h"
#include "app/window/FormulaField.h"
#include "app/window/GuideWindow.h"
#include "app/window/MainWindow.h"
#include "app/window/Texts.h"
#include "app/window/WidgetText.h"

namespace {

// The formula field that has the keyboard, the field itself or its line edit.
bool FocusInFormulaField() {
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget())
        if (qobject_cast<TFormulaField*>(widget)) return true;
    return false;
}

}  // namespace

void TfmMain::miGuideClick() {
    if (!FGuide) FGuide = new TGuideWindow(this);
    FGuide->ShowPage(FocusInFormulaField() ? QStringLiteral("formulas.html") : QStringLiteral("index.html"));
}

void TfmMain::PointToFormulaGuide(const std::string& stage) {
    const auto& compiling = RunTexts().Compiling;
    if (std::find(compiling.begin(), compiling.end(), stage) != compiling.end())
        sbMain->showMessage(Utf8Text(WindowText::kGuideFormulaPointer));
}
