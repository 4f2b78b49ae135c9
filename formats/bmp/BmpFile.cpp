#include "formats/bmp/BmpFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace {

[[noreturn]] void Fail(const std::string& message) { throw std::runtime_error(message); }

std::string Num(int64_t v) { return std::to_string(v); }

std::string Hex(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%X", v);
  return buf;
}

uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t Get32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
void Put16(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}
uint32_t Load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;  // little-endian machines only, as the pixel layout already assumes
}
void Store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

constexpr size_t kFileHeaderSize = 14;
constexpr uint64_t kMaxPixels = uint64_t(1) << 28;  // 16384 x 16384
// Pixels a byte of RLE data may stand for, beyond a small picture that any
// stream may describe with a few end-of-line or delta codes.
constexpr uint64_t kRlePixelsPerByte = 1024;
constexpr uint64_t kRleFreePixels = uint64_t(1) << 16;

enum class Coding { kRgb, kRle8, kRle4, kRle24, kBitfields };

constexpr uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3, kBiJpeg = 4, kBiPng = 5,
                   kBiAlphaBitfields = 6;

const char* kTruncated = "BMP file is truncated";

struct DibLayout {
  int width = 0, height = 0;
  bool topDown = false;
  int bpp = 0;
  Coding coding = Coding::kRgb;
  uint32_t sizeImage = 0;
  uint32_t masks[3] = {0, 0, 0};  // red, green, blue (bit-field files)
  bool useMasks = false;
  std::vector<Colour> palette;  // indexed files
  size_t tableEnd = 0;          // where the colour table ends, from the start of the header
};

bool ContiguousMask(uint32_t m) {
  if (m == 0) return false;
  const uint32_t shifted = m >> std::countr_zero(m);
  return (shifted & (shifted + 1)) == 0;
}

// Parses the info header, its masks and the colour table at the start of
// `info`. `bitsOffset` (from `info`), when known, bounds the colour table.
DibLayout ParseInfo(const uint8_t* info, size_t infoSize, std::optional<uint64_t> bitsOffset) {
  if (infoSize < 4) Fail(std::string(kTruncated) + " (the bitmap header is cut short)");
  const uint32_t headerSize = Get32(info);
  const bool core = headerSize == 12;
  const bool known = core || (headerSize >= 16 && headerSize <= 64 && headerSize % 4 == 0) || headerSize == 108 ||
                     headerSize == 124;
  if (!known) Fail("BMP header has an unknown size of " + Num(headerSize) + " bytes");
  if (infoSize < headerSize) Fail(std::string(kTruncated) + " (the bitmap header is cut short)");

  int64_t width, height;
  uint32_t planes, bpp, compression = kBiRgb, clrUsed = 0;
  int64_t xDensity = 0, yDensity = 0;
  DibLayout d;
  if (core) {
    width = Get16(info + 4);
    height = Get16(info + 6);
    planes = Get16(info + 8);
    bpp = Get16(info + 10);
  } else {
    width = int32_t(Get32(info + 4));
    height = int32_t(Get32(info + 8));
    planes = Get16(info + 12);
    bpp = Get16(info + 14);
    if (headerSize >= 20) compression = Get32(info + 16);
    if (headerSize >= 24) d.sizeImage = Get32(info + 20);
    if (headerSize >= 32) {
      xDensity = int32_t(Get32(info + 24));
      yDensity = int32_t(Get32(info + 28));
    }
    if (headerSize >= 36) clrUsed = Get32(info + 32);
  }

  if (planes != 1) Fail("BMP header gives " + Num(planes) + " colour planes instead of 1");
  switch (compression) {
    case kBiRgb: d.coding = Coding::kRgb; break;
    case kBiRle8: d.coding = Coding::kRle8; break;
    case kBiRle4: d.coding = Coding::kRle4; break;
    case kBiBitfields:
      // The same code means Huffman 1D in OS/2 files, which only 1-bit files use.
      if (bpp == 1) Fail("Huffman-compressed BMP files are not supported");
      d.coding = Coding::kBitfields;
      break;
    case kBiJpeg:
      // OS/2 files use this code for RLE24; JPEG-carrying files give no bit count.
      if (bpp != 24) Fail("BMP files holding a JPEG picture are not supported");
      d.coding = Coding::kRle24;
      break;
    case kBiPng: Fail("BMP files holding a PNG picture are not supported");
    case kBiAlphaBitfields: d.coding = Coding::kBitfields; break;
    default: Fail("BMP header gives an unknown compression " + Num(compression));
  }
  if (bpp != 1 && bpp != 2 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
    Fail("BMP header gives an unsupported bit count of " + Num(bpp));
  if ((d.coding == Coding::kRle8 && bpp != 8) || (d.coding == Coding::kRle4 && bpp != 4) ||
      (d.coding == Coding::kBitfields && bpp != 16 && bpp != 32))
    Fail("BMP header gives compression " + Num(compression) + " for " + Num(bpp) + "-bit pixels");
  if (width <= 0 || height == 0 || height == INT32_MIN)
    Fail("BMP header gives an invalid size " + Num(width) + " x " + Num(height));
  d.topDown = height < 0;
  if (d.topDown) height = -height;
  const bool rle = d.coding == Coding::kRle8 || d.coding == Coding::kRle4 || d.coding == Coding::kRle24;
  if (rle && d.topDown) Fail("BMP header gives top-down rows for compressed pixels");
  if (uint64_t(width) * uint64_t(height) > kMaxPixels)
    Fail("BMP picture of " + Num(width) + " x " + Num(height) + " pixels is too large");
  if (xDensity > 0 && yDensity > 0 && std::max(xDensity, yDensity) / std::min(xDensity, yDensity) > 1000)
    Fail("BMP header gives an impossible pixel density of " + Num(xDensity) + " x " + Num(yDensity) + " per metre");
  d.width = int(width);
  d.height = int(height);
  d.bpp = int(bpp);

  size_t tableStart = headerSize;
  if (d.coding == Coding::kBitfields) {
    const uint8_t* m = info + headerSize;
    if (headerSize >= 52) {
      m = info + 40;
    } else {
      const size_t maskBytes = compression == kBiAlphaBitfields ? 16 : 12;
      if (infoSize < headerSize + maskBytes) Fail(std::string(kTruncated) + " (the bit-field masks are cut short)");
      tableStart += maskBytes;
    }
    for (int i = 0; i < 3; ++i) d.masks[i] = Get32(m + 4 * i);
    const uint32_t limit = bpp == 32 ? 0xFFFFFFFFu : 0xFFFFu;
    const uint32_t r = d.masks[0], g = d.masks[1], b = d.masks[2];
    if (!ContiguousMask(r) || !ContiguousMask(g) || !ContiguousMask(b) || (r & g) || (r & b) || (g & b) ||
        ((r | g | b) & ~limit))
      Fail("BMP bit-field masks are invalid (red " + Hex(r) + ", green " + Hex(g) + ", blue " + Hex(b) + ")");
    d.useMasks = true;
  } else if ((bpp == 16 || bpp == 32) && d.coding == Coding::kRgb) {
    if (bpp == 16) {
      d.masks[0] = 0x7C00, d.masks[1] = 0x03E0, d.masks[2] = 0x001F;
      d.useMasks = true;
    }
  }

  const size_t entrySize = core ? 3 : 4;
  const bool indexed = bpp <= 8;
  const uint64_t declared = clrUsed ? clrUsed : (indexed ? (uint64_t(1) << bpp) : 0);
  if (clrUsed && tableStart + uint64_t(clrUsed) * entrySize > infoSize)
    Fail("BMP header gives a palette of " + Num(clrUsed) + " colours, more than the file holds");
  if (indexed) {
    uint64_t count = declared;
    if (bitsOffset) {
      if (*bitsOffset < tableStart) Fail("BMP pixel data offset lies inside the bitmap header");
      count = std::min<uint64_t>(count, (*bitsOffset - tableStart) / entrySize);
    }
    count = std::min<uint64_t>(count, (infoSize - tableStart) / entrySize);
    count = std::min<uint64_t>(count, uint64_t(1) << bpp);
    if (count == 0) Fail("BMP file has no colour table");
    d.palette.resize(size_t(count));
    for (size_t i = 0; i < count; ++i) {
      const uint8_t* e = info + tableStart + i * entrySize;
      d.palette[i] = RGB(e[2], e[1], e[0]);
    }
  } else if (bitsOffset && *bitsOffset < tableStart) {
    Fail("BMP pixel data offset lies inside the bitmap header");
  }
  d.tableEnd = size_t(std::min<uint64_t>(infoSize, tableStart + declared * entrySize));
  return d;
}

// --- pixel conversions ---

// 3 bytes B, G, R a pixel -> 0xFFRRGGBB words.
void Bgr24ToRgb32Plain(const uint8_t* src, uint32_t* dst, int width) {
  int x = 0;
  for (; x + 4 <= width; x += 4, src += 12) {
    const uint32_t w0 = Load32(src), w1 = Load32(src + 4), w2 = Load32(src + 8);
    dst[x] = w0 | 0xFF000000u;
    dst[x + 1] = (w0 >> 24) | (w1 << 8) | 0xFF000000u;
    dst[x + 2] = (w1 >> 16) | (w2 << 16) | 0xFF000000u;
    dst[x + 3] = (w2 >> 8) | 0xFF000000u;
  }
  for (; x < width; ++x, src += 3) dst[x] = 0xFF000000u | src[0] | (uint32_t(src[1]) << 8) | (uint32_t(src[2]) << 16);
}

void Rgb32ToBgr24Plain(const uint32_t* src, uint8_t* dst, int width) {
  int x = 0;
  for (; x + 4 <= width; x += 4, dst += 12) {
    const uint32_t p0 = src[x], p1 = src[x + 1], p2 = src[x + 2], p3 = src[x + 3];
    Store32(dst, (p0 & 0xFFFFFFu) | (p1 << 24));
    Store32(dst + 4, ((p1 >> 8) & 0xFFFFu) | (p2 << 16));
    Store32(dst + 8, ((p2 >> 16) & 0xFFu) | (p3 << 8));
  }
  for (; x < width; ++x, dst += 3) {
    dst[0] = uint8_t(src[x]);
    dst[1] = uint8_t(src[x] >> 8);
    dst[2] = uint8_t(src[x] >> 16);
  }
}

#if defined(__x86_64__) || defined(__i386__)
// The same with byte shuffles, 16 pixels a step.
__attribute__((target("ssse3"))) void Bgr24ToRgb32Shuffle(const uint8_t* src, uint32_t* dst, int width) {
  const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
  int x = 0;
  // Each load takes 16 bytes and uses 12, so the last group stays 4 bytes inside the row.
  for (; x + 16 <= width && (width - x) * 3 >= 52; x += 16, src += 48) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 12));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 24));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 36));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_or_si128(_mm_shuffle_epi8(a, spread), alpha));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x + 4), _mm_or_si128(_mm_shuffle_epi8(b, spread), alpha));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x + 8), _mm_or_si128(_mm_shuffle_epi8(c, spread), alpha));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x + 12), _mm_or_si128(_mm_shuffle_epi8(d, spread), alpha));
  }
  Bgr24ToRgb32Plain(src, dst + x, width - x);
}

__attribute__((target("ssse3"))) void Rgb32ToBgr24Shuffle(const uint32_t* src, uint8_t* dst, int width) {
  const __m128i pack = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  int x = 0;
  for (; x + 16 <= width; x += 16, dst += 48) {
    const __m128i a = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x)), pack);
    const __m128i b = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x + 4)), pack);
    const __m128i c = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x + 8)), pack);
    const __m128i d = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x + 12)), pack);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_or_si128(a, _mm_slli_si128(b, 12)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 16), _mm_or_si128(_mm_srli_si128(b, 4), _mm_slli_si128(c, 8)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 32), _mm_or_si128(_mm_srli_si128(c, 8), _mm_slli_si128(d, 4)));
  }
  Rgb32ToBgr24Plain(src + x, dst, width - x);
}

const bool kHaveShuffle = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("ssse3") != 0;
}();

void Bgr24ToRgb32(const uint8_t* src, uint32_t* dst, int width) {
  if (kHaveShuffle)
    Bgr24ToRgb32Shuffle(src, dst, width);
  else
    Bgr24ToRgb32Plain(src, dst, width);
}
void Rgb32ToBgr24(const uint32_t* src, uint8_t* dst, int width) {
  if (kHaveShuffle)
    Rgb32ToBgr24Shuffle(src, dst, width);
  else
    Rgb32ToBgr24Plain(src, dst, width);
}
#else
void Bgr24ToRgb32(const uint8_t* src, uint32_t* dst, int width) { Bgr24ToRgb32Plain(src, dst, width); }
void Rgb32ToBgr24(const uint32_t* src, uint8_t* dst, int width) { Rgb32ToBgr24Plain(src, dst, width); }
#endif

// One colour channel of a bit-field pixel, scaled to 0..255.
struct Channel {
  int shift = 0;
  uint32_t max = 1;
  std::vector<uint8_t> lut;  // for channels of up to 16 bits
  explicit Channel(uint32_t mask) {
    shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    max = bits >= 32 ? 0xFFFFFFFFu : (uint32_t(1) << bits) - 1;
    if (bits <= 16) {
      lut.resize(size_t(max) + 1);
      for (uint32_t v = 0; v <= max; ++v) lut[v] = uint8_t((uint64_t(v) * 255 + max / 2) / max);
    }
  }
  uint32_t Of(uint32_t pixel) const {
    const uint32_t v = (pixel >> shift) & max;
    return lut.empty() ? uint32_t((uint64_t(v) * 255 + max / 2) / max) : lut[v];
  }
};

// Large pictures get memory of their own in huge pages where the system
// offers them: taking 100 MB page by page costs more than reading the file.
constexpr size_t kOwnMappingBytes = size_t(8) << 20;

struct Mapping {
  void* address;
  size_t size;
};

void Unmap(Mapping* m) {
  ::munmap(m->address, m->size);
  delete m;
}

// The memory of the last large picture let go, kept for the next one of about
// its size: walking through undo snapshots replaces one picture by another
// of the same size again and again.
std::atomic<Mapping*> spareMapping{nullptr};

void ReleaseMapping(void* info) {
  if (Mapping* old = spareMapping.exchange(static_cast<Mapping*>(info))) Unmap(old);
}

Mapping* TakeMapping(size_t bytes) {
  if (Mapping* spare = spareMapping.exchange(nullptr)) {
    if (spare->size >= bytes && spare->size - bytes <= bytes / 4) return spare;
    Unmap(spare);
  }
  void* address = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (address == MAP_FAILED) return nullptr;
#ifdef MADV_HUGEPAGE
  ::madvise(address, bytes, MADV_HUGEPAGE);
#endif
  return new Mapping{address, bytes};
}

// Every caller writes every pixel: the memory may hold an earlier picture.
QImage AllocateRgb32(int width, int height) {
  const size_t bytes = size_t(width) * size_t(height) * 4;
  if (bytes >= kOwnMappingBytes && size_t(width) * 4 <= size_t(INT_MAX)) {
    if (Mapping* m = TakeMapping(bytes)) {
      QImage image(static_cast<uchar*>(m->address), width, height, qsizetype(width) * 4, QImage::Format_RGB32,
                   ReleaseMapping, m);
      if (!image.isNull()) return image;
      Unmap(m);
    }
  }
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull())
    Fail("Not enough memory for a BMP picture of " + Num(width) + " x " + Num(height) + " pixels");
  return image;
}

// Runs body(begin, end) over [0, count), in two halves at once when the job
// is large: converting and copying 100 MB of pixels is bound by memory
// traffic that one core cannot saturate.
template <class Body>
void InTwoBands(int count, bool large, const Body& body) {
  if (!large || count < 2) return body(0, count);
  const int mid = count / 2;
  std::exception_ptr otherError;
  std::thread other;
  try {
    other = std::thread([&] {
      try {
        body(mid, count);
      } catch (...) {
        otherError = std::current_exception();
      }
    });
  } catch (const std::system_error&) {  // no thread to be had: one after the other
    body(0, mid);
    return body(mid, count);
  }
  try {
    body(0, mid);
  } catch (...) {
    other.join();
    throw;
  }
  other.join();
  if (otherError) std::rethrow_exception(otherError);
}

int RowOf(const DibLayout& d, int fileRow) { return d.topDown ? fileRow : d.height - 1 - fileRow; }

void CheckIndices(int maxIndex, const DibLayout& d) {
  if (maxIndex >= int(d.palette.size()))
    Fail("BMP pixels use colour index " + Num(maxIndex) + ", but the palette has only " + Num(int64_t(d.palette.size())) +
         " colours");
}

Bitmap DecodeIndexed(const DibLayout& d, const uint8_t* bits, uint64_t stride) {
  Bitmap out(d.width, d.height, d.bpp == 8 ? PixelFormat::pf8bit : PixelFormat::pf4bit, d.palette);
  const int w = d.width;
  int maxIndex = 0;
  for (int r = 0; r < d.height; ++r) {
    const uint8_t* src = bits + uint64_t(r) * stride;
    uint8_t* dst = out.ScanLine(RowOf(d, r));
    uint8_t rowMax = 0;
    switch (d.bpp) {
      case 8:
        std::memcpy(dst, src, size_t(w));
        if (d.palette.size() < 256)
          for (int x = 0; x < w; ++x) rowMax = std::max(rowMax, src[x]);
        break;
      case 4:
        for (int x = 0; x < w; ++x) dst[x] = (x & 1) ? (src[x >> 1] & 0x0F) : (src[x >> 1] >> 4);
        for (int x = 0; x < w; ++x) rowMax = std::max(rowMax, dst[x]);
        break;
      case 2:
        for (int x = 0; x < w; ++x) dst[x] = (src[x >> 2] >> (6 - 2 * (x & 3))) & 3;
        for (int x = 0; x < w; ++x) rowMax = std::max(rowMax, dst[x]);
        break;
      default:
        for (int x = 0; x < w; ++x) dst[x] = (src[x >> 3] >> (7 - (x & 7))) & 1;
        for (int x = 0; x < w; ++x) rowMax = std::max(rowMax, dst[x]);
        break;
    }
    maxIndex = std::max(maxIndex, int(rowMax));
  }
  CheckIndices(maxIndex, d);
  return out;
}

Bitmap DecodeDirect(const DibLayout& d, const uint8_t* bits, uint64_t stride) {
  QImage image = AllocateRgb32(d.width, d.height);
  const int w = d.width;
  const bool plain32 = d.bpp == 32 && (!d.useMasks || (d.masks[0] == 0xFF0000 && d.masks[1] == 0xFF00 && d.masks[2] == 0xFF));
  if (d.bpp == 24 || plain32) {
    uchar* const base = image.bits();  // once: scanLine() is not for several threads
    const qsizetype perLine = image.bytesPerLine();
    InTwoBands(d.height, size_t(perLine) * size_t(d.height) >= kOwnMappingBytes, [&](int begin, int end) {
      for (int r = begin; r < end; ++r) {
        const uint8_t* src = bits + uint64_t(r) * stride;
        auto* dst = reinterpret_cast<uint32_t*>(base + perLine * RowOf(d, r));
        if (d.bpp == 24)
          Bgr24ToRgb32(src, dst, w);
        else
          for (int x = 0; x < w; ++x) dst[x] = Load32(src + 4 * x) | 0xFF000000u;
      }
    });
    return Bitmap::FromQImage(image);
  }
  const Channel red(d.masks[0]), green(d.masks[1]), blue(d.masks[2]);
  if (d.bpp == 16) {
    std::vector<uint32_t> lut(65536);
    for (uint32_t p = 0; p < 65536; ++p)
      lut[p] = 0xFF000000u | (red.Of(p) << 16) | (green.Of(p) << 8) | blue.Of(p);
    for (int r = 0; r < d.height; ++r) {
      const uint8_t* src = bits + uint64_t(r) * stride;
      auto* dst = reinterpret_cast<uint32_t*>(image.scanLine(RowOf(d, r)));
      for (int x = 0; x < w; ++x) dst[x] = lut[Get16(src + 2 * x)];
    }
  } else {
    for (int r = 0; r < d.height; ++r) {
      const uint8_t* src = bits + uint64_t(r) * stride;
      auto* dst = reinterpret_cast<uint32_t*>(image.scanLine(RowOf(d, r)));
      for (int x = 0; x < w; ++x) {
        const uint32_t p = Load32(src + 4 * x);
        dst[x] = 0xFF000000u | (red.Of(p) << 16) | (green.Of(p) << 8) | blue.Of(p);
      }
    }
  }
  return Bitmap::FromQImage(image);
}

// RLE4, RLE8 and RLE24: runs of one value, absolute runs, end of line, end of
// bitmap and delta moves. Pixels the stream never reaches keep index 0
// (black for 24 bits). A run that leaves its row or a move that leaves the
// picture is refused.
Bitmap DecodeRle(const DibLayout& d, const uint8_t* data, size_t size) {
  const int w = d.width, h = d.height;
  const bool rgb = d.coding == Coding::kRle24;
  Bitmap out;
  QImage image;
  if (rgb) {
    image = AllocateRgb32(w, h);
    image.fill(0xFF000000u);
  } else {
    out = Bitmap(w, h, d.bpp == 8 ? PixelFormat::pf8bit : PixelFormat::pf4bit, d.palette);
  }
  auto need = [&](size_t at, size_t bytes) {
    if (bytes > size - at) Fail(std::string(kTruncated) + " (the compressed pixel data ends early)");
  };
  auto enterRun = [&](int64_t x, int64_t row, int count) {
    if (row >= h || x + count > w) Fail("BMP compressed pixel data runs past the end of a row");
  };
  int maxIndex = 0;
  size_t i = 0;
  int64_t x = 0, row = 0;
  for (;;) {
    if (i >= size) {
      if (row >= h || (row == h - 1 && x == w)) break;  // every row given, the end mark left out
      Fail(std::string(kTruncated) + " (the compressed pixel data ends early)");
    }
    const int count = data[i++];
    if (count > 0) {
      enterRun(x, row, count);
      const int y = h - 1 - int(row);
      if (rgb) {
        need(i, 3);
        const uint32_t p = 0xFF000000u | data[i] | (uint32_t(data[i + 1]) << 8) | (uint32_t(data[i + 2]) << 16);
        i += 3;
        std::fill_n(reinterpret_cast<uint32_t*>(image.scanLine(y)) + x, count, p);
      } else {
        need(i, 1);
        const uint8_t v = data[i++];
        uint8_t* dst = out.ScanLine(y) + x;
        if (d.coding == Coding::kRle8) {
          std::memset(dst, v, size_t(count));
          maxIndex = std::max(maxIndex, int(v));
        } else {
          for (int k = 0; k < count; ++k) dst[k] = (k & 1) ? (v & 0x0F) : (v >> 4);
          maxIndex = std::max(maxIndex, int(count > 1 ? std::max(v >> 4, v & 0x0F) : v >> 4));
        }
      }
      x += count;
      continue;
    }
    if (i >= size && (row >= h || (row == h - 1 && x == w))) break;
    need(i, 1);
    const int code = data[i++];
    if (code == 0) {  // end of line
      x = 0;
      ++row;
    } else if (code == 1) {  // end of bitmap
      break;
    } else if (code == 2) {  // move right and up
      need(i, 2);
      x += data[i];
      row += data[i + 1];
      i += 2;
      if (x > w || row > h || (row == h && x > 0)) Fail("BMP compressed pixel data moves outside the picture");
    } else {  // absolute run of `code` pixels, padded to an even byte count
      enterRun(x, row, code);
      const size_t bytes = rgb ? size_t(code) * 3 : d.coding == Coding::kRle8 ? size_t(code) : (size_t(code) + 1) / 2;
      need(i, bytes);
      const int y = h - 1 - int(row);
      const uint8_t* src = data + i;
      if (rgb) {
        uint32_t* dst = reinterpret_cast<uint32_t*>(image.scanLine(y)) + x;
        for (int k = 0; k < code; ++k, src += 3)
          dst[k] = 0xFF000000u | src[0] | (uint32_t(src[1]) << 8) | (uint32_t(src[2]) << 16);
      } else {
        uint8_t* dst = out.ScanLine(y) + x;
        for (int k = 0; k < code; ++k) {
          dst[k] = d.coding == Coding::kRle8 ? src[k] : (k & 1) ? (src[k >> 1] & 0x0F) : (src[k >> 1] >> 4);
          maxIndex = std::max(maxIndex, int(dst[k]));
        }
      }
      i += bytes + (bytes & 1);
      i = std::min(i, size);
      x += code;
    }
  }
  if (rgb) return Bitmap::FromQImage(image);
  CheckIndices(maxIndex, d);
  return out;
}

Bitmap DecodeBits(const DibLayout& d, const uint8_t* bits, size_t bitsSize) {
  if (d.sizeImage > bitsSize)
    Fail(std::string(kTruncated) + " (the header gives " + Num(d.sizeImage) + " bytes of pixel data, the file holds " +
         Num(int64_t(bitsSize)) + ")");
  if (d.coding == Coding::kRle4 || d.coding == Coding::kRle8 || d.coding == Coding::kRle24) {
    const size_t size = d.sizeImage ? d.sizeImage : bitsSize;
    const uint64_t limit = std::max(kRleFreePixels, uint64_t(size) * kRlePixelsPerByte);
    if (uint64_t(d.width) * uint64_t(d.height) > limit)
      Fail("BMP header gives " + Num(d.width) + " x " + Num(d.height) + " pixels, more than " + Num(int64_t(size)) +
           " bytes of compressed data can hold");
    return DecodeRle(d, bits, size);
  }
  const uint64_t stride = (uint64_t(d.width) * uint64_t(d.bpp) + 31) / 32 * 4;
  const uint64_t needed = stride * uint64_t(d.height - 1) + (uint64_t(d.width) * uint64_t(d.bpp) + 7) / 8;
  if (needed > bitsSize)
    Fail(std::string(kTruncated) + " (the pixels need " + Num(int64_t(needed)) + " bytes, the file holds " +
         Num(int64_t(bitsSize)) + ")");
  return d.bpp <= 8 ? DecodeIndexed(d, bits, stride) : DecodeDirect(d, bits, stride);
}

// --- writing ---

struct WriteLayout {
  int bpp = 24;
  uint32_t stride = 0;
  uint32_t colours = 0;
  uint32_t offBits = 0;
  uint32_t fileSize = 0;
};

WriteLayout LayoutFor(const Bitmap& bitmap) {
  if (bitmap.IsEmpty())
    Fail("An empty picture (" + Num(bitmap.Width()) + " x " + Num(bitmap.Height()) + ") cannot be written as BMP");
  WriteLayout l;
  l.bpp = int(bitmap.Format());
  l.colours = l.bpp == 4 ? 16 : l.bpp == 8 ? 256 : 0;
  const uint64_t stride = (uint64_t(bitmap.Width()) * uint64_t(l.bpp) + 31) / 32 * 4;
  const uint64_t off = kFileHeaderSize + 40 + uint64_t(l.colours) * 4;
  const uint64_t total = off + stride * uint64_t(bitmap.Height());
  // What the reader refuses is never written: an undo snapshot must read back.
  if (total > 0xFFFFFFFFu || uint64_t(bitmap.Width()) * uint64_t(bitmap.Height()) > kMaxPixels)
    Fail("Picture of " + Num(bitmap.Width()) + " x " + Num(bitmap.Height()) + " pixels is too large for a BMP file");
  l.stride = uint32_t(stride);
  l.offBits = uint32_t(off);
  l.fileSize = uint32_t(total);
  return l;
}

void WriteHeaders(const Bitmap& bitmap, const WriteLayout& l, uint8_t* out) {
  std::memset(out, 0, l.offBits);
  out[0] = 'B';
  out[1] = 'M';
  Put32(out + 2, l.fileSize);
  Put32(out + 10, l.offBits);
  uint8_t* info = out + kFileHeaderSize;
  Put32(info, 40);
  Put32(info + 4, uint32_t(bitmap.Width()));
  Put32(info + 8, uint32_t(bitmap.Height()));
  Put16(info + 12, 1);
  Put16(info + 14, uint32_t(l.bpp));
  Put32(info + 16, kBiRgb);
  Put32(info + 20, l.fileSize - l.offBits);
  Put32(info + 32, l.colours);
  const std::vector<Colour>& palette = bitmap.Palette();
  for (size_t i = 0; i < l.colours && i < palette.size(); ++i) {
    uint8_t* e = info + 40 + 4 * i;
    e[0] = uint8_t(BlueOf(palette[i]));
    e[1] = uint8_t(GreenOf(palette[i]));
    e[2] = uint8_t(RedOf(palette[i]));
  }
}

// Row `y` of the picture as the file stores it, padding included.
void EncodeRow(const Bitmap& bitmap, const WriteLayout& l, int y, uint8_t* out) {
  const int w = bitmap.Width();
  std::memset(out + l.stride - 4, 0, 4);  // the padding (every row is at least 4 bytes)
  if (l.bpp == 24) {
    Rgb32ToBgr24(bitmap.Row32(y), out, w);
  } else if (l.bpp == 8) {
    std::memcpy(out, bitmap.ScanLine(y), size_t(w));
  } else {
    const uint8_t* src = bitmap.ScanLine(y);
    int x = 0;
    for (; x + 2 <= w; x += 2) out[x >> 1] = uint8_t(((src[x] & 0x0F) << 4) | (src[x + 1] & 0x0F));
    if (x < w) out[x >> 1] = uint8_t((src[x] & 0x0F) << 4);
  }
}

std::string SystemError(int error) { return std::strerror(error); }

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  int release() {
    int f = fd_;
    fd_ = -1;
    return f;
  }

 private:
  int fd_;
};

void WriteAll(int fd, const uint8_t* data, size_t size, const std::string& path) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, std::min<size_t>(size, size_t(1) << 30));
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("Cannot write " + path + ": " + SystemError(errno));
    }
    if (n == 0) Fail("Cannot write " + path + ": " + SystemError(ENOSPC));
    data += n;
    size -= size_t(n);
  }
}

}  // namespace

Bitmap ReadDib(const uint8_t* info, size_t infoSize, const uint8_t* bits, size_t bitsSize) {
  if (!info) infoSize = 0;
  if (!bits) bitsSize = 0;
  const DibLayout d = ParseInfo(info, infoSize, std::nullopt);
  return DecodeBits(d, bits, bitsSize);
}

Bitmap ReadDib(const uint8_t* data, size_t size, std::optional<size_t> bitsOffset) {
  if (!data) size = 0;
  const DibLayout d = ParseInfo(data, size, bitsOffset ? std::optional<uint64_t>(*bitsOffset) : std::nullopt);
  size_t start;
  if (bitsOffset) {
    if (*bitsOffset > size) Fail(std::string(kTruncated) + " (the pixel data lies beyond its end)");
    start = *bitsOffset;
  } else {
    start = d.tableEnd;  // the bits follow the header, the masks and the colour table
  }
  return DecodeBits(d, data + start, size - start);
}

Bitmap ReadBmp(const uint8_t* data, size_t size) {
  if (!data) size = 0;
  if (size < 2 || data[0] != 'B' || data[1] != 'M') {
    if (size >= 2 && data[0] == 'B' && data[1] == 'A') Fail("BMP bitmap arrays (OS/2) are not supported");
    Fail(size < 2 ? "BMP file is empty or truncated" : "Not a BMP file (it does not start with \"BM\")");
  }
  if (size < kFileHeaderSize + 4) Fail(std::string(kTruncated) + " (the file header is cut short)");
  const uint32_t fileSize = Get32(data + 2);
  if (fileSize > size)
    Fail(std::string(kTruncated) + " (its header gives " + Num(fileSize) + " bytes, the file holds " +
         Num(int64_t(size)) + ")");
  const uint32_t offBits = Get32(data + 10);
  const uint8_t* info = data + kFileHeaderSize;
  const size_t infoSize = size - kFileHeaderSize;
  if (offBits == 0) return ReadDib(info, infoSize);  // some writers leave it out: the bits follow the palette
  if (offBits < kFileHeaderSize) Fail("BMP pixel data offset lies inside the file header");
  return ReadDib(info, infoSize, size_t(offBits - kFileHeaderSize));
}

Bitmap ReadBmpFile(const std::string& path) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) Fail("Cannot open " + path + ": " + SystemError(errno));
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) Fail("Cannot read " + path + ": " + SystemError(errno));
  if (S_ISDIR(st.st_mode)) Fail("Cannot read " + path + ": " + SystemError(EISDIR));
  if (uint64_t(st.st_size) > 0xFFFFFFFFu) Fail(path + ": the file is too large to be a BMP file");
  const size_t size = size_t(st.st_size);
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
      struct Unmap {
        void* a;
        size_t n;
        ~Unmap() { ::munmap(a, n); }
      } unmap{address, size};
      return decode(static_cast<const uint8_t*>(address), size);
    }
  }
  std::unique_ptr<uint8_t[]> buffer(new uint8_t[std::max<size_t>(size, 1)]);
  size_t got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd.get(), buffer.get() + got, size - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("Cannot read " + path + ": " + SystemError(errno));
    }
    if (n == 0) break;
    got += size_t(n);
  }
  return decode(buffer.get(), got);
}

std::vector<uint8_t> EncodeBmp(const Bitmap& bitmap) {
  const WriteLayout l = LayoutFor(bitmap);
  std::vector<uint8_t> out(l.fileSize);
  WriteHeaders(bitmap, l, out.data());
  for (int y = 0; y < bitmap.Height(); ++y)
    EncodeRow(bitmap, l, y, out.data() + l.offBits + uint64_t(bitmap.Height() - 1 - y) * l.stride);
  return out;
}

namespace {

// The whole file, from the current offset of `fd` (the start).
void WriteContents(int fd, const Bitmap& bitmap, const WriteLayout& l, const std::string& path) {
  const size_t chunkRows = std::max<size_t>(1, (size_t(2) << 20) / l.stride);
  std::vector<uint8_t> buffer(std::max<size_t>(l.offBits, chunkRows * l.stride));
  WriteHeaders(bitmap, l, buffer.data());
  WriteAll(fd, buffer.data(), l.offBits, path);
  for (int row = 0; row < bitmap.Height();) {
    const int rows = int(std::min<size_t>(chunkRows, size_t(bitmap.Height() - row)));
    for (int k = 0; k < rows; ++k)
      EncodeRow(bitmap, l, bitmap.Height() - 1 - (row + k), buffer.data() + size_t(k) * l.stride);
    WriteAll(fd, buffer.data(), size_t(rows) * l.stride, path);
    row += rows;
  }
}

void WriteAllAt(int fd, const uint8_t* data, size_t size, uint64_t offset, const std::string& path) {
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, data, std::min<size_t>(size, size_t(1) << 30), off_t(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("Cannot write " + path + ": " + SystemError(errno));
    }
    if (n == 0) Fail("Cannot write " + path + ": " + SystemError(ENOSPC));
    data += n;
    size -= size_t(n);
    offset += uint64_t(n);
  }
}

// The whole file into a regular file, the two halves of a large picture at
// once: one converts its rows while the other's are copied into the file.
void WriteContentsAt(int fd, const Bitmap& bitmap, const WriteLayout& l, const std::string& path) {
  std::vector<uint8_t> header(l.offBits);
  WriteHeaders(bitmap, l, header.data());
  WriteAllAt(fd, header.data(), header.size(), 0, path);
  const int h = bitmap.Height();
  InTwoBands(h, uint64_t(l.stride) * uint64_t(h) >= kOwnMappingBytes, [&](int begin, int end) {
    const size_t chunkRows = std::max<size_t>(1, (size_t(2) << 20) / l.stride);
    std::vector<uint8_t> buffer(std::min<size_t>(chunkRows, size_t(end - begin)) * l.stride);
    for (int row = begin; row < end;) {
      const int rows = int(std::min<size_t>(chunkRows, size_t(end - row)));
      for (int k = 0; k < rows; ++k) EncodeRow(bitmap, l, h - 1 - (row + k), buffer.data() + size_t(k) * l.stride);
      WriteAllAt(fd, buffer.data(), size_t(rows) * l.stride, l.offBits + uint64_t(row) * l.stride, path);
      row += rows;
    }
  });
}

void CloseChecked(Fd& fd, const std::string& path) {
  if (::close(fd.release()) != 0) Fail("Cannot write " + path + ": " + SystemError(errno));
}

// Writes a file that did not exist; a failed write removes what was written.
bool WriteNewFile(const Bitmap& bitmap, const WriteLayout& l, const std::string& file, const std::string& path) {
  const int raw = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (raw < 0) {
    if (errno == EEXIST) return false;
    Fail("Cannot create " + path + ": " + SystemError(errno));
  }
  Fd fd(raw);
  try {
    // Room reserved at once: a full disk is found before the pixels are converted.
    if (::fallocate(fd.get(), 0, 0, off_t(l.fileSize)) != 0 && errno != EOPNOTSUPP && errno != ENOSYS &&
        errno != EINVAL)
      Fail("Cannot write " + path + ": " + SystemError(errno));
    WriteContentsAt(fd.get(), bitmap, l, path);
    CloseChecked(fd, path);
  } catch (...) {
    ::unlink(file.c_str());
    throw;
  }
  return true;
}

}  // namespace

void WriteBmpFile(const Bitmap& bitmap, const std::string& path) {
  const WriteLayout l = LayoutFor(bitmap);
  std::string target = path;
  struct stat st;
  bool exists = ::lstat(path.c_str(), &st) == 0;
  if (exists && S_ISLNK(st.st_mode)) {  // the picture goes to the file the link names
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    if (real) target = real.get();
    exists = ::stat(target.c_str(), &st) == 0;
  }
  if (!exists && WriteNewFile(bitmap, l, target, path)) return;

  if (exists && !S_ISREG(st.st_mode)) {  // a device or a pipe is written as it is
    Fd fd(::open(target.c_str(), O_WRONLY | O_CLOEXEC));
    if (fd.get() < 0) Fail("Cannot write " + path + ": " + SystemError(errno));
    WriteContents(fd.get(), bitmap, l, path);
    CloseChecked(fd, path);
    return;
  }

  // An existing file is overwritten in place once room for the new contents
  // is reserved, so a full disk or a size limit refuses the write before any
  // byte of the old picture changes.
  {
    Fd fd(::open(target.c_str(), O_WRONLY | O_CLOEXEC));
    if (fd.get() < 0) Fail("Cannot write " + path + ": " + SystemError(errno));
    if (::fallocate(fd.get(), 0, 0, off_t(l.fileSize)) == 0) {
      WriteContentsAt(fd.get(), bitmap, l, path);
      if (::ftruncate(fd.get(), off_t(l.fileSize)) != 0) Fail("Cannot write " + path + ": " + SystemError(errno));
      CloseChecked(fd, path);
      return;
    }
    if (errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL)
      Fail("Cannot write " + path + ": " + SystemError(errno));
  }

  // The file system cannot reserve room: the new file is written beside the
  // old one and renamed over it once it is complete.
  static std::atomic<unsigned> counter{0};
  const std::string temp = target + ".kvtmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  const int raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (raw < 0) {  // a folder we may not create files in: write in place
    Fd fd(::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    if (fd.get() < 0) Fail("Cannot write " + path + ": " + SystemError(errno));
    WriteContentsAt(fd.get(), bitmap, l, path);
    CloseChecked(fd, path);
    return;
  }
  Fd fd(raw);
  try {
    ::fchmod(fd.get(), st.st_mode & 07777);
    WriteContentsAt(fd.get(), bitmap, l, path);
    CloseChecked(fd, path);
    if (::rename(temp.c_str(), target.c_str()) != 0) Fail("Cannot write " + path + ": " + SystemError(errno));
  } catch (...) {
    ::unlink(temp.c_str());
    throw;
  }
}
