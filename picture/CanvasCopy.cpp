// Rectangle copies: plain, mirrored, stretched (nearest pixel, or exact area
// averaging in the halftone stretch mode) and the raster operations that
// ignore the source.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <optional>
#include <type_traits>
#include <vector>

#include "picture/Canvas.h"
#include "picture/CanvasSurface.h"
#include "picture/Palette.h"
#include "picture/RowThreads.h"

using namespace canvas_detail;

namespace {

// Writes 0xFFRRGGBB words into row y of a bitmap of any format. The rows
// are found from the pixels' base address, taken once by the caller, so
// that writers on several threads never touch the bitmap object itself.
class RowWriter {
 public:
  RowWriter(Bitmap& target, uint8_t* base) : base_(base), stride_(size_t(target.BytesPerLine())) {
    if (target.Format() != PixelFormat::pf24bit) nearest_.emplace(target.Palette());
  }
  explicit RowWriter(Bitmap& target) : RowWriter(target, target.ScanLine(0)) {}
  void Put(int x, int y, uint32_t word) {
    if (y != y_) {
      y_ = y;
      row_ = base_ + size_t(y) * stride_;
    }
    if (!nearest_) {
      reinterpret_cast<uint32_t*>(row_)[x] = word | 0xFF000000u;
      return;
    }
    row_[x] = uint8_t(nearest_->Index(Pixel32ToColour(word)));
  }

 private:
  uint8_t* base_;
  size_t stride_;
  int y_ = -1;
  uint8_t* row_ = nullptr;
  std::optional<NearestColourCache> nearest_;
};

// One axis of an area-averaging resample from `srcLen` source pixels onto
// `dstLen` destination pixels: destination pixel i takes the source pixels
// under it with integer weights that add up to `total`.
struct AxisTaps {
  std::vector<int> first, count;  // per needed destination pixel, into index/weight
  std::vector<int> index;         // source pixel (already offset and clamped)
  std::vector<uint32_t> weight;
  uint64_t total = 1;

  // Destination pixels [from, to) only.
  AxisTaps(int64_t srcStart, int64_t srcLen, int64_t dstLen, bool mirror, int srcLimit, int64_t from, int64_t to) {
    const int64_t g = std::gcd(srcLen, dstLen);
    const int64_t srcUnit = dstLen / g;  // length of a source pixel
    const int64_t dstUnit = srcLen / g;  // length of a destination pixel
    total = uint64_t(dstUnit);
    first.resize(size_t(to - from));
    count.resize(size_t(to - from));
    for (int64_t i = from; i < to; ++i) {
      const int64_t j = mirror ? dstLen - 1 - i : i;
      const __int128 start = __int128(j) * dstUnit, end = start + dstUnit;
      const size_t slot = size_t(i - from);
      first[slot] = int(index.size());
      // Source pixels k (relative to srcStart) under [start, end); those
      // beyond the source's edges count as its edge pixels.
      const int64_t kFirst = int64_t(start / srcUnit), kLast = int64_t((end - 1) / srcUnit);
      const int64_t kValidFirst = -srcStart, kValidLast = int64_t(srcLimit) - 1 - srcStart;
      auto overlap = [&](int64_t k0, int64_t k1) {  // of pixels k0..k1 with [start, end)
        const __int128 lo = std::max<__int128>(start, __int128(k0) * srcUnit);
        const __int128 hi = std::min<__int128>(end, __int128(k1 + 1) * srcUnit);
        return hi > lo ? uint64_t(hi - lo) : uint64_t(0);
      };
      auto add = [&](int pixel, uint64_t w) {
        if (w == 0) return;
        if (!index.empty() && int(index.size()) > first[slot] && index.back() == pixel) {
          weight.back() += uint32_t(w);
          return;
        }
        index.push_back(pixel);
        weight.push_back(uint32_t(w));
      };
      if (kFirst < kValidFirst) add(0, overlap(kFirst, std::min(kLast, kValidFirst - 1)));
      for (int64_t k = std::max(kFirst, kValidFirst); k <= std::min(kLast, kValidLast); ++k)
        add(int(srcStart + k), overlap(k, k));
      if (kLast > kValidLast) add(srcLimit - 1, overlap(std::max(kFirst, kValidLast + 1), kLast));
      count[slot] = int(index.size()) - first[slot];
    }
  }
};

// The pixels of `region` (inside the bitmap) as a bitmap of their own.
Bitmap Excerpt(const Bitmap& b, const Rect& region) {
  const bool indexed = b.Format() != PixelFormat::pf24bit;
  Bitmap out = indexed ? Bitmap(region.Width(), region.Height(), b.Format(), b.Palette())
                       : Bitmap(region.Width(), region.Height());
  const size_t bytes = size_t(region.Width()) * (indexed ? 1 : 4);
  const size_t offset = size_t(region.left) * (indexed ? 1 : 4);
  for (int y = 0; y < region.Height(); ++y) std::memcpy(out.ScanLine(y), b.ScanLine(region.top + y) + offset, bytes);
  return out;
}

inline uint32_t RoundedQuotient(uint64_t sum, uint64_t total, double inverse) {
  const uint64_t half = total / 2;
  uint64_t q = uint64_t(double(sum) * inverse + 0.5);
  while (q > 0 && q * total > sum + half) --q;
  while ((q + 1) * total <= sum + half) ++q;
  return uint32_t(q);
}

// The horizontal taps laid out with the same count for every column (padded
// with weight 0), so that the inner loop has a fixed length.
template <typename Sum>
struct FixedTaps {
  int most = 1;
  std::vector<int> index;
  std::vector<Sum> weight;
  FixedTaps(const AxisTaps& tx, size_t cols) {
    for (size_t c = 0; c < cols; ++c) most = std::max(most, tx.count[c]);
    index.assign(cols * size_t(most), 0);
    weight.assign(cols * size_t(most), Sum(0));
    for (size_t c = 0; c < cols; ++c)
      for (int k = 0; k < most; ++k) {
        const bool real = k < tx.count[c];
        const size_t from = size_t(tx.first[c] + (real ? k : 0));
        index[c * size_t(most) + size_t(k)] = tx.count[c] > 0 ? tx.index[from] : 0;
        weight[c * size_t(most) + size_t(k)] = real ? Sum(tx.weight[from]) : Sum(0);
      }
  }
};

// The rows [from, to) of `area` (counted from its top) of a halftone
// stretch: every destination pixel the exact area average of the source
// under it, rounded to the nearest value.
template <typename Sum, typename SrcRow>
void HalftoneRows(const FixedTaps<Sum>& taps, const AxisTaps& ty, uint64_t total, SrcRow srcRow, RowWriter& writer,
                  const Rect& area, int from, int to) {
  const double inverse = 1.0 / double(total);
  const size_t cols = size_t(area.Width());
  std::vector<Sum> lastBuf(cols * 3), acc(cols * 3);
  int lastRow = -1;
  const int most = taps.most;
  auto horizontalFixed = [&](const uint32_t* row, auto fixed) {
    constexpr int kTaps = decltype(fixed)::value;
    for (size_t c = 0; c < cols; ++c) {
      Sum r = 0, g = 0, b = 0;
      const int* idx = &taps.index[c * kTaps];
      const Sum* wt = &taps.weight[c * kTaps];
      for (int k = 0; k < kTaps; ++k) {
        const uint32_t p = row[idx[k]];
        const Sum w = wt[k];
        r += Sum((p >> 16) & 0xFF) * w;
        g += Sum((p >> 8) & 0xFF) * w;
        b += Sum(p & 0xFF) * w;
      }
      lastBuf[c * 3] = r;
      lastBuf[c * 3 + 1] = g;
      lastBuf[c * 3 + 2] = b;
    }
  };
  auto horizontal = [&](int sy) {
    const uint32_t* row = srcRow(sy);
    switch (most) {
      case 1: return horizontalFixed(row, std::integral_constant<int, 1>());
      case 2: return horizontalFixed(row, std::integral_constant<int, 2>());
      case 3: return horizontalFixed(row, std::integral_constant<int, 3>());
      case 4: return horizontalFixed(row, std::integral_constant<int, 4>());
      default: break;
    }
    for (size_t c = 0; c < cols; ++c) {
      Sum r = 0, g = 0, b = 0;
      const int* idx = &taps.index[c * size_t(most)];
      const Sum* wt = &taps.weight[c * size_t(most)];
      for (int k = 0; k < most; ++k) {
        const uint32_t p = row[idx[k]];
        r += Sum((p >> 16) & 0xFF) * wt[k];
        g += Sum((p >> 8) & 0xFF) * wt[k];
        b += Sum(p & 0xFF) * wt[k];
      }
      lastBuf[c * 3] = r;
      lastBuf[c * 3 + 1] = g;
      lastBuf[c * 3 + 2] = b;
    }
  };
  for (int j = from; j < to; ++j) {
    const int y = area.top + j;
    std::fill(acc.begin(), acc.end(), Sum(0));
    const int f = ty.first[size_t(j)], n = ty.count[size_t(j)];
    for (int k = 0; k < n; ++k) {
      const int sy = ty.index[size_t(f + k)];
      const Sum w = Sum(ty.weight[size_t(f + k)]);
      if (sy != lastRow) {
        horizontal(sy);
        lastRow = sy;
      }
      const Sum* h = lastBuf.data();
      Sum* out = acc.data();
      for (size_t c = 0; c < cols * 3; ++c) out[c] += h[c] * w;
    }
    for (size_t c = 0; c < cols; ++c) {
      const uint32_t r = RoundedQuotient(acc[c * 3], total, inverse);
      const uint32_t g = RoundedQuotient(acc[c * 3 + 1], total, inverse);
      const uint32_t b = RoundedQuotient(acc[c * 3 + 2], total, inverse);
      writer.Put(area.left + int(c), y, (r << 16) | (g << 8) | b);
    }
  }
}

// A whole halftone stretch of `area`, its rows shared out over threads.
template <typename Sum, typename SrcRow>
void Halftone(const AxisTaps& tx, const AxisTaps& ty, uint64_t total, SrcRow srcRow, Bitmap& target,
              const Rect& area) {
  const FixedTaps<Sum> taps(tx, size_t(area.Width()));
  uint8_t* const base = target.ScanLine(0);  // once: the threads share it
  // Work of a row: its columns' taps over the source rows it reads.
  int64_t rowsRead = 0;
  for (int c : ty.count) rowsRead += c;
  const int64_t workPerRow = int64_t(area.Width()) * taps.most * std::max<int64_t>(1, rowsRead / area.Height());
  ForEachRowBand(area.Height(), BandsForWork(int64_t(area.Height()) * workPerRow), [&](int from, int to) {
    RowWriter writer(target, base);
    HalftoneRows<Sum>(taps, ty, total, srcRow, writer, area, from, to);
  });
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

  Rect sn = srcRect.Normalized();
  if (dn.IsEmpty() || sn.IsEmpty() || srcIn.IsEmpty() || target.IsEmpty()) return;
  // Copying a bitmap onto itself reads from the picture as it was: the
  // source rectangle is taken out first.
  std::optional<Bitmap> own;
  if (&srcIn == target_) {
    const Rect region = sn.Intersected(srcIn.Bounds());
    if (region.IsEmpty()) return;
    own.emplace(Excerpt(srcIn, region));
    const int64_t l = int64_t(sn.left) - region.left, t = int64_t(sn.top) - region.top;
    const int64_t r = int64_t(sn.right) - region.left, b = int64_t(sn.bottom) - region.top;
    if (l < INT32_MIN || t < INT32_MIN || r > INT32_MAX || b > INT32_MAX) return;
    sn = {int(l), int(t), int(r), int(b)};
  }
  const Bitmap& src = own ? *own : srcIn;
  const bool mirrorX = (destRect.right < destRect.left) != (srcRect.right < srcRect.left);
  const bool mirrorY = (destRect.bottom < destRect.top) != (srcRect.bottom < srcRect.top);
  const int64_t dw = int64_t(dn.right) - dn.left, dh = int64_t(dn.bottom) - dn.top;
  const int64_t sw = int64_t(sn.right) - sn.left, sh = int64_t(sn.bottom) - sn.top;

  if (dw == sw && dh == sh && !mirrorX && !mirrorY) {
    // Same size: clipped to both bitmaps.
    const int64_t dx64 = int64_t(dn.left) - sn.left, dy64 = int64_t(dn.top) - sn.top;
    if (std::abs(dx64) > (1 << 30) || std::abs(dy64) > (1 << 30)) return;
    const int dx = int(dx64), dy = int(dy64);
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
  const uchar* const srcBase = srcImage.constBits();
  const size_t srcStride = size_t(srcImage.bytesPerLine());
  auto srcRow = [=](int y) { return reinterpret_cast<const uint32_t*>(srcBase + size_t(y) * srcStride); };

  if (stretchMode != StretchMode::smHalftone) {
    // Nearest pixel: destination pixel i takes the source pixel under its centre.
    RowWriter writer(target);
    std::vector<int> mapX(size_t(a.Width()));
    for (int x = a.left; x < a.right; ++x) {
      int64_t i = int64_t(x) - dn.left;
      if (mirrorX) i = dw - 1 - i;
      const int64_t s = sn.left + int64_t((__int128(2 * i + 1) * sw) / (2 * dw));
      mapX[size_t(x - a.left)] = int(std::clamp<int64_t>(s, 0, src.Width() - 1));
    }
    for (int y = a.top; y < a.bottom; ++y) {
      int64_t j = int64_t(y) - dn.top;
      if (mirrorY) j = dh - 1 - j;
      const int sy = int(std::clamp<int64_t>(sn.top + int64_t((__int128(2 * j + 1) * sh) / (2 * dh)), 0, src.Height() - 1));
      const uint32_t* row = srcRow(sy);
      for (int x = a.left; x < a.right; ++x) writer.Put(x, y, row[mapX[size_t(x - a.left)]]);
    }
    return;
  }

  // Halftone: every destination pixel is the exact area average of the
  // source under it, rounded to the nearest value.
  const int64_t x0 = int64_t(a.left) - dn.left, x1 = int64_t(a.right) - dn.left;  // columns needed
  const int64_t y0 = int64_t(a.top) - dn.top, y1 = int64_t(a.bottom) - dn.top;    // rows needed
  const AxisTaps tx(sn.left, sw, dw, mirrorX, src.Width(), x0, x1);
  const AxisTaps ty(sn.top, sh, dh, mirrorY, src.Height(), y0, y1);
  // Each axis weighs at most the whole source length; their product must
  // leave room for 255 times itself in 64 bits.
  if (double(tx.total) * double(ty.total) * 255.0 * 2 >= 1.8e19) return;
  const uint64_t total = tx.total * ty.total;
  // 32-bit sums whenever the largest sum fits: twice as fast.
  if (255.0 * double(total) < 4294967295.0)
    Halftone<uint32_t>(tx, ty, total, srcRow, target, a);
  else
    Halftone<uint64_t>(tx, ty, total, srcRow, target, a);
}

void Canvas::Draw(int x, int y, const Bitmap& src) {
  // A corner past the end of the coordinate range lies beyond any picture.
  if (int64_t(x) + src.Width() > INT32_MAX || int64_t(y) + src.Height() > INT32_MAX) return;
  CopyRect({x, y, x + src.Width(), y + src.Height()}, src, src.Bounds());
}

void Canvas::StretchDraw(const Rect& destRect, const Bitmap& src) { CopyRect(destRect, src, src.Bounds()); }
