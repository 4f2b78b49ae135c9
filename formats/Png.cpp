#include "formats/Png.h"

#include <png.h>

#include <cstring>

namespace formats {

bool IsPng(const uint8_t* data, size_t size) {
  static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  return size >= 8 && std::memcmp(data, signature, 8) == 0;
}

namespace {

// Whether every chunk lies within the stream up to the end chunk: libpng
// takes a stream cut short for a picture with a warning, its missing rows
// left black.
bool Whole(const uint8_t* data, size_t size) {
  if (!IsPng(data, size)) return false;
  for (size_t pos = 8; size - pos >= 12;) {
    const uint32_t length = (uint32_t(data[pos]) << 24) | (uint32_t(data[pos + 1]) << 16) |
                            (uint32_t(data[pos + 2]) << 8) | uint32_t(data[pos + 3]);
    if (length > size - pos - 12) return false;
    if (std::memcmp(data + pos + 4, "IEND", 4) == 0) return true;
    pos += 12 + size_t(length);
  }
  return false;
}

}  // namespace

QImage DecodePngImage(const uint8_t* data, size_t size,
                      const std::function<void(uint32_t width, uint32_t height)>& checkSize) {
  if (!Whole(data, size)) return {};
  // libpng's simplified interface keeps its errors and warnings in the
  // image record instead of printing them.
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  struct Free {
    png_image& p;
    ~Free() { png_image_free(&p); }
  } free{png};
  if (!png_image_begin_read_from_memory(&png, data, size) || PNG_IMAGE_FAILED(png)) return {};
  if (checkSize) checkSize(png.width, png.height);
  if (png.width == 0 || png.height == 0 || png.width > 65535 || png.height > 65535) return {};
  // QImage's ARGB32 as it lies in memory.
  png.format = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
  QImage image(int(png.width), int(png.height), QImage::Format_ARGB32);
  if (image.isNull()) return {};
  if (!png_image_finish_read(&png, nullptr, image.bits(), png_int_32(image.bytesPerLine()), nullptr) ||
      PNG_IMAGE_FAILED(png))
    return {};
  return image;
}

}  // namespace formats
