#pragma once
// The tiles of the pattern fills.
#include "picture/Bitmap.h"

namespace objects {

// The tile of the supersampled rendering: the tile stretched to 2.4 times its
// width and height (each truncated), with half-tone stretching.
Bitmap ScaledPatternTile(const Bitmap& tile);

}  // namespace objects
