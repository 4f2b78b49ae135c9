#include "drawing/engine/Grid.h"

#include <algorithm>

#include "picture/RowThreads.h"

void InvertGridDots(Bitmap& picture, int step) {
  if (step <= 0 || picture.IsEmpty()) return;
  const int w = picture.Width(), rows = (picture.Height() + step - 1) / step;
  uint8_t* const base = picture.ScanLine(0);
  const size_t stride = size_t(picture.BytesPerLine());
  // One dot in `step` columns of one row in `step`: the rows are far apart,
  // so the threads share them out only on very large pictures.
  const int bands = std::clamp(int(int64_t(rows) * (w / step) / 400000), 1, UsableCores());
  ForEachRowBand(rows, bands, [&](int from, int to) {
    for (int k = from; k < to; ++k) {
      auto* row = reinterpret_cast<uint32_t*>(base + size_t(k) * size_t(step) * stride);
      for (int c = 0; c < w; c += step) row[c] ^= 0x00FFFFFFu;
    }
  });
}
