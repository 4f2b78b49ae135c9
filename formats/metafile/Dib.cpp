/*
 * Turns the bitmaps embedded in metafile records into images, and a record's source rectangle into
 * the rows of the decoded image. Offsets count from the start of the record and are checked
 * through the RecordReader before any pointer into it is passed on. A picture that is merely not
 * drawn gives false or a null image, while a damaged one goes to the reader's Fail(). The row
 * order is noted in the Dib because the source rectangle may count from the bottom row.
 */
#include <QImage>
#include <algorithm>
#include <cstdint>

#include "formats/bmp/BmpFile.h"
#include "formats/metafile/Records.h"

namespace metafile {

namespace {

// Looks at the info header: false for compressions that are not drawn
// (embedded JPEG or PNG pictures).
bool Inspect(const RecordReader& r, uint64_t at, bool* bottomUp) {
  const uint32_t headerSize = r.U32(at);
  // The 12-byte core header has unsigned 16-bit sizes, so it has no negative height to mark rows
  // stored from the top.
  if (headerSize == 12) {
    *bottomUp = true;
    return true;
  }
  if (headerSize < 16) r.Fail("its bitmap header is too short");
  *bottomUp = r.I32(at + 8) > 0;
  // A header of 16 to 19 bytes ends before the compression field and counts as uncompressed.
  if (headerSize >= 20) {
    const uint32_t compression = r.U32(at + 16);
    if (compression == 4 || compression == 5) return false;
  }
  return true;
}

}  // namespace

bool DecodeDib(const RecordReader& r, uint64_t infoOffset, uint64_t infoSize, uint64_t bitsOffset, uint64_t bitsSize,
               Dib* out) {
  if (infoSize == 0) return false;
  r.Need(infoOffset, infoSize);
  r.Need(bitsOffset, bitsSize);
  if (!Inspect(r, infoOffset, &out->bottomUp)) return false;
  // ReadDib knows nothing of records; its error is passed on through the reader so that the
  // message also says which record held the bitmap.
  try {
    const Bitmap b = ReadDib(r.Data() + infoOffset, size_t(infoSize), r.Data() + bitsOffset, size_t(bitsSize));
    out->image = b.Image();
  } catch (const std::exception& e) {
    r.Fail(std::string("its bitmap is damaged (") + e.what() + ")");
  }
  return true;
}

// Judges from the header alone whether the rows can lie within the record, and answers true
// wherever it cannot tell. The last row needs no padding: 3 x 2 pixels at 24 bits have a stride of
// 12, so 40 + 12 + 9 = 61 bytes are enough.
bool PackedDibRowsFit(const RecordReader& r, uint64_t offset) {
  if (!r.Has(offset, 16)) return true;  // too short to tell: decoding says what is wrong
  const uint64_t available = r.Size() - offset;
  const uint32_t headerSize = r.U32(offset);
  const bool core = headerSize == 12;
  uint64_t width, height, bits;
  uint32_t compression = 0, colours = 0;
  if (core) {
    width = r.U16(offset + 4), height = r.U16(offset + 6), bits = r.U16(offset + 10);
  } else {
    if (headerSize < 40 || !r.Has(offset, 40)) return true;
    const int32_t h = r.I32(offset + 8);
    width = uint64_t(std::max(0, r.I32(offset + 4)));
    height = h == INT32_MIN ? 0 : uint64_t(h < 0 ? -int64_t(h) : h);
    bits = r.U16(offset + 14), compression = r.U32(offset + 16), colours = r.U32(offset + 32);
  }
  if (compression != 0 && compression != 3 && compression != 6) return true;  // run lengths say their own size
  if (width == 0 || height == 0 || bits == 0 || bits > 32) return true;
  uint64_t table = headerSize;
  // Colour masks follow a header too short to contain them: three of 4 bytes, or four for
  // compression 6.
  if (compression != 0 && headerSize < 52) table += compression == 6 ? 16 : 12;
  table += uint64_t(colours ? colours : bits <= 8 ? 1u << bits : 0) * (core ? 3 : 4);
  const uint64_t stride = (width * bits + 31) / 32 * 4;
  // Holding the table to the available bytes keeps the sum within 64 bits, since the largest rows
  // alone come close to that limit.
  return std::min(table, available) + stride * (height - 1) + (width * bits + 7) / 8 <= available;
}

bool DecodePackedDib(const RecordReader& r, uint64_t offset, Dib* out) {
  // Checked first, so that the subtraction from Size() below cannot wrap.
  r.Need(offset, 4);
  if (!Inspect(r, offset, &out->bottomUp)) return false;
  try {
    const Bitmap b = ReadDib(r.Data() + offset, r.Size() - size_t(offset));
    out->image = b.Image();
  } catch (const std::exception& e) {
    r.Fail(std::string("its bitmap is damaged (") + e.what() + ")");
  }
  return true;
}

// Reads the pixels itself to keep their fourth byte as alpha. Anything but plain 32-bit rows gives
// a null image, which tells the caller to use the ordinary decoding.
QImage DecodeAlphaDib(const RecordReader& r, uint64_t infoOffset, uint64_t infoSize, uint64_t bitsOffset,
                      uint64_t bitsSize) {
  if (infoSize < 40) return {};
  r.Need(infoOffset, infoSize);
  r.Need(bitsOffset, bitsSize);
  const int32_t width = r.I32(infoOffset + 4), height = r.I32(infoOffset + 8);
  const uint16_t bits = r.U16(infoOffset + 14);
  const uint32_t compression = r.U32(infoOffset + 16);
  if (bits != 32 || (compression != 0 && compression != 3) || width <= 0 || height == 0 || height == INT32_MIN) return {};
  const uint64_t rows = uint64_t(height < 0 ? -int64_t(height) : height);
  // Dividing instead of multiplying keeps a huge row count from overflowing the check.
  if (uint64_t(width) * 4 > bitsSize || rows > bitsSize / (uint64_t(width) * 4)) return {};
  QImage image(width, int(rows), QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return {};
  const uint8_t* data = r.At(bitsOffset, bitsSize);
  for (uint64_t y = 0; y < rows; ++y) {
    const uint8_t* in = data + (height > 0 ? rows - 1 - y : y) * uint64_t(width) * 4;
    QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
    for (int x = 0; x < width; ++x, in += 4) {
      const int a = in[3];  // colours above the alpha are no premultiplied colour: held to it
      out[x] = qRgba(std::min<int>(in[2], a), std::min<int>(in[1], a), std::min<int>(in[0], a), a);
    }
  }
  return image;
}

// Negative extents are turned round first, because the flip needs the true far edge: in an image
// 100 rows high, y 10 and h 20 from the bottom become y 70 from the top.
QRectF DibSourceRect(const Dib& dib, double x, double y, double w, double h) {
  if (w < 0) { x += w; w = -w; }
  if (h < 0) { y += h; h = -h; }
  if (dib.bottomUp) y = dib.image.height() - (y + h);
  return QRectF(x, y, w, h);
}

}  // namespace metafile
