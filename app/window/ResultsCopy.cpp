/*
 * Writes a number as exact text with the caller's decimal point in place of each dot.
 */
#include "app/window/ResultsCopy.h"

#include "core/ExactNumber.h"

QString ClipboardNumber(double x, QChar decimalPoint) {
    QString text = QString::fromStdString(ExactNumberText(x));
    text.replace(QLatin1Char('.'), decimalPoint);
    return text;
}
