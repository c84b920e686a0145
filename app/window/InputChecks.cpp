/*
 * Reads a field's text, has CheckFieldText judge it in code page 1251, and on a warning shows the
 * message before moving the focus.
 */
#include "app/window/InputChecks.h"

#include <QComboBox>
#include <QLineEdit>

#include "app/window/SystemHelpers.h"
#include "platform/Cp1251.h"

namespace {

// A widget of another kind counts as an empty text.
QString FieldText(const QWidget* edit) {
    if (const auto* line = qobject_cast<const QLineEdit*>(edit)) return line->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(edit)) return combo->currentText();
    return {};
}

}  // namespace

bool CheckEditField(QWidget* edit, const std::string& fieldName, int kind, double low, double high, SetBounds bounds) {
    // The field's own settings count, not whether its page is showing.
    if (edit->isHidden() || edit->testAttribute(Qt::WA_ForceDisabled)) return true;
    const std::string text = Utf8ToCp1251(FieldText(edit).toStdString());
    const std::optional<std::string> warning = CheckFieldText(text, fieldName, kind, low, high, bounds);
    if (!warning) return true;
    ShowAppMessage(*warning, msWarning);
    // The focus moves only to a field that can take it; the check fails either way.
    if (edit->isEnabled() && edit->focusPolicy() != Qt::NoFocus) edit->setFocus();
    return false;
}
