/*
 * Enlarges a pattern tile by 2.4.
 */
#include "objects/engine/PatternFill.h"

#include <algorithm>

#include "picture/Canvas.h"

namespace objects {

Bitmap ScaledPatternTile(const Bitmap& tile) {
  // A side of 8 gives int(19.2) = 19; a side of 0 still gives 1.
  const int w = std::max(1, int(tile.Width() * 2.4)), h = std::max(1, int(tile.Height() * 2.4));
  Bitmap big(w, h);
  Canvas c(big);
  c.stretchMode = StretchMode::smHalftone;
  c.StretchDraw({0, 0, w, h}, tile.Converted(PixelFormat::pf24bit));
  return big;
}

}  // namespace objects
