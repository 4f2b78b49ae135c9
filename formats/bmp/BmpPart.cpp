// Chosen pixels of a DIB: what a drawing of it shows, without the whole
// picture in memory. An RLE stream is decoded row after row into one row.
#include <algorithm>
#include <bit>
#include <cmath>

#include "formats/bmp/BmpFile.h"
#include "formats/bmp/BmpInternal.h"

using namespace bmpfile;

namespace {

// The colour of every index, black past the end of the palette.
std::vector<uint32_t> Pixels32(const DibLayout& d) {
  // Filling all 256 entries lets PixelAt and Rle look up any byte without comparing it with the
  // palette size.
  std::vector<uint32_t> out(256, 0xFF000000u);
  for (size_t i = 0; i < d.palette.size() && i < out.size(); ++i) out[i] = ColourToPixel32(d.palette[i]);
  return out;
}

// A channel of a bit-field pixel scaled to 0..255.
uint32_t Scaled(uint32_t pixel, uint32_t mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const uint32_t max = mask >> shift;
  // Rounds to the nearest value: mask 0x7E0 gives max 63, and a field of 32 becomes (8160 + 31) /
  // 63 = 130. The product is 64-bit because a wide mask would overflow 32 bits.
  return uint32_t((uint64_t((pixel & mask) >> shift) * 255 + max / 2) / max);
}

// Keeps references to the layout and both lists, so they must outlive the decoder. Coordinates are
// used unchecked here; Decode refuses those outside the picture first. Columns and rows may repeat
// and come in any order.
class PartDecoder {
 public:
  PartDecoder(const DibLayout& d, const std::vector<int>& columns, const std::vector<int>& rows, bool alpha)
      : d_(d), columns_(columns), rows_(rows), alpha_(alpha), colours_(Pixels32(d)) {
    // With either list empty out_ stays null and nothing is allocated, which CheckDib uses to run
    // the checks alone.
    if (!columns.empty() && !rows.empty()) {
      out_ = QImage(int(columns.size()), int(rows.size()),
                    alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
      if (out_.isNull()) throw formats::NotEnoughMemory(columns.size(), rows.size());
    }
  }

  QImage Uncompressed(const uint8_t* bits, uint64_t stride) {
    for (int j = 0; j < out_.height(); ++j) {
      // RowOf is its own inverse, so it also turns a picture row into a file row: in a bottom-up
      // file of height 5, row 1 is stored as row 3.
      const uint8_t* src = bits + uint64_t(RowOf(d_, rows_[size_t(j)])) * stride;
      auto* dst = reinterpret_cast<uint32_t*>(out_.scanLine(j));
      for (size_t i = 0; i < columns_.size(); ++i) dst[i] = PixelAt(src, columns_[i]);
    }
    return out_;
  }

  // The output rows that show each file row an RLE stream gives.
  QImage Rle(const uint8_t* data, size_t size, bool checkIndices) {
    const bool rgb = d_.coding == Coding::kRle24;
    std::vector<std::pair<int64_t, int>> wanted;  // file row (from the bottom), output row
    wanted.reserve(rows_.size());
    // Sorting from the bottom up matches the order in which WalkRle gives rows, so `next` only has
    // to move forward. For height 10 and rows 2, 7, 2 the sorted pairs are (2,1), (7,0), (7,2): a
    // repeated row is filled twice from one line.
    for (size_t j = 0; j < rows_.size(); ++j) wanted.push_back({d_.height - 1 - rows_[j], int(j)});
    std::sort(wanted.begin(), wanted.end());
    // Rows the stream never reaches keep index 0 (black for RLE24).
    if (!out_.isNull()) out_.fill(rgb ? 0xFF000000u : colours_[0]);
    size_t next = 0;
    const int maxIndex = WalkRle(
        d_, data, size,
        [&](int64_t row, const uint32_t* line) {
      while (next < wanted.size() && wanted[next].first < row) ++next;
      for (; next < wanted.size() && wanted[next].first == row; ++next) {
        auto* dst = reinterpret_cast<uint32_t*>(out_.scanLine(wanted[next].second));
        for (size_t k = 0; k < columns_.size(); ++k) {
          const uint32_t v = line[size_t(columns_[k])];
          dst[k] = rgb ? v : colours_[v & 0xFF];
        }
      }
        },
        [&](int64_t row) {  // the stream sets the pixels of the wanted rows only
          // Output rows start at 0, so a pair with -1 sorts before the entries of this file row
          // and the search finds the first of them.
          const auto at = std::lower_bound(wanted.begin() + ptrdiff_t(next), wanted.end(), std::pair<int64_t, int>(row, -1));
          return at != wanted.end() && at->first == row;
        });
    // maxIndex counts the unwanted rows too, so this check covers the whole stream.
    if (checkIndices && !rgb) CheckIndices(maxIndex, d_);
    return out_;
  }

 private:
  uint32_t PixelAt(const uint8_t* src, int x) const {
    switch (d_.bpp) {
      // The leftmost pixel sits in the highest bits: x = 10 is bit 5 of byte 1 here, and at 2 bits
      // a pixel x = 5 is byte 1 shifted by 4.
      case 1: return colours_[(src[x >> 3] >> (7 - (x & 7))) & 1];
      case 2: return colours_[(src[x >> 2] >> (6 - 2 * (x & 3))) & 3];
      case 4: return colours_[(x & 1) ? (src[x >> 1] & 0x0F) : (src[x >> 1] >> 4)];
      case 8: return colours_[src[x]];
      case 24: return 0xFF000000u | src[3 * x] | (uint32_t(src[3 * x + 1]) << 8) | (uint32_t(src[3 * x + 2]) << 16);
      case 16: {
        const uint32_t p = Get16(src + 2 * x);
        return 0xFF000000u | (Scaled(p, d_.masks[0]) << 16) | (Scaled(p, d_.masks[1]) << 8) | Scaled(p, d_.masks[2]);
      }
      default: {
        const uint32_t p = Get32(src + 4 * x);
        if (alpha_) {
          // Colours above the alpha are no premultiplied colour: held to it.
          const uint32_t a = p >> 24;
          // With alpha 0x80, a channel of 0xFF comes out as 0x80.
          return (a << 24) | (std::min((p >> 16) & 0xFF, a) << 16) | (std::min((p >> 8) & 0xFF, a) << 8) |
                 std::min(p & 0xFF, a);
        }
        if (!d_.useMasks) return p | 0xFF000000u;
        return 0xFF000000u | (Scaled(p, d_.masks[0]) << 16) | (Scaled(p, d_.masks[1]) << 8) | Scaled(p, d_.masks[2]);
      }
    }
  }

  const DibLayout& d_;
  const std::vector<int>& columns_;
  const std::vector<int>& rows_;
  bool alpha_;
  std::vector<uint32_t> colours_;
  QImage out_;
};

// Where the bits start and how many bytes they have, as ReadDib finds them.
struct Bits {
  const uint8_t* data;
  size_t size;
};

Bits BitsOf(const DibParts& dib, const DibLayout& d) {
  if (dib.bits) return {dib.bits, dib.bitsSize};
  // Without separate bits the pixels follow the colour table. The min keeps the subtraction below
  // from wrapping: an infoSize of 1000 with a tableEnd of 1064 gives 0 bytes of pixels.
  const size_t start = std::min(d.tableEnd, dib.infoSize);
  return {dib.info + start, dib.infoSize - start};
}

QImage Decode(const DibParts& dib, const std::vector<int>& columns, const std::vector<int>& rows, bool alpha,
              bool check) {
  const DibLayout d = ParseInfo(dib.info, dib.info ? dib.infoSize : 0, std::nullopt);
  const Bits b = BitsOf(dib, d);
  const BitsFit fit = CheckBitsFit(d, b.size);
  for (int c : columns)
    if (c < 0 || c >= d.width) Fail(Tr("BMP pixels asked for lie outside the picture"));
  for (int r : rows)
    if (r < 0 || r >= d.height) Fail(Tr("BMP pixels asked for lie outside the picture"));
  // Alpha is kept for uncompressed 32-bit pixels only; at other depths the request is dropped and
  // the result is opaque.
  PartDecoder decoder(d, columns, rows, alpha && d.bpp == 32 && (d.coding == Coding::kRgb || d.coding == Coding::kBitfields));
  if (fit.rle) return decoder.Rle(b.data, fit.rleBytes, check);
  const uint64_t stride = fit.stride;
  if (check && d.bpp <= 8 && d.palette.size() < (size_t(1) << d.bpp)) {
    // Indices past the palette are damage, as reading the whole bitmap finds.
    int maxIndex = 0;
    // File order is good enough here, as only the largest index matters. The scan stops after the
    // first row with an index out of range; an empty palette skips it, and CheckIndices then
    // refuses index 0.
    for (int r = 0; r < d.height && maxIndex < int(d.palette.size()); ++r) {
      const uint8_t* src = b.data + uint64_t(r) * stride;
      for (int x = 0; x < d.width; ++x) {
        const int v = d.bpp == 8   ? src[x]
                      : d.bpp == 4 ? ((x & 1) ? (src[x >> 1] & 0x0F) : (src[x >> 1] >> 4))
                      : d.bpp == 2 ? (src[x >> 2] >> (6 - 2 * (x & 3))) & 3
                                   : (src[x >> 3] >> (7 - (x & 7))) & 1;
        maxIndex = std::max(maxIndex, v);
      }
    }
    CheckIndices(maxIndex, d);
  }
  return decoder.Uncompressed(b.data, stride);
}

}  // namespace

DibSize DibSizeOf(const DibParts& dib) {
  const DibLayout d = ParseInfo(dib.info, dib.info ? dib.infoSize : 0, std::nullopt);
  return {d.width, d.height, !d.topDown};
}

// Empty lists make no picture, yet an RLE stream is still walked to its end and a short palette
// still has its indices checked. Damage is reported by the exception.
void CheckDib(const DibParts& dib) { (void)Decode(dib, {}, {}, false, true); }

// Indices are not checked here: one past the palette shows as black instead of failing.
QImage ReadDibPixels(const DibParts& dib, const std::vector<int>& columns, const std::vector<int>& rows, bool alpha) {
  return Decode(dib, columns, rows, alpha, false);
}

// Takes the source pixel under the middle of each of `count` equal steps: from 0, length 10, count
// 4 gives 1, 3, 6, 8. A negative length mirrors: from 10, length -10 gives 8, 6, 3, 1. Positions
// beyond the edges are held to the first or last pixel, and a count of 0 or less gives an empty
// list.
std::vector<int> SampleCentres(double from, double length, int count, int limit) {
  std::vector<int> out(size_t(std::max(0, count)));
  for (int i = 0; i < count; ++i) {
    const double at = from + (i + 0.5) * length / count;
    out[size_t(i)] = std::clamp(int(std::floor(at)), 0, std::max(0, limit - 1));
  }
  return out;
}
