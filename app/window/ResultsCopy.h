#pragma once
// The results table as text for the clipboard: one line per row, the cells
// separated by tabs, the numbers with 17 significant digits so that they read
// back to the same doubles.

#include <QChar>
#include <QString>

#include <string>

// The number with `decimalPoint` in place of "."; the exponent form stays as
// spreadsheets read it.
QString ClipboardNumber(double x, QChar decimalPoint);
