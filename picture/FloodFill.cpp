// Flood fill: a scan-line fill with an explicit stack of seeds (no
// recursion), so any picture size works. The area is decided on the picture
// as it was: a mask records the filled pixels, so a hatch or pattern brush
// that leaves some pixels in their old colour, or a brush of the very colour
// being filled, cannot make the fill run twice over a pixel.
#include <cstring>
#include <vector>

#include "picture/Canvas.h"
#include "picture/CanvasSurface.h"

using namespace canvas_detail;

namespace {

struct Seed {
  int x, y;
};

// Pixels: a functor telling whether pixel x of row y belongs to the area
// by its value; Paint: writes the brush over [x0, x1] of row y.
template <typename Inside, typename Paint>
void ScanFill(int width, int height, int x, int y, Inside inside, Paint paint) {
  std::vector<uint8_t> done(size_t(width) * size_t(height), 0);
  std::vector<Seed> stack;
  stack.push_back({x, y});
  while (!stack.empty()) {
    const Seed s = stack.back();
    stack.pop_back();
    uint8_t* doneRow = done.data() + size_t(s.y) * size_t(width);
    if (doneRow[s.x] || !inside(s.x, s.y)) continue;
    int x0 = s.x, x1 = s.x;
    while (x0 > 0 && !doneRow[x0 - 1] && inside(x0 - 1, s.y)) --x0;
    while (x1 + 1 < width && !doneRow[x1 + 1] && inside(x1 + 1, s.y)) ++x1;
    std::memset(doneRow + x0, 1, size_t(x1 - x0 + 1));
    paint(x0, x1, s.y);
    for (int ny : {s.y - 1, s.y + 1}) {
      if (ny < 0 || ny >= height) continue;
      const uint8_t* nextDone = done.data() + size_t(ny) * size_t(width);
      int i = x0;
      while (i <= x1) {
        if (nextDone[i] || !inside(i, ny)) {
          ++i;
          continue;
        }
        stack.push_back({i, ny});
        while (i <= x1 && !nextDone[i] && inside(i, ny)) ++i;
      }
    }
  }
}

}  // namespace

void Canvas::FloodFill(int x, int y, Colour c, FillStyle style) {
  Bitmap& b = *target_;
  if (x < 0 || y < 0 || x >= b.Width() || y >= b.Height()) return;
  const BrushSampler sampler(brush, b);
  if (!sampler.Paints()) return;
  c &= 0xFFFFFF;
  const bool surface = style == FillStyle::fsSurface;
  const int w = b.Width(), h = b.Height();

  if (b.Format() == PixelFormat::pf24bit) {
    uchar* bits = b.Image().bits();
    const qsizetype stride = b.Image().bytesPerLine();
    auto row = [&](int yy) { return reinterpret_cast<uint32_t*>(bits + yy * stride); };
    const uint32_t key = ColourToPixel32(c) & 0xFFFFFF;
    auto inside = [&](int xx, int yy) { return ((row(yy)[xx] & 0xFFFFFF) == key) == surface; };
    auto paint = [&](int x0, int x1, int yy) {
      uint32_t* r = row(yy);
      if (sampler.IsSolid()) {
        const uint32_t word = sampler.SolidWord();
        for (int i = x0; i <= x1; ++i) r[i] = word;
        return;
      }
      for (int i = x0; i <= x1; ++i) {
        uint32_t word;
        if (sampler.Sample(i, yy, word)) r[i] = word;
      }
    };
    ScanFill(w, h, x, y, inside, paint);
    return;
  }

  // Indexed: compare by the colour each index stands for.
  bool match[256] = {};
  const std::vector<Colour>& palette = b.Palette();
  for (size_t i = 0; i < 256; ++i) match[i] = ((i < palette.size() ? palette[i] : 0) == c) == surface;
  uchar* bits = b.Image().bits();
  const qsizetype stride = b.Image().bytesPerLine();
  auto inside = [&](int xx, int yy) { return match[bits[yy * stride + xx]]; };
  auto paint = [&](int x0, int x1, int yy) {
    uchar* r = bits + yy * stride;
    for (int i = x0; i <= x1; ++i) {
      uint32_t word;
      if (sampler.Sample(i, yy, word)) r[i] = uchar(word & 0xFF);
    }
  };
  ScanFill(w, h, x, y, inside, paint);
}
