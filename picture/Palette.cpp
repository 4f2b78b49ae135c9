#include "picture/Palette.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>

namespace {

std::vector<Colour> MakeSystem16() {
  return {RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
          RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
          RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
          RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};
}

// The 20 static system colours (10 at each end), the 6x6x6 cube at levels
// 0, 51, ..., 255 and 20 grays between the cube's gray levels.
std::vector<Colour> MakeHalftone256() {
  std::vector<Colour> p;
  p.reserve(256);
  const Colour first[10] = {RGB(0, 0, 0),       RGB(128, 0, 0),     RGB(0, 128, 0),
                            RGB(128, 128, 0),   RGB(0, 0, 128),     RGB(128, 0, 128),
                            RGB(0, 128, 128),   RGB(192, 192, 192), RGB(192, 220, 192),
                            RGB(166, 202, 240)};
  const Colour last[10] = {RGB(255, 251, 240), RGB(160, 160, 164), RGB(128, 128, 128),
                           RGB(255, 0, 0),     RGB(0, 255, 0),     RGB(255, 255, 0),
                           RGB(0, 0, 255),     RGB(255, 0, 255),   RGB(0, 255, 255),
                           RGB(255, 255, 255)};
  for (Colour c : first) p.push_back(c);
  for (int b = 0; b < 6; ++b)
    for (int g = 0; g < 6; ++g)
      for (int r = 0; r < 6; ++r) p.push_back(RGB(r * 51, g * 51, b * 51));
  // Grays: in each of the 5 gaps between cube grays, 4 evenly spaced levels.
  for (int gap = 0; gap < 5; ++gap)
    for (int k = 1; k <= 4; ++k) {
      int v = gap * 51 + (k * 51 + 2) / 5;
      p.push_back(RGB(v, v, v));
    }
  for (Colour c : last) p.push_back(c);
  return p;
}

}  // namespace

const std::vector<Colour>& SystemPalette16() {
  static const std::vector<Colour> p = MakeSystem16();
  return p;
}

const std::vector<Colour>& HalftonePalette256() {
  static const std::vector<Colour> p = MakeHalftone256();
  return p;
}

int NearestPaletteIndex(const std::vector<Colour>& palette, Colour c) {
  int best = 0;
  int bestDist = 1 << 30;
  const int r = RedOf(c), g = GreenOf(c), b = BlueOf(c);
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const int dr = r - RedOf(palette[i]), dg = g - GreenOf(palette[i]), db = b - BlueOf(palette[i]);
    const int d = dr * dr + dg * dg + db * db;
    if (d < bestDist) {
      bestDist = d;
      best = int(i);
      if (d == 0) break;
    }
  }
  return best;
}

NearestColourCache::NearestColourCache(const std::vector<Colour>& palette) : palette_(palette), cells_(32768) {}

// The entries that are nearest to at least one colour of the cell: those
// whose smallest distance to the cell's box is no more than the largest
// distance from the box to the entry that is farthest from it at worst the
// least. Listed in index order, so that a search over them breaks ties as
// the full search does.
void NearestColourCache::FindCandidates(int cell) {
  const int lo[3] = {((cell >> 10) & 31) << 3, ((cell >> 5) & 31) << 3, (cell & 31) << 3};
  auto channels = [](Colour c) { return std::array<int, 3>{RedOf(c), GreenOf(c), BlueOf(c)}; };
  nearDistance_.resize(palette_.size());
  int bound = 1 << 30;
  for (size_t i = 0; i < palette_.size(); ++i) {
    const std::array<int, 3> p = channels(palette_[i]);
    int nearD = 0, farD = 0;
    for (int k = 0; k < 3; ++k) {
      const int a = lo[k], b = lo[k] + 7;
      const int inside = p[k] < a ? a - p[k] : p[k] > b ? p[k] - b : 0;
      const int far = std::max(std::abs(p[k] - a), std::abs(p[k] - b));
      nearD += inside * inside;
      farD += far * far;
    }
    nearDistance_[i] = nearD;
    bound = std::min(bound, farD);
  }
  Cell& c = cells_[size_t(cell)];
  c.at = int32_t(candidates_.size());
  for (size_t i = 0; i < palette_.size(); ++i)
    if (nearDistance_[i] <= bound) candidates_.push_back(uint16_t(i));
  c.count = uint16_t(candidates_.size() - size_t(c.at));
  if (c.count == 1) {
    // One entry is nearest to the whole cell: every colour of it has its answer.
    c.value = int16_t(candidates_.back());
    candidates_.pop_back();
  }
}

int NearestColourCache::Index(Colour c) {
  c &= 0xFFFFFF;
  const int cell = ((RedOf(c) >> 3) << 10) | ((GreenOf(c) >> 3) << 5) | (BlueOf(c) >> 3);
  Cell& e = cells_[size_t(cell)];
  if (e.key == c || e.count == 1) return e.value;
  e.key = c;
  if (palette_.size() > 65535) {
    e.value = int16_t(NearestPaletteIndex(palette_, c));
    return e.value;
  }
  if (e.at < 0) {
    FindCandidates(cell);
    if (e.count == 1) return e.value;
  }
  const uint16_t* list = candidates_.data() + e.at;
  const int n = e.count;
  const int r = RedOf(c), g = GreenOf(c), b = BlueOf(c);
  int best = 0, bestDist = 1 << 30;
  for (int k = 0; k < n; ++k) {
    const Colour p = palette_[list[k]];
    const int dr = r - RedOf(p), dg = g - GreenOf(p), db = b - BlueOf(p);
    const int d = dr * dr + dg * dg + db * db;
    if (d < bestDist) {
      bestDist = d;
      best = list[k];
      if (d == 0) break;
    }
  }
  e.value = int16_t(best);
  return best;
}
