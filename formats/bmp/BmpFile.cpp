/*
 * Turns BMP bytes into a Bitmap through a chain of narrower readers. A file is mapped or read
 * whole, its file header is checked and stripped, and what remains is handled as a packed DIB.
 * ParseInfo then describes the layout, CheckBitsFit compares the pixel bytes with it, and only
 * after that does a decoder build the picture. The resolution is set last. The readers of memory
 * throw without knowing the path, which ReadBmpFile puts in front of the message.
 */
#include "formats/bmp/BmpFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "formats/files/InputFile.h"
#include "formats/bmp/BmpInternal.h"

using namespace bmpfile;

namespace {

// An RLE picture: pixels the stream never reaches keep index 0 (black for 24 bits).
Bitmap DecodeRle(const DibLayout& d, const uint8_t* data, size_t size) {
  const int w = d.width, h = d.height;
  if (d.coding == Coding::kRle24) {
    QImage image = AllocateRgb32(w, h);
    image.fill(0xFF000000u);
    WalkRle(d, data, size, [&](int64_t row, const uint32_t* line) {
      std::copy_n(line, w, reinterpret_cast<uint32_t*>(image.scanLine(h - 1 - int(row))));
    });
    return Bitmap::FromQImage(image);
  }
  Bitmap out(w, h, d.bpp == 8 ? PixelFormat::pf8bit : PixelFormat::pf4bit, d.palette);
  const int maxIndex = WalkRle(d, data, size, [&](int64_t row, const uint32_t* line) {
    std::copy_n(line, w, out.ScanLine(h - 1 - int(row)));  // indices below 256
  });
  CheckIndices(maxIndex, d);
  return out;
}

Bitmap DecodeBits(const DibLayout& d, const uint8_t* bits, size_t bitsSize) {
  const BitsFit fit = CheckBitsFit(d, bitsSize);
  if (fit.rle) return DecodeRle(d, bits, fit.rleBytes);
  return d.bpp <= 8 ? DecodeIndexed(d, bits, fit.stride) : DecodeDirect(d, bits, fit.stride);
}

}  // namespace

namespace bmpfile {

BitsFit CheckBitsFit(const DibLayout& d, size_t bitsSize) {
  if (d.sizeImage > bitsSize)
    Fail(Tr("BMP file is truncated (the header gives {1} bytes of pixel data, there are {2})",
            {Num(d.sizeImage), Num(int64_t(bitsSize))}));
  BitsFit fit;
  if (d.coding == Coding::kRle4 || d.coding == Coding::kRle8 || d.coding == Coding::kRle24) {
    fit.rle = true;
    // A size of 0 means the header gives none, and the stream then takes all the bytes there are.
    fit.rleBytes = d.sizeImage ? d.sizeImage : bitsSize;
    // A few bytes of RLE can announce a huge picture, so the pixel count is held to the stream's
    // length before memory is taken.
    const uint64_t limit = std::max(kRleFreePixels, uint64_t(fit.rleBytes) * kRlePixelsPerByte);
    if (uint64_t(d.width) * uint64_t(d.height) > limit)
      Fail(Tr("BMP header gives {1} x {2} pixels, more than {3} bytes of compressed data can hold",
              {Num(d.width), Num(d.height), Num(int64_t(fit.rleBytes))}));
    return fit;
  }
  // Rows are padded to 4 bytes, but the last one may lack its padding. Five 24-bit pixels take 15
  // bytes and a stride of 16, so three rows need 16 * 2 + 15 = 47 bytes.
  fit.stride = (uint64_t(d.width) * uint64_t(d.bpp) + 31) / 32 * 4;
  const uint64_t needed = fit.stride * uint64_t(d.height - 1) + (uint64_t(d.width) * uint64_t(d.bpp) + 7) / 8;
  if (needed > bitsSize)
    Fail(Tr("BMP file is truncated (the pixels need {1} bytes, there are {2})", {Num(int64_t(needed)), Num(int64_t(bitsSize))}));
  return fit;
}

}  // namespace bmpfile

namespace {

// The header's resolution, 96 dots per inch where it gives none.
Bitmap WithResolution(const DibLayout& d, Bitmap b) {
  // One density without the other counts as none, and both then take the default.
  const bool known = d.xPixelsPerMetre > 0 && d.yPixelsPerMetre > 0;
  b.SetPixelsPerMetre(known ? d.xPixelsPerMetre : Bitmap::kDefaultPixelsPerMetre,
                      known ? d.yPixelsPerMetre : Bitmap::kDefaultPixelsPerMetre);
  return b;
}

}  // namespace

Bitmap ReadDib(const uint8_t* info, size_t infoSize, const uint8_t* bits, size_t bitsSize) {
  if (!info) infoSize = 0;
  if (!bits) bitsSize = 0;
  // The bits are in another buffer, so only `infoSize` bounds the colour table.
  const DibLayout d = ParseInfo(info, infoSize, std::nullopt);
  return WithResolution(d, DecodeBits(d, bits, bitsSize));
}

Bitmap ReadDib(const uint8_t* data, size_t size, std::optional<size_t> bitsOffset) {
  if (!data) size = 0;
  const DibLayout d = ParseInfo(data, size, bitsOffset ? std::optional<uint64_t>(*bitsOffset) : std::nullopt);
  size_t start;
  if (bitsOffset) {
    // An offset equal to the size passes and leaves no bits; a greater one would make `size -
    // start` wrap.
    if (*bitsOffset > size) Fail(Tr(kTruncated) + " (" + Tr("the pixel data lies beyond its end") + ")");
    start = *bitsOffset;
  } else {
    start = d.tableEnd;  // the bits follow the header, the masks and the colour table
  }
  return WithResolution(d, DecodeBits(d, data + start, size - start));
}

Bitmap ReadBmp(const uint8_t* data, size_t size) {
  if (!data) size = 0;
  if (size < 2 || data[0] != 'B' || data[1] != 'M') {
    if (size >= 2 && data[0] == 'B' && data[1] == 'A') Fail(Tr("BMP bitmap arrays (OS/2) are not supported"));
    Fail(Tr(size < 2 ? "BMP file is empty or truncated" : "Not a BMP file (it does not start with \"BM\")"));
  }
  if (size < kFileHeaderSize + 4) Fail(Tr(kTruncated) + " (" + Tr("the file header is cut short") + ")");
  const uint32_t fileSize = Get32(data + 2);
  if (fileSize > size)
    Fail(Tr("BMP file is truncated (its header gives {1} bytes, the file holds {2})", {Num(fileSize), Num(int64_t(size))}));
  const uint32_t offBits = Get32(data + 10);
  const uint8_t* info = data + kFileHeaderSize;
  const size_t infoSize = size - kFileHeaderSize;
  if (offBits == 0) return ReadDib(info, infoSize);  // some writers leave it out: the bits follow the palette
  if (offBits < kFileHeaderSize) Fail(Tr("BMP pixel data offset lies inside the file header"));
  // The stored offset counts from the start of the file, while ReadDib wants it from the info
  // header: 54 becomes 40 after the 14-byte file header.
  return ReadDib(info, infoSize, size_t(offBits - kFileHeaderSize));
}

Bitmap ReadBmpFile(const std::string& path) {
  const formats::InputFile file(path);
  if (file.Size() > 0xFFFFFFFFu) Fail(Tr("{1}: the file is too large to be a BMP file", {path}));
  const size_t size = size_t(file.Size());
  auto decode = [&](const uint8_t* data, size_t got) {
    try {
      return ReadBmp(data, got);
    } catch (const std::runtime_error& e) {
      Fail(path + ": " + e.what());
    }
  };
  // Large files are mapped: the pixels are converted straight from the page
  // cache.
  if (size >= kOwnMappingBytes) {
    void* address = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file.Descriptor(), 0);
    if (address != MAP_FAILED) {
      // Unmaps on return and on a throw alike. `source` is declared later and so is destroyed
      // first, while the mapping still exists.
      struct Unmap {
        void* a;
        size_t n;
        ~Unmap() { ::munmap(a, n); }
      } unmap{address, size};
      ::madvise(address, size, MADV_SEQUENTIAL);
      const bmpfile::MappedSource source(static_cast<const uint8_t*>(address), size);
      return decode(static_cast<const uint8_t*>(address), size);
    }
  }
  // Small files come here, and large ones that could not be mapped. The decoder is given the count
  // ReadAll returns, not the expected size.
  std::unique_ptr<uint8_t[]> buffer(new uint8_t[std::max<size_t>(size, 1)]);
  return decode(buffer.get(), file.ReadAll(buffer.get(), size));
}
