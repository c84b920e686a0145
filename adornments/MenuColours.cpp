/*
 * Holds the menu colours in one static object handed out by reference, so a change made for a low
 * colour depth reaches every later reader.
 */
#include "adornments/MenuColours.h"

#include <QApplication>
#include <QPalette>
#include <QScreen>

TMenuColours& MenuColours() {
    // The palette is read on the first call only.
    static TMenuColours colours{QApplication::palette().color(QPalette::Active, QPalette::Button),
                                QColor(240, 240, 240), QColor(182, 189, 210)};
    return colours;
}

int ScreenColorDepth() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->depth() : 32;
}

void ApplyScreenColorDepth(int bitsPerPixel) {
    if (bitsPerPixel > 8) return;
    MenuColours().MenuLightColor = QColor(255, 255, 255);
    MenuColours().MenuHighlightColor = QColor(192, 192, 192);
}
