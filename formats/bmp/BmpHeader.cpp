// BMP info headers: the core, OS/2, info, V4 and V5 forms, their masks and colour table.
#include <algorithm>
#include <bit>

#include "formats/bmp/BmpInternal.h"

namespace bmpfile {

namespace {

// Shifts the lowest set bit down to bit 0; an unbroken run then has no bit in common with itself
// plus one. 0x03E0 becomes 0x1F, and 0x1F & 0x20 is 0. 0x0500 becomes 5, and 5 & 6 is 4, so it is
// refused. Zero is turned away first because shifting by 32 is undefined.
bool ContiguousMask(uint32_t m) {
  if (m == 0) return false;
  const uint32_t shifted = m >> std::countr_zero(m);
  return (shifted & (shifted + 1)) == 0;
}

}  // namespace

// Parses the info header, its masks and the colour table at the start of
// `info`. `bitsOffset` (from `info`), when known, bounds the colour table.
DibLayout ParseInfo(const uint8_t* info, size_t infoSize, std::optional<uint64_t> bitsOffset) {
  if (infoSize < 4) Fail(Tr(kTruncated) + " (" + Tr("the bitmap header is cut short") + ")");
  const uint32_t headerSize = Get32(info);
  const bool core = headerSize == 12;
  const bool known = core || (headerSize >= 16 && headerSize <= 64 && headerSize % 4 == 0) || headerSize == 108 ||
                     headerSize == 124;
  if (!known) Fail(Tr("BMP header has an unknown size of {1} bytes", {Num(headerSize)}));
  // Past this check the fields inside `headerSize` can be read without further tests.
  if (infoSize < headerSize) Fail(Tr(kTruncated) + " (" + Tr("the bitmap header is cut short") + ")");

  int64_t width, height;
  uint32_t planes, bpp, compression = kBiRgb, clrUsed = 0;
  int64_t xDensity = 0, yDensity = 0;
  DibLayout d;
  if (core) {
    // Core sizes are unsigned 16-bit values, so such a picture is never top-down.
    width = Get16(info + 4);
    height = Get16(info + 6);
    planes = Get16(info + 8);
    bpp = Get16(info + 10);
  } else {
    width = int32_t(Get32(info + 4));
    height = int32_t(Get32(info + 8));
    planes = Get16(info + 12);
    bpp = Get16(info + 14);
    // Shorter headers stop early, so a field is read only if the header reaches its end. Fields
    // left out stay zero, and the compression stays kBiRgb.
    if (headerSize >= 20) compression = Get32(info + 16);
    if (headerSize >= 24) d.sizeImage = Get32(info + 20);
    if (headerSize >= 32) {
      xDensity = int32_t(Get32(info + 24));
      yDensity = int32_t(Get32(info + 28));
    }
    if (headerSize >= 36) clrUsed = Get32(info + 32);
  }

  if (planes != 1) Fail(Tr("BMP header gives {1} colour planes instead of 1", {Num(planes)}));
  switch (compression) {
    case kBiRgb: d.coding = Coding::kRgb; break;
    case kBiRle8: d.coding = Coding::kRle8; break;
    case kBiRle4: d.coding = Coding::kRle4; break;
    case kBiBitfields:
      // The same code means Huffman 1D in OS/2 files, which only 1-bit files use.
      if (bpp == 1) Fail(Tr("Huffman-compressed BMP files are not supported"));
      d.coding = Coding::kBitfields;
      break;
    case kBiJpeg:
      // OS/2 files use this code for RLE24; JPEG-carrying files give no bit count.
      if (bpp != 24) Fail(Tr("BMP files holding a JPEG picture are not supported"));
      d.coding = Coding::kRle24;
      break;
    case kBiPng: Fail(Tr("BMP files holding a PNG picture are not supported"));
    case kBiAlphaBitfields: d.coding = Coding::kBitfields; break;
    default: Fail(Tr("BMP header gives an unknown compression {1}", {Num(compression)}));
  }
  if (bpp != 1 && bpp != 2 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
    Fail(Tr("BMP header gives an unsupported bit count of {1}", {Num(bpp)}));
  if ((d.coding == Coding::kRle8 && bpp != 8) || (d.coding == Coding::kRle4 && bpp != 4) ||
      (d.coding == Coding::kBitfields && bpp != 16 && bpp != 32))
    Fail(Tr("BMP header gives compression {1} for {2}-bit pixels", {Num(compression), Num(bpp)}));
  // INT32_MIN is refused because its negation, 2147483648, would not fit the int height of the
  // layout.
  if (width <= 0 || height == 0 || height == INT32_MIN)
    Fail(Tr("BMP header gives an invalid size {1} x {2}", {Num(width), Num(height)}));
  d.topDown = height < 0;
  if (d.topDown) height = -height;
  const bool rle = d.coding == Coding::kRle8 || d.coding == Coding::kRle4 || d.coding == Coding::kRle24;
  if (rle && d.topDown) Fail(Tr("BMP header gives top-down rows for compressed pixels"));
  if (uint64_t(width) * uint64_t(height) > kMaxPixels)
    Fail(Tr("BMP picture of {1} x {2} pixels is too large", {Num(width), Num(height)}));
  // The division drops the remainder: 2835 against 2 gives 1417 and is refused, 2835 against 3
  // gives 945 and passes. Testing both for being positive also keeps the divisor from being zero.
  if (xDensity > 0 && yDensity > 0 && std::max(xDensity, yDensity) / std::min(xDensity, yDensity) > 1000)
    Fail(Tr("BMP header gives an impossible pixel density of {1} x {2} per metre", {Num(xDensity), Num(yDensity)}));
  d.width = int(width);
  d.height = int(height);
  d.bpp = int(bpp);
  d.xPixelsPerMetre = int(std::max<int64_t>(xDensity, 0));
  d.yPixelsPerMetre = int(std::max<int64_t>(yDensity, 0));

  size_t tableStart = headerSize;
  if (d.coding == Coding::kBitfields) {
    const uint8_t* m = info + headerSize;
    // Headers of 52 bytes or more hold the masks themselves, at byte 40. Shorter ones have them
    // right behind, which moves the colour table: after a 40-byte header it starts at 52, or at 56
    // with an alpha mask, which is stepped over but not read.
    if (headerSize >= 52) {
      m = info + 40;
    } else {
      const size_t maskBytes = compression == kBiAlphaBitfields ? 16 : 12;
      if (infoSize < headerSize + maskBytes) Fail(Tr(kTruncated) + " (" + Tr("the bit-field masks are cut short") + ")");
      tableStart += maskBytes;
    }
    for (int i = 0; i < 3; ++i) d.masks[i] = Get32(m + 4 * i);
    const uint32_t limit = bpp == 32 ? 0xFFFFFFFFu : 0xFFFFu;
    const uint32_t r = d.masks[0], g = d.masks[1], b = d.masks[2];
    // Besides being unbroken, the masks must not share bits or reach past the width of a pixel.
    if (!ContiguousMask(r) || !ContiguousMask(g) || !ContiguousMask(b) || (r & g) || (r & b) || (g & b) ||
        ((r | g | b) & ~limit))
      Fail(Tr("BMP bit-field masks are invalid (red {1}, green {2}, blue {3})", {Hex(r), Hex(g), Hex(b)}));
    d.useMasks = true;
  } else if ((bpp == 16 || bpp == 32) && d.coding == Coding::kRgb) {
    if (bpp == 16) {
      d.masks[0] = 0x7C00, d.masks[1] = 0x03E0, d.masks[2] = 0x001F;
      d.useMasks = true;
    }
  }

  const size_t entrySize = core ? 3 : 4;
  const bool indexed = bpp <= 8;
  // A count of 0 means the full 2^bpp colours for indexed pixels and no table for the others.
  const uint64_t declared = clrUsed ? clrUsed : (indexed ? (uint64_t(1) << bpp) : 0);
  if (clrUsed && tableStart + uint64_t(clrUsed) * entrySize > infoSize)
    Fail(Tr("BMP header gives a palette of {1} colours, more than the file holds", {Num(clrUsed)}));
  if (indexed) {
    uint64_t count = declared;
    if (bitsOffset) {
      if (*bitsOffset < tableStart) Fail(Tr("BMP pixel data offset lies inside the bitmap header"));
      // The space before the bits can hold fewer colours than declared: a 40-byte header with bits
      // at 104 leaves 64 bytes, so 16 entries, even for 8-bit pixels.
      count = std::min<uint64_t>(count, (*bitsOffset - tableStart) / entrySize);
    }
    count = std::min<uint64_t>(count, (infoSize - tableStart) / entrySize);
    // A 4-bit picture declaring 20 colours keeps 16, though `tableEnd` still steps over all 20.
    count = std::min<uint64_t>(count, uint64_t(1) << bpp);
    if (count == 0) Fail(Tr("BMP file has no colour table"));
    d.palette.resize(size_t(count));
    for (size_t i = 0; i < count; ++i) {
      const uint8_t* e = info + tableStart + i * entrySize;
      // Entries are stored blue first, then green and red.
      d.palette[i] = RGB(e[2], e[1], e[0]);
    }
  } else if (bitsOffset && *bitsOffset < tableStart) {
    Fail(Tr("BMP pixel data offset lies inside the bitmap header"));
  }
  // Direct-colour files may declare a table too, and their bits start after it. Holding the end to
  // `infoSize` keeps the packed ReadDib, which starts the bits here when given no offset, from
  // subtracting past zero.
  d.tableEnd = size_t(std::min<uint64_t>(infoSize, tableStart + declared * entrySize));
  return d;
}

}  // namespace bmpfile
