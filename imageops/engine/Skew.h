#pragma once
// Skew in two passes without interpolation: rows shifted sideways by the
// horizontal angle, then columns shifted down by the vertical one. Angles in
// degrees, turned into radians by / 57 (the columns' shift by / 57.01).
#include "imageops/engine/Bands.h"
#include "picture/Bitmap.h"

namespace imageops {

struct SkewGeometry {
  int width = 0, height = 0;  // W' = trunc(W + tan(|h| / 57) H), H' = trunc(H + tan(|v| / 57) W)
};
SkewGeometry SkewFor(int sourceWidth, int sourceHeight, int horizontal, int vertical);

// The horizontal pass copies source row y to row y shifted right by
// trunc(tan(h / 57) (H - y)) for h > 0, trunc(tan(-h / 57) y) for h < 0; the
// vertical pass copies the H top rows of column k down by
// trunc(tan(v / 57.01) k) for v > 0, column W' - 1 - k by
// trunc(tan(-v / 57.01) k) for v < 0. What no pixel reaches is white; what
// is shifted past the box is cut off. The result is 24-bit.
Bitmap Skewed(const Bitmap& source, int horizontal, int vertical, const Progress& progress = {});

}  // namespace imageops
