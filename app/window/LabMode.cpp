/*
 * Looks for the lab switch at any position; the whole rest after the sign must match, so a longer
 * word does not count.
 */
#include "app/window/LabMode.h"

#include "app/window/Texts.h"

bool AsksForLabMode(const QStringList& arguments) {
    for (const QString& argument : arguments) {
        const bool introduced = argument.startsWith(QLatin1Char('-')) || argument.startsWith(QLatin1Char('/'));
        if (introduced && argument.mid(1).compare(QLatin1String(WindowText::kLabSwitch), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}
