#include "imageops/engine/Transform.h"

#include <algorithm>
#include <cstring>

namespace imageops {
namespace {

// A W x H result whose row y is made by copy(source row, target row, y).
template <class RowCopy>
Bitmap EachRow(const Bitmap& source, RowCopy copy) {
  Bitmap holder;
  const Bitmap& src = As24(source, holder);
  const int w = src.Width(), h = src.Height();
  Bitmap out = Unfilled(w, h);
  const ConstRows32 in(src);
  const Rows32 to(out);
  ForEachRowChunk(h, int64_t(w) * h, [&](int begin, int end) {
    for (int y = begin; y < end; ++y) copy(in, to[y], y, w, h);
  });
  return out;
}

}  // namespace

Bitmap MirroredLeftRight(const Bitmap& source) {
  return EachRow(source, [](const ConstRows32& in, uint32_t* to, int y, int w, int) {
    std::reverse_copy(in[y], in[y] + w, to);
  });
}

Bitmap MirroredTopBottom(const Bitmap& source) {
  return EachRow(source, [](const ConstRows32& in, uint32_t* to, int y, int w, int h) {
    std::memcpy(to, in[h - 1 - y], size_t(w) * 4);
  });
}

Bitmap QuarterTurned(const Bitmap& source, bool clockwise, const Progress& progress) {
  Bitmap holder;
  const Bitmap& src = As24(source, holder);
  const int w = src.Width(), h = src.Height();
  Bitmap out = Unfilled(h, w);  // H wide, W tall
  const ConstRows32 in(src);
  const Rows32 to(out);
  // Target row ty holds source column ty (clockwise) or W - 1 - ty; the
  // passes go in tiles so that the source's rows stay in the cache.
  constexpr int kTile = 64;
  const int tileRows = (w + kTile - 1) / kTile;
  ForEachRowChunk(
      tileRows, int64_t(w) * h,
      [&](int begin, int end) {
        for (int tile = begin; tile < end; ++tile) {
          const int ty0 = tile * kTile, ty1 = std::min(w, ty0 + kTile);
          for (int tx0 = 0; tx0 < h; tx0 += kTile) {
            const int tx1 = std::min(h, tx0 + kTile);
            for (int ty = ty0; ty < ty1; ++ty) {
              uint32_t* row = to[ty];
              if (clockwise) {
                for (int tx = tx0; tx < tx1; ++tx) row[tx] = in[h - 1 - tx][ty];
              } else {
                const int sx = w - 1 - ty;
                for (int tx = tx0; tx < tx1; ++tx) row[tx] = in[tx][sx];
              }
            }
          }
        }
      },
      progress);
  return out;
}

}  // namespace imageops
