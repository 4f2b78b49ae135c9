#pragma once
// The lossless transformations: mirrors and quarter turns. Each gives a new
// 24-bit bitmap; an indexed source is read through its palette.
#include "imageops/engine/Bands.h"
#include "picture/Bitmap.h"

namespace imageops {

// Column j goes to column W - 1 - j.
Bitmap MirroredLeftRight(const Bitmap& source);
// Row j goes to row H - 1 - j.
Bitmap MirroredTopBottom(const Bitmap& source);
// A W x H source gives H x W. Clockwise (x, y) goes to (H - 1 - y, x);
// counter-clockwise to (y, W - 1 - x).
Bitmap QuarterTurned(const Bitmap& source, bool clockwise, const Progress& progress = {});

}  // namespace imageops
