#pragma once
// The two ways the fuzz targets run (scripts/fuzz): by default with the
// picture limit lowered to 4 megapixels and metafiles drawn at 8 x 6, so
// that many inputs run a second; with KV_FUZZ_REAL_LIMITS set (scripts/fuzz
// --real-limits) with the limits the editor has and metafiles drawn at their
// natural size, under libFuzzer's memory and time limits, so that small
// files claiming huge pictures are found.
#include <cstdlib>

#include "formats/FormatLimits.h"

inline bool RealLimits() {
  static const bool real = std::getenv("KV_FUZZ_REAL_LIMITS") != nullptr;
  return real;
}

// Lowers the picture limit once, unless the real limits are asked for.
inline void LimitPicturesForSpeed() {
  static const bool done = (RealLimits() || (formats::SetMaxPixels(uint64_t(1) << 22), true));
  (void)done;
}
