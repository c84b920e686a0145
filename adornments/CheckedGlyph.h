#pragma once
// The 16 x 16 tick drawn for checked menu items: a grey square frame on white
// with a black tick. Its bottom-left pixel (white) is its key colour.

#include <QImage>

QImage CheckedGlyph();
