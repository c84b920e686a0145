/*
 * Tries several comma locales in turn and restores the saved one on destruction.
 */
#include "tests/support/CommaLocale.h"

#include <clocale>
#include <cstring>
#include <initializer_list>

TCommaLocale::TCommaLocale() {
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because later setlocale calls may overwrite the returned string.
    std::strncpy(FSaved, current ? current : "C", sizeof FSaved - 1);
    for (const char* name : {"ru_RU.UTF-8", "ru_RU.utf8", "de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.CP1251"}) {
        if (std::setlocale(LC_NUMERIC, name) && std::localeconv()->decimal_point[0] == ',') {
            FActive = true;
            return;
        }
    }
    // A tried locale may have been set yet lack the comma.
    std::setlocale(LC_NUMERIC, FSaved);
}

TCommaLocale::~TCommaLocale() { std::setlocale(LC_NUMERIC, FSaved); }
