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

int Bands(const Rect& a) { return std::max(1, std::min<int>(UsableCores(), int(int64_t(a.Width()) * a.Height() / 500000))); }

}  // namespace

float TransparencyWeight(int percent) { return float(percent * 0.01); }
float Weight256(int w) { return float(w * 0.00390625); }

void BlendTowards(Bitmap& picture, const Bitmap& before, const Rect& area, float weight) {
  const Rect a = area.Normalized().Intersected(picture.Bounds()).Intersected(before.Bounds());
  if (a.IsEmpty()) return;
  const MixTable table(1.0 - double(weight), double(weight));
  uint8_t* const base = picture.ScanLine(0);
  const size_t stride = size_t(picture.BytesPerLine());
  ForEachRowBand(a.Height(), Bands(a), [&](int from, int to) {
    for (int y = a.top + from; y < a.top + to; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(base + size_t(y) * stride);
      const uint32_t* old = before.Row32(y);
      for (int x = a.left; x < a.right; ++x)
        if ((row[x] ^ old[x]) & 0xFFFFFF) row[x] = table.Mix(row[x], old[x]);
    }
  });
}
