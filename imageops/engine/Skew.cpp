/*
 * Shears a picture by whole pixels, so no colours are mixed. The first pass moves rows sideways
 * into a box of the final size and whitens the rows below the source; it runs even without a
 * horizontal angle, because the second pass reads its result. The second pass, left out when the
 * vertical angle is 0, fetches each target pixel from its own column of the first.
 */
#include "imageops/engine/Skew.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "imageops/engine/Limits.h"

namespace imageops {
namespace {
constexpr uint32_t kWhite = 0xFFFFFFFFu;
}

SkewGeometry SkewFor(int w, int h, int horizontal, int vertical) {
  SkewGeometry g;
  g.width = int(std::trunc(w + std::tan(std::abs(horizontal) / 57.0) * h));
  g.height = int(std::trunc(h + std::tan(std::abs(vertical) / 57.0) * w));
  return g;
}

Bitmap Skewed(const Bitmap& source, int horizontal, int vertical, const Progress& progress) {
  Bitmap holder;
  const Bitmap& src = As24(source, holder);
  const int w = src.Width(), h = src.Height();
  const SkewGeometry g = SkewFor(w, h, horizontal, vertical);
  CheckResultSize("Skew", g.width, g.height);
  const int64_t pixels = int64_t(g.width) * g.height;
  // Each pass reports half of the progress (the only one when alone).
  const bool both = horizontal != 0 && vertical != 0;
  auto part = [&](int from, int span) -> Progress {
    if (!progress) return {};
    // Maps a pass's 0 ... 100 onto its share: in the second of two passes 40 becomes 50 + 40 * 50
    // / 100 = 70. Holding `progress` by reference works because both passes end before Skewed
    // returns.
    return [&progress, from, span](int p) { progress(from + p * span / 100); };
  };

  // The horizontal pass: the old pixels at the top-left of a W' x H' box
  // when h is 0.
  Bitmap first = Unfilled(g.width, g.height);
  {
    const ConstRows32 in(src);
    const Rows32 to(first);
    const double t = std::tan(std::abs(horizontal) / 57.0);
    ForEachRowChunk(
        g.height, pixels,
        [&](int begin, int end) {
          for (int y = begin; y < end; ++y) {
            uint32_t* row = to[y];
            if (y >= h) {
              std::fill(row, row + g.width, kWhite);
              continue;
            }
            int shift = 0;
            // With 50 rows and 10 degrees t is about 0.177, so the top row moves by trunc(8.86) =
            // 8 and the bottom row by 0. A negative angle starts from 0 at the top instead.
            if (horizontal > 0) shift = int(std::trunc(t * (h - y)));
            if (horizontal < 0) shift = int(std::trunc(t * y));
            const int count = std::clamp(g.width - shift, 0, w);
            std::fill(row, row + shift, kWhite);
            std::memcpy(row + shift, in[y], size_t(count) * 4);
            std::fill(row + shift + count, row + g.width, kWhite);
          }
        },
        horizontal != 0 ? part(0, both ? 50 : 100) : Progress{});
  }
  if (vertical == 0) {
    // Without any angle the copy above reported nothing, so the listener gets its 100 here.
    if (horizontal == 0 && progress) progress(100);
    return first;
  }

  // The vertical pass, row by row of the target: target (k, y) takes
  // (k, y - shift[k]) when that lies in the H top rows.
  std::vector<int> shift(size_t(g.width));
  const double t = std::tan(std::abs(vertical) / 57.01);
  // The shift grows from the left edge for a positive angle and from the right edge for a negative
  // one. It is worked out before the pass, so the threads only read it.
  for (int k = 0; k < g.width; ++k) {
    const int s = int(std::trunc(t * k));
    if (vertical > 0)
      shift[size_t(k)] = s;
    else
      shift[size_t(g.width - 1 - k)] = s;
  }
  Bitmap second = Unfilled(g.width, g.height);
  const ConstRows32 in(first);
  const Rows32 to(second);
  ForEachRowChunk(
      g.height, pixels,
      [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
          uint32_t* row = to[y];
          for (int k = 0; k < g.width; ++k) {
            const int sy = y - shift[size_t(k)];
            row[k] = sy >= 0 && sy < h ? in[sy][k] : kWhite;
          }
        }
      },
      part(both ? 50 : 0, both ? 50 : 100));
  return second;
}

}  // namespace imageops
