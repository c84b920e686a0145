#pragma once
// The check of an edit field before a command: a disabled or hidden field
// passes at once; a failing one gets the warning of its kind and the focus.

#include <string>

#include "app/study/InputCheck.h"

class QWidget;

// `edit` is a line edit or a combo box; `fieldName` is code page 1251.
bool CheckEditField(QWidget* edit, const std::string& fieldName, int kind, double low, double high, SetBounds bounds);
