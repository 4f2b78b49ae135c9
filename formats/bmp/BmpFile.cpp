/*
 * Decodes BMP files and packed bitmaps held in memory into Bitmap objects. ReadBmpFile maps or
 * reads the file and hands the bytes to ReadBmp, which checks the 14-byte file header and passes
 * the rest to ReadDib. There ParseInfo must run first, because the decoders rely on the sizes, bit
 * count and palette it has checked. DecodeBits then compares the layout with the bytes at hand
 * before it picks a decoder, and WithResolution sets the density last. Errors travel up as
 * std::runtime_error, and ReadBmpFile puts the path in front of those from decoding.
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

#include "formats/bmp/BmpInternal.h"

using namespace bmpfile;

namespace {

// RLE4, RLE8 and RLE24: runs of one value, absolute runs, end of line, end of
// bitmap and delta moves. Pixels the stream never reaches keep index 0
// (black for 24 bits). Pixels of a run past the end of its row are dropped:
// some writers pad every row to a multiple of four pixels. A run below the
// last row or a move that leaves the picture is refused.
Bitmap DecodeRle(const DibLayout& d, const uint8_t* data, size_t size) {
  const int w = d.width, h = d.height;
  const bool rgb = d.coding == Coding::kRle24;
  Bitmap out;
  QImage image;
  if (rgb) {
    image = AllocateRgb32(w, h);
    // AllocateRgb32 may return memory still holding an earlier picture, so without this fill
    // skipped pixels would show its remains.
    image.fill(0xFF000000u);
  } else {
    out = Bitmap(w, h, d.bpp == 8 ? PixelFormat::pf8bit : PixelFormat::pf4bit, d.palette);
  }
  // Needs at <= size, or the subtraction would wrap; the loop keeps i within size for this reason.
  auto need = [&](size_t at, size_t bytes) {
    if (bytes > size - at) Fail(std::string(kTruncated) + " (the compressed pixel data ends early)");
  };
  // How many of the run's pixels lie on its row.
  auto enterRun = [&](int64_t x, int64_t row, int count) {
    // Throws before a scan line is taken for a row outside the picture. With w = 10 and x = 8, a
    // run of 5 gives 2 shown pixels.
    if (row >= h) Fail("BMP compressed pixel data runs past the last row");
    return int(std::clamp<int64_t>(w - x, 0, count));
  };
  // The highest index drawn, compared with the palette once after the loop instead of at each
  // pixel.
  int maxIndex = 0;
  size_t i = 0;
  int64_t x = 0, row = 0;
  for (;;) {
    if (i >= size) {
      if (row >= h || (row == h - 1 && x == w)) break;  // every row given, the end mark left out
      Fail(std::string(kTruncated) + " (the compressed pixel data ends early)");
    }
    // A count above zero repeats the value that follows; zero is an escape whose next byte selects
    // the action.
    const int count = data[i++];
    if (count > 0) {
      const int shown = enterRun(x, row, count);
      const int y = h - 1 - int(row);
      if (rgb) {
        need(i, 3);
        const uint32_t p = 0xFF000000u | data[i] | (uint32_t(data[i + 1]) << 8) | (uint32_t(data[i + 2]) << 16);
        i += 3;
        std::fill_n(reinterpret_cast<uint32_t*>(image.scanLine(y)) + x, shown, p);
      } else {
        need(i, 1);
        const uint8_t v = data[i++];
        uint8_t* dst = out.ScanLine(y) + x;
        if (d.coding == Coding::kRle8) {
          std::memset(dst, v, size_t(shown));
          // A value whose pixels were all dropped must not fail the palette check.
          if (shown > 0) maxIndex = std::max(maxIndex, int(v));
        } else if (shown > 0) {
          // One byte carries two alternating indices, high half first: 0x3A over 5 pixels gives 3,
          // 10, 3, 10, 3.
          for (int k = 0; k < shown; ++k) dst[k] = (k & 1) ? (v & 0x0F) : (v >> 4);
          // With a single pixel shown the low half is not drawn, so it does not count.
          maxIndex = std::max(maxIndex, int(shown > 1 ? std::max(v >> 4, v & 0x0F) : v >> 4));
        }
      }
      // Advancing by the shown pixels keeps x <= w, so further runs on a full row draw nothing.
      x += shown;
      continue;
    }
    // A lone zero byte after the last pixel also counts as a finished stream.
    if (i >= size && (row >= h || (row == h - 1 && x == w))) break;
    need(i, 1);
    const int code = data[i++];
    if (code == 0) {  // end of line
      // The row may become h here; that is an error only if a later run tries to draw there.
      x = 0;
      ++row;
    } else if (code == 1) {  // end of bitmap
      break;
    } else if (code == 2) {  // move right and up
      need(i, 2);
      x += data[i];
      row += data[i + 1];
      i += 2;
      // Column 0 of row h is allowed: it is the position just after a complete picture.
      if (x > w || row > h || (row == h && x > 0)) Fail("BMP compressed pixel data moves outside the picture");
    } else {  // absolute run of `code` pixels, padded to an even byte count
      const int shown = enterRun(x, row, code);
      // Counted from the full run, not the shown part, so the bytes of dropped pixels are stepped
      // over too. Five RLE4 pixels take 3 bytes.
      const size_t bytes = rgb ? size_t(code) * 3 : d.coding == Coding::kRle8 ? size_t(code) : (size_t(code) + 1) / 2;
      need(i, bytes);
      const int y = h - 1 - int(row);
      const uint8_t* src = data + i;
      if (rgb) {
        uint32_t* dst = reinterpret_cast<uint32_t*>(image.scanLine(y)) + x;
        for (int k = 0; k < shown; ++k, src += 3)
          dst[k] = 0xFF000000u | src[0] | (uint32_t(src[1]) << 8) | (uint32_t(src[2]) << 16);
      } else {
        uint8_t* dst = out.ScanLine(y) + x;
        for (int k = 0; k < shown; ++k) {
          dst[k] = d.coding == Coding::kRle8 ? src[k] : (k & 1) ? (src[k >> 1] & 0x0F) : (src[k >> 1] >> 4);
          maxIndex = std::max(maxIndex, int(dst[k]));
        }
      }
      // An odd run has a pad byte: 3 data bytes advance i by 4. The pad may be missing at the end
      // of the data, so the next line pulls i back to size.
      i += bytes + (bytes & 1);
      i = std::min(i, size);
      x += shown;
    }
  }
  if (rgb) return Bitmap::FromQImage(image);
  CheckIndices(maxIndex, d);
  return out;
}

// Checks that the bits can fill the picture before the decoders allocate it. A sizeImage of 0
// passes the first test and means that the header gives no size.
Bitmap DecodeBits(const DibLayout& d, const uint8_t* bits, size_t bitsSize) {
  if (d.sizeImage > bitsSize)
    Fail(std::string(kTruncated) + " (the header gives " + Num(d.sizeImage) + " bytes of pixel data, the file holds " +
         Num(int64_t(bitsSize)) + ")");
  if (d.coding == Coding::kRle4 || d.coding == Coding::kRle8 || d.coding == Coding::kRle24) {
    // A given size ends the stream there, so bytes stored after it are not taken for codes.
    const size_t size = d.sizeImage ? d.sizeImage : bitsSize;
    // 100 bytes may describe up to 102400 pixels; below 64 bytes the floor of 65536 applies.
    const uint64_t limit = std::max(kRleFreePixels, uint64_t(size) * kRlePixelsPerByte);
    if (uint64_t(d.width) * uint64_t(d.height) > limit)
      Fail("BMP header gives " + Num(d.width) + " x " + Num(d.height) + " pixels, more than " + Num(int64_t(size)) +
           " bytes of compressed data can hold");
    return DecodeRle(d, bits, size);
  }
  // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, which gives a stride of 16.
  const uint64_t stride = (uint64_t(d.width) * uint64_t(d.bpp) + 31) / 32 * 4;
  // The last row may lack its padding: two such rows need 16 + 15 = 31 bytes, not 32.
  const uint64_t needed = stride * uint64_t(d.height - 1) + (uint64_t(d.width) * uint64_t(d.bpp) + 7) / 8;
  if (needed > bitsSize)
    Fail(std::string(kTruncated) + " (the pixels need " + Num(int64_t(needed)) + " bytes, the file holds " +
         Num(int64_t(bitsSize)) + ")");
  return d.bpp <= 8 ? DecodeIndexed(d, bits, stride) : DecodeDirect(d, bits, stride);
}

// The header's resolution, 96 dots per inch where it gives none.
Bitmap WithResolution(const DibLayout& d, Bitmap b) {
  // One missing value discards both, so a given density is not paired with a default one.
  const bool known = d.xPixelsPerMetre > 0 && d.yPixelsPerMetre > 0;
  b.SetPixelsPerMetre(known ? d.xPixelsPerMetre : Bitmap::kDefaultPixelsPerMetre,
                      known ? d.yPixelsPerMetre : Bitmap::kDefaultPixelsPerMetre);
  return b;
}

}  // namespace

// A null buffer counts as empty and ends in a truncation error. No offset goes to ParseInfo,
// because the bits lie in another buffer and cannot bound the colour table.
Bitmap ReadDib(const uint8_t* info, size_t infoSize, const uint8_t* bits, size_t bitsSize) {
  if (!info) infoSize = 0;
  if (!bits) bitsSize = 0;
  const DibLayout d = ParseInfo(info, infoSize, std::nullopt);
  return WithResolution(d, DecodeBits(d, bits, bitsSize));
}

Bitmap ReadDib(const uint8_t* data, size_t size, std::optional<size_t> bitsOffset) {
  if (!data) size = 0;
  const DibLayout d = ParseInfo(data, size, bitsOffset ? std::optional<uint64_t>(*bitsOffset) : std::nullopt);
  size_t start;
  if (bitsOffset) {
    // Without this test size - start could wrap to a huge length.
    if (*bitsOffset > size) Fail(std::string(kTruncated) + " (the pixel data lies beyond its end)");
    start = *bitsOffset;
  } else {
    // ParseInfo limits tableEnd to the buffer, so this start needs no check of its own.
    start = d.tableEnd;  // the bits follow the header, the masks and the colour table
  }
  return WithResolution(d, DecodeBits(d, data + start, size - start));
}

Bitmap ReadBmp(const uint8_t* data, size_t size) {
  if (!data) size = 0;
  if (size < 2 || data[0] != 'B' || data[1] != 'M') {
    if (size >= 2 && data[0] == 'B' && data[1] == 'A') Fail("BMP bitmap arrays (OS/2) are not supported");
    Fail(size < 2 ? "BMP file is empty or truncated" : "Not a BMP file (it does not start with \"BM\")");
  }
  if (size < kFileHeaderSize + 4) Fail(std::string(kTruncated) + " (the file header is cut short)");
  const uint32_t fileSize = Get32(data + 2);
  // Bytes beyond the stated size are accepted; a stated size beyond the data is not.
  if (fileSize > size)
    Fail(std::string(kTruncated) + " (its header gives " + Num(fileSize) + " bytes, the file holds " +
         Num(int64_t(size)) + ")");
  const uint32_t offBits = Get32(data + 10);
  const uint8_t* info = data + kFileHeaderSize;
  const size_t infoSize = size - kFileHeaderSize;
  if (offBits == 0) return ReadDib(info, infoSize);  // some writers leave it out: the bits follow the palette
  if (offBits < kFileHeaderSize) Fail("BMP pixel data offset lies inside the file header");
  // The file counts the offset from its own start, ReadDib from the info header: 54 becomes 40.
  return ReadDib(info, infoSize, size_t(offBits - kFileHeaderSize));
}

Bitmap ReadBmpFile(const std::string& path) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) Fail("Cannot open " + path + ": " + SystemError(errno));
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) Fail("Cannot read " + path + ": " + SystemError(errno));
  // Opening a directory for reading succeeds, so it has to be turned away here.
  if (S_ISDIR(st.st_mode)) Fail("Cannot read " + path + ": " + SystemError(EISDIR));
  if (uint64_t(st.st_size) > 0xFFFFFFFFu) Fail(path + ": the file is too large to be a BMP file");
  const size_t size = size_t(st.st_size);
  // Adds the path to decoding errors. Other exceptions, such as std::bad_alloc, pass unchanged.
  auto decode = [&](const uint8_t* data, size_t got) {
    try {
      return ReadBmp(data, got);
    } catch (const std::runtime_error& e) {
      Fail(path + ": " + e.what());
    }
  };
  // Large regular files are mapped: the pixels are converted straight from
  // the page cache.
  if (S_ISREG(st.st_mode) && size >= kOwnMappingBytes) {
    void* address = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd.get(), 0);
    if (address != MAP_FAILED) {
      // Unmaps on return and on an exception alike. The result is built before that happens, and
      // the decoders copy the pixels, so the bitmap does not refer to the mapping.
      struct Unmap {
        void* a;
        size_t n;
        ~Unmap() { ::munmap(a, n); }
      } unmap{address, size};
      return decode(static_cast<const uint8_t*>(address), size);
    }
  }
  // Also the fallback when mapping fails. The memory is not initialised, so just the got bytes are
  // passed on.
  std::unique_ptr<uint8_t[]> buffer(new uint8_t[std::max<size_t>(size, 1)]);
  size_t got = 0;
  while (got < size) {
    // A read may return fewer bytes than asked for, hence the loop; one interrupted by a signal is
    // repeated.
    const ssize_t n = ::read(fd.get(), buffer.get() + got, size - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("Cannot read " + path + ": " + SystemError(errno));
    }
    // The file became shorter after fstat; the decoder then judges what did arrive.
    if (n == 0) break;
    got += size_t(n);
  }
  return decode(buffer.get(), got);
}
