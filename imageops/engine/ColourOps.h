#pragma once
// Inversion, the replacement of one exact colour, and smoothing.
#include "imageops/engine/Bands.h"
#include "picture/Bitmap.h"
#include "picture/Colour.h"

namespace imageops {

// Every bit of every pixel inverted: a 24-bit channel c becomes 255 - c, an
// indexed pixel's palette index i becomes 15 - i (4 bits) or 255 - i (8 bits).
void Invert(Bitmap& target);

// Sets every 24-bit pixel whose red, green and blue all equal `from` to `to`;
// returns how many changed. Other formats are not touched (0).
int64_t ReplaceColour(Bitmap& target, Colour from, Colour to);

// The 3 x 3 kernel 1 2 1 / 2 5 2 / 1 2 1 over 17, rounded down, channel by
// channel, for every pixel but the outermost rows and columns, which keep
// their values. The result has the source's format (an indexed source is
// smoothed in 24 bits and reduced to its palette again).
Bitmap Smoothed(const Bitmap& source, const Progress& progress = {});

}  // namespace imageops
