// Rectangle copies: plain, mirrored, stretched (nearest pixel, or exact area
// averaging in the halftone stretch mode) and the raster operations that
// ignore the source.
#include <cstring>
#include <numeric>
#include <optional>
#include <vector>

#include "picture/Canvas.h"
#include "picture/CanvasSurface.h"
#include "picture/Palette.h"

using namespace canvas_detail;

namespace {

// Writes 0xFFRRGGBB words into row y of a bitmap of any format.
class RowWriter {
 public:
  explicit RowWriter(Bitmap& target) : target_(target) {
    if (target.Format() != PixelFormat::pf24bit) nearest_.emplace(target.Palette());
  }
  void Put(int x, int y, uint32_t word) {
    if (y != y_) {
      y_ = y;
      row_ = target_.ScanLine(y);
    }
    if (!nearest_) {
      reinterpret_cast<uint32_t*>(row_)[x] = word | 0xFF000000u;
      return;
    }
    row_[x] = uint8_t(nearest_->Index(Pixel32ToColour(word)));
  }

 private:
  Bitmap& target_;
  int y_ = -1;
  uint8_t* row_ = nullptr;
  std::optional<NearestColourCache> nearest_;
};

// One axis of an area-averaging resample from `srcLen` source pixels onto
// `dstLen` destination pixels: destination pixel i takes the source pixels
// under it with integer weights that add up to `total`.
struct AxisTaps {
  std::vector<int> first, count;  // per destination pixel, into index/weight
  std::vector<int> index;         // source pixel (already offset and clamped)
  std::vector<uint32_t> weight;
  uint32_t total = 1;

  AxisTaps(int srcStart, int srcLen, int dstLen, bool mirror, int srcLimit) {
    const int64_t g = std::gcd(int64_t(srcLen), int64_t(dstLen));
    const int64_t srcUnit = dstLen / g;  // length of a source pixel
    const int64_t dstUnit = srcLen / g;  // length of a destination pixel
    total = uint32_t(dstUnit);
    first.resize(size_t(dstLen));
    count.resize(size_t(dstLen));
    for (int i = 0; i < dstLen; ++i) {
      const int j = mirror ? dstLen - 1 - i : i;
      const int64_t start = j * dstUnit, end = start + dstUnit;
      first[size_t(i)] = int(index.size());
      for (int64_t k = start / srcUnit; k * srcUnit < end; ++k) {
        const int64_t w = std::min(end, (k + 1) * srcUnit) - std::max(start, k * srcUnit);
        if (w <= 0) continue;
        int s = int(srcStart + k);
        s = std::clamp(s, 0, srcLimit - 1);
        index.push_back(s);
        weight.push_back(uint32_t(w));
      }
      count[size_t(i)] = int(index.size()) - first[size_t(i)];
    }
  }
};

inline uint32_t RoundedQuotient(uint64_t sum, uint64_t total, double inverse) {
  const uint64_t half = total / 2;
  uint64_t q = uint64_t(double(sum) * inverse + 0.5);
  while (q > 0 && q * total > sum + half) --q;
  while ((q + 1) * total <= sum + half) ++q;
  return uint32_t(q);
}

}  // namespace

void Canvas::CopyRect(const Rect& destRect, const Bitmap& srcIn, const Rect& srcRect) {
  Bitmap& target = *target_;
  const Rect dn = destRect.Normalized();

  if (copyMode == CopyMode::cmWhiteness || copyMode == CopyMode::cmDstInvert) {
    const Rect a = dn.Intersected(target.Bounds());
    if (a.IsEmpty()) return;
    const bool invert = copyMode == CopyMode::cmDstInvert;
    if (target.Format() == PixelFormat::pf24bit) {
      for (int y = a.top; y < a.bottom; ++y) {
        uint32_t* row = target.Row32(y);
        for (int x = a.left; x < a.right; ++x) row[x] = invert ? row[x] ^ 0x00FFFFFFu : 0xFFFFFFFFu;
      }
      return;
    }
    // Indexed: every bit of the index is inverted (an index the palette does
    // not hold leaves the pixel alone); whiteness is the nearest white.
    const int mask = target.Format() == PixelFormat::pf4bit ? 0xF : 0xFF;
    const int count = int(target.Palette().size());
    const uint8_t white = uint8_t(NearestPaletteIndex(target.Palette(), 0xFFFFFF));
    for (int y = a.top; y < a.bottom; ++y) {
      uint8_t* row = target.ScanLine(y);
      for (int x = a.left; x < a.right; ++x) {
        if (!invert) {
          row[x] = white;
          continue;
        }
        const int v = (row[x] ^ mask) & mask;
        if (v < count) row[x] = uint8_t(v);
      }
    }
    return;
  }

  // Copying a bitmap onto itself reads from the picture as it was.
  std::optional<Bitmap> own;
  if (&srcIn == target_) own.emplace(srcIn);
  const Bitmap& src = own ? *own : srcIn;
  if (src.IsEmpty() || target.IsEmpty()) return;

  const Rect sn = srcRect.Normalized();
  if (dn.IsEmpty() || sn.IsEmpty()) return;
  const bool mirrorX = (destRect.right < destRect.left) != (srcRect.right < srcRect.left);
  const bool mirrorY = (destRect.bottom < destRect.top) != (srcRect.bottom < srcRect.top);
  const int dw = dn.Width(), dh = dn.Height(), sw = sn.Width(), sh = sn.Height();

  if (dw == sw && dh == sh && !mirrorX && !mirrorY) {
    // Same size: clipped to both bitmaps.
    const int dx = dn.left - sn.left, dy = dn.top - sn.top;
    const Rect a = sn.Intersected(src.Bounds()).Translated(dx, dy).Intersected(target.Bounds());
    if (a.IsEmpty()) return;
    const bool sameIndexed = src.Format() != PixelFormat::pf24bit && src.Format() == target.Format() &&
                             src.Palette() == target.Palette();
    if (src.Format() == PixelFormat::pf24bit && target.Format() == PixelFormat::pf24bit) {
      for (int y = a.top; y < a.bottom; ++y)
        std::memcpy(target.Row32(y) + a.left, src.Row32(y - dy) + (a.left - dx), size_t(a.Width()) * 4);
      return;
    }
    if (sameIndexed) {
      for (int y = a.top; y < a.bottom; ++y)
        std::memcpy(target.ScanLine(y) + a.left, src.ScanLine(y - dy) + (a.left - dx), size_t(a.Width()));
      return;
    }
    RowWriter writer(target);
    for (int y = a.top; y < a.bottom; ++y)
      for (int x = a.left; x < a.right; ++x) writer.Put(x, y, ColourToPixel32(src.Pixel(x - dx, y - dy)));
    return;
  }

  const Rect a = dn.Intersected(target.Bounds());
  if (a.IsEmpty()) return;
  const QImage srcImage = src.ToRgb32();
  auto srcRow = [&](int y) { return reinterpret_cast<const uint32_t*>(srcImage.constScanLine(y)); };
  RowWriter writer(target);

  if (stretchMode != StretchMode::smHalftone) {
    // Nearest pixel: destination pixel i takes the source pixel under its centre.
    std::vector<int> mapX(size_t(a.Width()));
    for (int x = a.left; x < a.right; ++x) {
      int i = x - dn.left;
      if (mirrorX) i = dw - 1 - i;
      const int s = sn.left + int((int64_t(2 * i + 1) * sw) / (2 * int64_t(dw)));
      mapX[size_t(x - a.left)] = std::clamp(s, 0, src.Width() - 1);
    }
    for (int y = a.top; y < a.bottom; ++y) {
      int j = y - dn.top;
      if (mirrorY) j = dh - 1 - j;
      const int sy = std::clamp(sn.top + int((int64_t(2 * j + 1) * sh) / (2 * int64_t(dh))), 0, src.Height() - 1);
      const uint32_t* row = srcRow(sy);
      for (int x = a.left; x < a.right; ++x) writer.Put(x, y, row[mapX[size_t(x - a.left)]]);
    }
    return;
  }

  // Halftone: every destination pixel is the exact area average of the
  // source under it, rounded to the nearest value.
  const AxisTaps tx(sn.left, sw, dw, mirrorX, src.Width());
  const AxisTaps ty(sn.top, sh, dh, mirrorY, src.Height());
  const uint64_t total = uint64_t(tx.total) * ty.total;
  const double inverse = 1.0 / double(total);
  const int x0 = a.left - dn.left, x1 = a.right - dn.left;  // destination columns needed
  const size_t cols = size_t(x1 - x0);
  std::vector<uint32_t> lastBuf(cols * 3);
  std::vector<uint64_t> acc(cols * 3);
  int lastRow = -1;
  auto horizontal = [&](int sy, std::vector<uint32_t>& out) {
    const uint32_t* row = srcRow(sy);
    for (size_t c = 0; c < cols; ++c) {
      const size_t i = size_t(x0) + c;
      uint32_t r = 0, g = 0, b = 0;
      const int f = tx.first[i], n = tx.count[i];
      for (int k = 0; k < n; ++k) {
        const uint32_t p = row[tx.index[size_t(f + k)]], w = tx.weight[size_t(f + k)];
        r += ((p >> 16) & 0xFF) * w;
        g += ((p >> 8) & 0xFF) * w;
        b += (p & 0xFF) * w;
      }
      out[c * 3] = r;
      out[c * 3 + 1] = g;
      out[c * 3 + 2] = b;
    }
  };
  for (int y = a.top; y < a.bottom; ++y) {
    const size_t j = size_t(y - dn.top);
    std::fill(acc.begin(), acc.end(), 0);
    const int f = ty.first[j], n = ty.count[j];
    for (int k = 0; k < n; ++k) {
      const int sy = ty.index[size_t(f + k)];
      const uint64_t w = ty.weight[size_t(f + k)];
      if (sy != lastRow) {
        horizontal(sy, lastBuf);
        lastRow = sy;
      }
      const uint32_t* h = lastBuf.data();
      for (size_t c = 0; c < cols * 3; ++c) acc[c] += uint64_t(h[c]) * w;
    }
    for (size_t c = 0; c < cols; ++c) {
      const uint32_t r = RoundedQuotient(acc[c * 3], total, inverse);
      const uint32_t g = RoundedQuotient(acc[c * 3 + 1], total, inverse);
      const uint32_t b = RoundedQuotient(acc[c * 3 + 2], total, inverse);
      writer.Put(a.left + int(c), y, (r << 16) | (g << 8) | b);
    }
  }
}

void Canvas::Draw(int x, int y, const Bitmap& src) {
  CopyRect({x, y, x + src.Width(), y + src.Height()}, src, src.Bounds());
}

void Canvas::StretchDraw(const Rect& destRect, const Bitmap& src) { CopyRect(destRect, src, src.Bounds()); }
