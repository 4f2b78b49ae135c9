#include "imageops/engine/ColourOps.h"

#include <atomic>
#include <cstring>
#include <vector>

namespace imageops {
namespace {

// s / 17 for every s the kernel can give (0 ... 17 * 255), by a multiply.
constexpr uint32_t DivideBy17(uint32_t s) { return (s * 61681u) >> 20; }
constexpr bool DivisionExact() {
  for (uint32_t s = 0; s <= 17 * 255; ++s)
    if (DivideBy17(s) != s / 17) return false;
  return true;
}
static_assert(DivisionExact());

}  // namespace

void Invert(Bitmap& target) {
  if (target.IsEmpty()) return;
  const int w = target.Width(), h = target.Height();
  if (target.Format() == PixelFormat::pf24bit) {
    const Rows32 rows(target);
    ForEachRowChunk(h, int64_t(w) * h, [&](int begin, int end) {
      for (int y = begin; y < end; ++y) {
        uint32_t* row = rows[y];
        for (int x = 0; x < w; ++x) row[x] ^= 0x00FFFFFFu;
      }
    });
    return;
  }
  const uint8_t mask = target.Format() == PixelFormat::pf4bit ? 0x0F : 0xFF;
  // The inverted indices must name palette entries: a short palette is
  // filled up with black.
  std::vector<Colour> palette = target.Palette();
  if (palette.size() < size_t(mask) + 1) {
    palette.resize(size_t(mask) + 1, 0);
    target.SetPalette(palette);
  }
  uint8_t* base = target.Image().bits();
  const qsizetype stride = target.Image().bytesPerLine();
  ForEachRowChunk(h, int64_t(w) * h, [&](int begin, int end) {
    for (int y = begin; y < end; ++y) {
      uint8_t* row = base + stride * y;
      for (int x = 0; x < w; ++x) row[x] = uint8_t(row[x] ^ mask);
    }
  });
}

int64_t ReplaceColour(Bitmap& target, Colour from, Colour to) {
  if (target.IsEmpty() || target.Format() != PixelFormat::pf24bit) return 0;
  const int w = target.Width(), h = target.Height();
  const uint32_t old = ColourToPixel32(from) & 0xFFFFFFu, now = ColourToPixel32(to);
  const Rows32 rows(target);
  std::atomic<int64_t> changed{0};
  ForEachRowChunk(h, int64_t(w) * h, [&](int begin, int end) {
    int64_t n = 0;
    for (int y = begin; y < end; ++y) {
      uint32_t* row = rows[y];
      for (int x = 0; x < w; ++x)
        if ((row[x] & 0xFFFFFFu) == old) row[x] = now, ++n;
    }
    changed += n;
  });
  return changed.load();
}

Bitmap Smoothed(const Bitmap& source, const Progress& progress) {
  if (source.Format() != PixelFormat::pf24bit) {
    Bitmap wide = Smoothed(source.Converted(PixelFormat::pf24bit), progress);
    wide.SetFormat(source.Format());
    return wide;
  }
  const int w = source.Width(), h = source.Height();
  if (w < 3 || h < 3) {
    if (progress) progress(100);
    return source;
  }
  Bitmap out = Unfilled(w, h);
  const ConstRows32 in(source);
  const Rows32 to(out);
  const size_t bytes = size_t(w) * 4;
  // Byte by byte over the B, G, R, A lanes of a row: the column sums
  // a + 2b + c of the rows above, at and below, then the row sums
  // left + 2 centre + right of those plus the centre once more (the 5 in the
  // middle is the 4 of the separable 1-2-1 kernel and 1). The alpha lane
  // gives 17 * 255 / 17 = 255 again.
  ForEachRowChunk(
      h, int64_t(w) * h,
      [&](int begin, int end) {
        std::vector<uint16_t> column(bytes);
        for (int y = begin; y < end; ++y) {
          uint8_t* d = reinterpret_cast<uint8_t*>(to[y]);
          const uint8_t* b = reinterpret_cast<const uint8_t*>(in[y]);
          if (y == 0 || y == h - 1) {
            std::memcpy(d, b, bytes);
            continue;
          }
          const uint8_t* a = reinterpret_cast<const uint8_t*>(in[y - 1]);
          const uint8_t* c = reinterpret_cast<const uint8_t*>(in[y + 1]);
          uint16_t* v = column.data();
          for (size_t i = 0; i < bytes; ++i) v[i] = uint16_t(a[i] + 2 * b[i] + c[i]);
          for (size_t i = 4; i + 4 < bytes; ++i)
            d[i] = uint8_t(DivideBy17(uint32_t(v[i - 4]) + 2u * v[i] + v[i + 4] + b[i]));
          to[y][0] = in[y][0];
          to[y][w - 1] = in[y][w - 1];
        }
      },
      progress);
  return out;
}

}  // namespace imageops
