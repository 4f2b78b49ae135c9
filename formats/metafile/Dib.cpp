/*
 * Turns bitmaps embedded in metafile records into Dib values and, on request, into QImage pixels.
 * DecodeDib() takes the header and the pixels from two ranges of a record, DecodePackedDib() from
 * one block; both let Inspect() refuse pictures that are not drawn, then let Open() fill in size
 * and row order. Pixels are made later, by Pixels() or Part(), so damage not looked for at opening
 * is reported there.
 */
#include <QImage>
#include <algorithm>
#include <cstdint>

#include "formats/bmp/BmpFile.h"
#include "formats/files/InputFile.h"
#include "formats/metafile/Records.h"

namespace metafile {

namespace {

// Looks at the info header: false for compressions that are not drawn
// (embedded JPEG or PNG pictures).
bool Inspect(const RecordReader& r, uint64_t at) {
  const uint32_t headerSize = r.U32(at);
  if (headerSize == 12) return true;
  if (headerSize < 16) r.Fail("its bitmap header is too short");
  // The compression field takes bytes 16 to 19, so a header of 16 to 19 bytes, which does not hold
  // it whole, passes without that test.
  if (headerSize >= 20) {
    const uint32_t compression = r.U32(at + 16);
    if (compression == 4 || compression == 5) return false;
  }
  return true;
}

// Its size from the header, and with `check` its pixels checked.
void Open(const RecordReader& r, bool check, Dib* out) {
  // Kept for Pixels(), which has no reader at hand when it must name the record in an error.
  out->where = r.What();
  try {
    const DibSize size = DibSizeOf(out->parts);
    out->width = size.width;
    out->height = size.height;
    out->bottomUp = size.bottomUp;
    if (check) CheckDib(out->parts);
  } catch (const formats::NotEnoughMemory&) {
    NoMemoryForBitmap(uint64_t(out->width), uint64_t(out->height));
  } catch (const std::bad_alloc&) {
    // std::bad_alloc is a std::exception too, so it must be caught before the handler below, or
    // lack of memory would be reported as damage.
    NoMemoryForBitmap(uint64_t(out->width), uint64_t(out->height));
  } catch (const std::exception& e) {
    r.Fail(formats::Tr("its bitmap is damaged ({1})", {e.what()}));
  }
}

}  // namespace

void NoMemoryForBitmap(uint64_t width, uint64_t height) {
  throw formats::NotEnoughMemory(formats::Tr("Not enough memory for a bitmap of {1} x {2} pixels in the metafile",
                                             {std::to_string(width), std::to_string(height)}));
}

Dib Dib::Of(const QImage& decoded) {
  Dib d;
  d.image = decoded.convertToFormat(QImage::Format_RGB32);
  d.width = d.image.width();
  d.height = d.image.height();
  d.bottomUp = false;
  return d;
}

// `columns` and `rows` give the source column and row of each output pixel, so columns {0, 0, 1,
// 1} show two columns at double width. For an already decoded image they must lie inside it, and
// `alpha` has no effect.
QImage Dib::Pixels(const std::vector<int>& columns, const std::vector<int>& rows, bool alpha) const {
  if (!image.isNull()) {
    QImage out(int(columns.size()), int(rows.size()), QImage::Format_RGB32);
    // An image without columns or rows is null as well, so null counts as a failure only when both
    // lists have entries.
    if (out.isNull() && !columns.empty() && !rows.empty()) NoMemoryForBitmap(columns.size(), rows.size());
    for (size_t j = 0; j < rows.size(); ++j) {
      const auto* src = reinterpret_cast<const uint32_t*>(image.constScanLine(rows[j]));
      auto* dst = reinterpret_cast<uint32_t*>(out.scanLine(int(j)));
      for (size_t i = 0; i < columns.size(); ++i) dst[i] = src[columns[i]];
    }
    return out;
  }
  try {
    return ReadDibPixels(parts, columns, rows, alpha);
  } catch (const formats::NotEnoughMemory&) {
    NoMemoryForBitmap(columns.size(), rows.size());
  } catch (const std::bad_alloc&) {
    NoMemoryForBitmap(columns.size(), rows.size());
  } catch (const std::exception& e) {
    throw std::runtime_error(where + ": " + formats::Tr("its bitmap is damaged ({1})", {e.what()}));
  }
}

QImage Dib::Part(const QRect& part, bool alpha) const {
  std::vector<int> columns(size_t(std::max(0, part.width()))), rows(size_t(std::max(0, part.height())));
  for (size_t i = 0; i < columns.size(); ++i) columns[i] = part.left() + int(i);
  for (size_t j = 0; j < rows.size(); ++j) rows[j] = part.top() + int(j);
  return Pixels(columns, rows, alpha);
}

bool DecodeDib(const RecordReader& r, uint64_t infoOffset, uint64_t infoSize, uint64_t bitsOffset, uint64_t bitsSize,
               bool check, Dib* out) {
  if (infoSize == 0) return false;
  r.Need(infoOffset, infoSize);
  r.Need(bitsOffset, bitsSize);
  if (!Inspect(r, infoOffset)) return false;
  out->parts = {r.Data() + infoOffset, size_t(infoSize), r.Data() + bitsOffset, size_t(bitsSize)};
  Open(r, check, out);
  return true;
}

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
  // After a 40-byte header the colour masks follow separately: three of 4 bytes, or four for
  // compression 6. Headers from 52 bytes on are counted as containing them.
  if (compression != 0 && headerSize < 52) table += compression == 6 ? 16 : 12;
  table += uint64_t(colours ? colours : bits <= 8 ? 1u << bits : 0) * (core ? 3 : 4);
  const uint64_t stride = (width * bits + 31) / 32 * 4;
  // For 5 x 2 pixels of 24 bits after a 40-byte header, a row has 15 bytes, padded to 16: 40 + 16
  // + 15 = 71 bytes are enough, since the last row's padding may be absent.
  return std::min(table, available) + stride * (height - 1) + (width * bits + 7) / 8 <= available;
}

bool DecodePackedDib(const RecordReader& r, uint64_t offset, bool check, Dib* out) {
  r.Need(offset, 4);
  if (!Inspect(r, offset)) return false;
  out->parts = {r.Data() + offset, r.Size() - size_t(offset), nullptr, 0};
  Open(r, check, out);
  return true;
}

bool DibHasAlpha(const RecordReader& r, uint64_t infoOffset, uint64_t infoSize) {
  if (infoSize < 40 || !r.Has(infoOffset, 40)) return false;
  const uint16_t bits = r.U16(infoOffset + 14);
  const uint32_t compression = r.U32(infoOffset + 16);
  return bits == 32 && (compression == 0 || compression == 3);
}

QRectF DibSourceRect(const Dib& dib, double x, double y, double w, double h) {
  if (w < 0) { x += w; w = -w; }
  if (h < 0) { y += h; h = -h; }
  // With 100 rows, y 10 and h 20 counted from the bottom become y 70 counted from the top.
  if (dib.bottomUp) y = dib.height - (y + h);
  return QRectF(x, y, w, h);
}

}  // namespace metafile
