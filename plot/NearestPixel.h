#pragma once

// The nearest integer, halfway values to the even one. Saturates at +-2^30
// (NaN gives 0), so that a value far outside the plotted range cannot
// overflow the pixel type.
int NearestPixel(double value);
