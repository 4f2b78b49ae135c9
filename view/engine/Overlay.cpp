#include "view/engine/Overlay.h"

#include <algorithm>

namespace view {

namespace {
constexpr uint32_t kColourBits = 0x00FFFFFFu;
}  // namespace

void Overlay::ApplyToRow(uint32_t* pixels, const int* columns, int count, int row) const {
  if (gridStep_ > 0 && row % gridStep_ == 0)
    for (int i = 0; i < count; ++i)
      if (columns[i] >= 0 && columns[i] % gridStep_ == 0) pixels[i] ^= kColourBits;
  if (figure_.empty()) return;
  // The columns shown rise from left to right between the ones beyond the
  // picture on either side: each area's screen pixels are found by halving.
  int first = 0, last = count;
  while (first < last && columns[first] < 0) ++first;
  while (last > first && columns[last - 1] < 0) --last;
  for (const InvertedArea& part : figure_) {
    const Rect& a = part.area;
    if (row < a.top || row >= a.bottom) continue;
    const uint32_t* mask = part.mask.Row32(row - a.top);
    const int* from = std::lower_bound(columns + first, columns + last, a.left);
    const int* to = std::lower_bound(from, columns + last, a.right);
    for (const int* c = from; c < to; ++c) pixels[c - columns] ^= mask[*c - a.left] & kColourBits;
  }
}

void Overlay::ApplyTo(Bitmap& part, int originX, int originY) const {
  if (Empty() || part.IsEmpty() || part.Format() != PixelFormat::pf24bit) return;
  const Rect here{originX, originY, originX + part.Width(), originY + part.Height()};
  if (gridStep_ > 0) {
    const int s = gridStep_;
    const int firstRow = (here.top + s - 1) / s * s, firstColumn = (here.left + s - 1) / s * s;
    for (int y = std::max(firstRow, 0); y < here.bottom; y += s) {
      uint32_t* row = part.Row32(y - originY);
      for (int x = std::max(firstColumn, 0); x < here.right; x += s) row[x - originX] ^= kColourBits;
    }
  }
  for (const InvertedArea& piece : figure_) {
    const Rect r = piece.area.Intersected(here);
    if (r.IsEmpty()) continue;
    for (int y = r.top; y < r.bottom; ++y) {
      const uint32_t* mask = piece.mask.Row32(y - piece.area.top) + (r.left - piece.area.left);
      uint32_t* row = part.Row32(y - originY) + (r.left - originX);
      for (int i = 0; i < r.Width(); ++i) row[i] ^= mask[i] & kColourBits;
    }
  }
}

}  // namespace view
