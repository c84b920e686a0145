#include "app/views/ApplicationFont.h"

#include <QApplication>

QFont ApplicationFont() {
    // The design font does not exist here; a Cyrillic sans of the same size stands
    // in, in its condensed cut, whose widths come close to the design font's.
    QFont font("DejaVu Sans", 8);
    font.setStretch(QFont::SemiCondensed);
    return font;
}

void SetApplicationFont() { QApplication::setFont(ApplicationFont()); }
