#pragma once
// The colours of the owner-drawn menu, shared by every menu modifier.

#include <QColor>

struct TMenuColours {
    QColor MenuFaceColor;       // unselected bar items, picture column, separators
    QColor MenuLightColor;      // selected bar item, text area of unselected items
    QColor MenuHighlightColor;  // selected drop-down item
};

// Face: the application's button face colour; light (240, 240, 240);
// highlight (182, 189, 210). Made on first use, once a QApplication exists.
TMenuColours& MenuColours();

// Bits per pixel of the primary screen (32 when there is none).
int ScreenColorDepth();

// On a screen of 8 or fewer bits per pixel the light colour becomes white and
// the highlight silver, for the rest of the program.
void ApplyScreenColorDepth(int bitsPerPixel);
