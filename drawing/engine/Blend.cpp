/*
 * Pulls a changed picture back toward an earlier copy of it, choosing the arithmetic by weight and
 * area. Weights of whole 256ths use packed integers; others use a byte table, filled on demand for
 * small areas and in full for large ones. Areas are clipped to both bitmaps first, because the
 * inner loops index rows without checks. Large jobs are shared among threads as bands of rows or
 * groups of rectangles.
 */
#include "drawing/engine/Blend.h"

#include <QPoint>
#include <algorithm>
#include <array>
#include <cstdint>

#include "picture/RowThreads.h"

namespace {

// trunc(a * first + b * second) for every pair of bytes, computed once per
// call as the blend would compute it per pixel.
struct MixTable {
  std::array<uint8_t, 256 * 256> v;
  MixTable(double a, double b) {
    // The sum is truncated, not rounded: 0.3 held as a float is slightly above 0.3, so new 200 and
    // old 100 come to just under 170 and give 169. The clamp matters for weights outside 0 to 1.
    for (int first = 0; first < 256; ++first)
      for (int second = 0; second < 256; ++second)
        v[size_t(first) * 256 + size_t(second)] = uint8_t(std::clamp(int(a * first + b * second), 0, 255));
  }
  uint32_t Mix(uint32_t first, uint32_t second) const {
    uint32_t out = 0xFF000000u;
    for (int shift : {0, 8, 16})
      out |= uint32_t(v[((first >> shift) & 0xFF) * 256 + ((second >> shift) & 0xFF)]) << shift;
    return out;
  }
};

// The same, each row of 256 made when its first value is met.
class LazyMixTable {
 public:
  LazyMixTable(double a, double b) : a_(a), b_(b) {}
  // A lookup may fill a row, so one table must not be shared between threads.
  uint32_t Mix(uint32_t first, uint32_t second) {
    uint32_t out = 0xFF000000u;
    for (int shift : {0, 8, 16}) out |= uint32_t(Row((first >> shift) & 0xFF)[(second >> shift) & 0xFF]) << shift;
    return out;
  }

 private:
  const uint8_t* Row(uint32_t first) {
    uint8_t* row = v_.data() + size_t(first) * 256;
    if (!made_[first]) {
      for (int second = 0; second < 256; ++second)
        row[second] = uint8_t(std::clamp(int(a_ * int(first) + b_ * second), 0, 255));
      made_[first] = true;
    }
    return row;
  }
  double a_, b_;
  std::array<uint8_t, 256 * 256> v_;
  // Only the flags start out cleared; the table bytes do not, so they must be read through Row.
  std::array<bool, 256> made_{};
};

// One band per 500000 pixels, limited by the cores: 2000 by 1000 pixels asks for 4.
int Bands(const Rect& a) { return std::max(1, std::min<int>(UsableCores(), int(int64_t(a.Width()) * a.Height() / 500000))); }

// The part of the picture `before` covers.
Rect Covered(const Bitmap& before, QPoint origin) {
  return before.Bounds().Translated(origin.x(), origin.y());
}

// Rows [from, to) of `a` by w / 256, exact in integers, two channels a multiply.
void BlendRows256(uint8_t* base, size_t stride, const Bitmap& before, QPoint origin, const Rect& a, int from, int to,
                  uint32_t w) {
  const uint32_t k = 256 - w;
  for (int y = from; y < to; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(base + size_t(y) * stride);
    const uint32_t* old = before.Row32(y - origin.y());
    for (int x = a.left; x < a.right; ++x) {
      const uint32_t n = row[x], o = old[x - origin.x()];
      if (!((n ^ o) & 0xFFFFFF)) continue;
      // Red and blue are multiplied together. The weights add up to 256, so a channel's sum is at
      // most 255 * 256 = 65280 and cannot carry into its neighbour. New 200 and old 100 at w = 64
      // give (200 * 192 + 100 * 64) >> 8 = 175.
      const uint32_t rb = (((n & 0xFF00FF) * k + (o & 0xFF00FF) * w) >> 8) & 0xFF00FF;
      const uint32_t g = (((n & 0xFF00) * k + (o & 0xFF00) * w) >> 8) & 0xFF00;
      row[x] = 0xFF000000u | rb | g;
    }
  }
}

}  // namespace

float TransparencyWeight(int percent) { return float(percent * 0.01); }
// 1/256 is exact in binary, so BlendTowards gets the same whole number back: 64 becomes 0.25, then
// 64 again.
float Weight256(int w) { return float(w * 0.00390625); }

void BlendTowards(Bitmap& picture, const Bitmap& before, const Rect& area, float weight, QPoint origin) {
  const Rect a = area.Normalized().Intersected(picture.Bounds()).Intersected(Covered(before, origin));
  if (a.IsEmpty()) return;
  const double keep = 1.0 - double(weight), back = double(weight);
  const double w256 = double(weight) * 256.0;
  if (w256 == double(int(w256)) && w256 >= 0 && w256 <= 256) {
    // A weight of whole 256ths (every gradient band, 0 %, 25 %, 50 %, ...):
    // the blend is exact in integers, two channels a multiply.
    uint8_t* const base = picture.ScanLine(0);
    const size_t stride = size_t(picture.BytesPerLine());
    ForEachRowBand(a.Height(), Bands(a), [&](int from, int to) {
      BlendRows256(base, stride, before, origin, a, a.top + from, a.top + to, uint32_t(w256));
    });
    return;
  }
  // The limit is four times the 65536 entries a full table has to compute.
  if (int64_t(a.Width()) * a.Height() < 4 * 65536) {
    // Few pixels: only the rows of the table for the new values met are
    // made, on this thread.
    LazyMixTable table(keep, back);
    for (int y = a.top; y < a.bottom; ++y) {
      uint32_t* row = picture.Row32(y);
      const uint32_t* old = before.Row32(y - origin.y());
      for (int x = a.left; x < a.right; ++x)
        if ((row[x] ^ old[x - origin.x()]) & 0xFFFFFF) row[x] = table.Mix(row[x], old[x - origin.x()]);
    }
    return;
  }
  // Filled before the bands start and only read afterwards, so they can share it.
  const MixTable table(keep, back);
  uint8_t* const base = picture.ScanLine(0);
  const size_t stride = size_t(picture.BytesPerLine());
  ForEachRowBand(a.Height(), Bands(a), [&](int from, int to) {
    for (int y = a.top + from; y < a.top + to; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(base + size_t(y) * stride);
      const uint32_t* old = before.Row32(y - origin.y());
      for (int x = a.left; x < a.right; ++x)
        if ((row[x] ^ old[x - origin.x()]) & 0xFFFFFF) row[x] = table.Mix(row[x], old[x - origin.x()]);
    }
  });
}

void BlendTowards256(Bitmap& picture, const Bitmap& before, const std::vector<WeightedRect>& parts, QPoint origin) {
  std::vector<WeightedRect> inside;
  int64_t pixels = 0;
  for (const WeightedRect& p : parts) {
    const Rect a = p.area.Normalized().Intersected(picture.Bounds()).Intersected(Covered(before, origin));
    if (a.IsEmpty()) continue;
    // A weight above 256 would make the unsigned 256 - w in BlendRows256 wrap.
    inside.push_back({a, std::clamp(p.w256, 0, 256)});
    pixels += int64_t(a.Width()) * a.Height();
  }
  if (inside.empty()) return;
  uint8_t* const base = picture.ScanLine(0);  // once, before the threads
  const size_t stride = size_t(picture.BytesPerLine());
  // Whole rectangles are shared out, so a single large one stays on one thread. Overlapping ones
  // could have two threads writing the same pixel.
  const int threads = std::clamp(int(pixels / 500000), 1, UsableCores());
  ForEachRowBand(int(inside.size()), threads, [&](int from, int to) {
    for (int i = from; i < to; ++i) {
      const WeightedRect& p = inside[size_t(i)];
      BlendRows256(base, stride, before, origin, p.area, p.area.top, p.area.bottom, uint32_t(p.w256));
    }
  });
}
