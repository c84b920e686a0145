#pragma once
// Baseline JPEG at quality 90, the encoder's defaults otherwise (no smoothing).

#include <cstdint>
#include <vector>

#include "app/study/ReportImage.h"

// Throws EWriteError when the picture is empty, its buffer does not match its
// size, or the encoder fails.
std::vector<uint8_t> EncodeJpeg(const TRgbImage& image);
