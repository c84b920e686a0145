#pragma once
// A picture of a widget handed to the report's encoder.

#include <QImage>

#include "app/study/ReportImage.h"

// The picture in 24-bit RGB, rows packed one after the other.
TRgbImage ToRgbImage(const QImage& picture);
