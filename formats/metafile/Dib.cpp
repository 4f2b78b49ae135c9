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
  if (headerSize == 12) {
    *bottomUp = true;
    return true;
  }
  if (headerSize < 16) r.Fail("its bitmap header is too short");
  *bottomUp = r.I32(at + 8) > 0;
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
  try {
    const Bitmap b = ReadDib(r.Data() + infoOffset, size_t(infoSize), r.Data() + bitsOffset, size_t(bitsSize));
    out->image = b.Image();
  } catch (const std::exception& e) {
    r.Fail(std::string("its bitmap is damaged (") + e.what() + ")");
  }
  return true;
}

bool DecodePackedDib(const RecordReader& r, uint64_t offset, Dib* out) {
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

QRectF DibSourceRect(const Dib& dib, double x, double y, double w, double h) {
  if (w < 0) { x += w; w = -w; }
  if (h < 0) { y += h; h = -h; }
  if (dib.bottomUp) y = dib.image.height() - (y + h);
  return QRectF(x, y, w, h);
}

}  // namespace metafile
