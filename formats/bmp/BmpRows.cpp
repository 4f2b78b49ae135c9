// BMP pixel rows: conversions between file rows and picture rows, and the memory of large pictures.
#include <sys/mman.h>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>

#include "formats/bmp/BmpInternal.h"

namespace bmpfile {

namespace {

// 3 bytes B, G, R a pixel -> 0xFFRRGGBB words.
void Bgr24ToRgb32Plain(const uint8_t* src, uint32_t* dst, int width) {
  // Twelve bytes are read as three little-endian words that hold four pixels: w0 is B0 G0 R0 B1,
  // w1 is G1 R1 B2 G2, w2 is R2 B3 G3 R3. A neighbour's byte left at the top of a pixel needs no
  // masking, since the OR with 0xFF000000 covers it.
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
    // In this direction the top byte of a pixel has to go, or it would mix with the next pixel's
    // blue: the masks clear it, and the left shifts push it out.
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

// One colour channel of a bit-field pixel, scaled to 0..255.
struct Channel {
  int shift = 0;
  uint32_t max = 1;
  std::vector<uint8_t> lut;  // for channels of up to 16 bits
  // Takes the mask to be one unbroken run of bits. Mask 0x7C00 gives shift 10 and max 31, so a
  // field of 16 becomes (4080 + 15) / 31 = 132.
  explicit Channel(uint32_t mask) {
    shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    // Shifting a 32-bit value by 32 is undefined, so a full mask is handled apart.
    max = bits >= 32 ? 0xFFFFFFFFu : (uint32_t(1) << bits) - 1;
    // The table has at most 65536 entries. Wider channels leave it empty, which tells Of to divide
    // for each pixel instead.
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

// `size` is the length that was mapped, which can exceed the picture now using it; munmap needs
// the full length.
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

// QImage calls this once the last copy sharing the memory is gone. The atomic exchange hands each
// mapping to one caller, so two threads letting pictures go cannot unmap the same one. One spare
// is kept at most; the one it displaces is unmapped.
void ReleaseMapping(void* info) {
  if (Mapping* old = spareMapping.exchange(static_cast<Mapping*>(info))) Unmap(old);
}

Mapping* TakeMapping(size_t bytes) {
  if (Mapping* spare = spareMapping.exchange(nullptr)) {
    // A spare may be up to a quarter larger than asked for: a request of 100 MB accepts 100 to 125
    // MB. One that does not fit is unmapped, not put back.
    if (spare->size >= bytes && spare->size - bytes <= bytes / 4) return spare;
    Unmap(spare);
  }
  void* address = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  // On null, AllocateRgb32 falls back to an ordinary QImage.
  if (address == MAP_FAILED) return nullptr;
#ifdef MADV_HUGEPAGE
  ::madvise(address, bytes, MADV_HUGEPAGE);
#endif
  return new Mapping{address, bytes};
}

}  // namespace

#if defined(__x86_64__) || defined(__i386__)
// The same with byte shuffles, 16 pixels a step.
__attribute__((target("ssse3"))) static void Bgr24ToRgb32Shuffle(const uint8_t* src, uint32_t* dst, int width) {
  // An index of -1 makes the shuffle write a zero byte, which leaves room for the alpha.
  const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
  int x = 0;
  // Each load takes 16 bytes and uses 12, so the last group stays 4 bytes inside the row.
  for (; x + 16 <= width && (width - x) * 3 >= 52; x += 16, src += 48) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 12));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 24));
    // This load ends at byte 52, which sets the loop's limit: 17 remaining pixels (51 bytes) go to
    // the plain loop, 18 (54 bytes) still pass.
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 36));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_or_si128(_mm_shuffle_epi8(a, spread), alpha));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x + 4), _mm_or_si128(_mm_shuffle_epi8(b, spread), alpha));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x + 8), _mm_or_si128(_mm_shuffle_epi8(c, spread), alpha));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x + 12), _mm_or_si128(_mm_shuffle_epi8(d, spread), alpha));
  }
  // src has moved along with x but dst has not, so only dst is offset.
  Bgr24ToRgb32Plain(src, dst + x, width - x);
}

__attribute__((target("ssse3"))) static void Rgb32ToBgr24Shuffle(const uint32_t* src, uint8_t* dst, int width) {
  const __m128i pack = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  int x = 0;
  for (; x + 16 <= width; x += 16, dst += 48) {
    const __m128i a = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x)), pack);
    const __m128i b = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x + 4)), pack);
    const __m128i c = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x + 8)), pack);
    const __m128i d = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x + 12)), pack);
    // Four groups of 12 bytes fill three stores of 16: a with 4 bytes of b, the other 8 of b with
    // 8 of c, the last 4 of c with d. The stores end exactly at byte 48, so nothing past the row
    // is overwritten.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_or_si128(a, _mm_slli_si128(b, 12)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 16), _mm_or_si128(_mm_srli_si128(b, 4), _mm_slli_si128(c, 8)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 32), _mm_or_si128(_mm_srli_si128(c, 8), _mm_slli_si128(d, 4)));
  }
  Rgb32ToBgr24Plain(src + x, dst, width - x);
}

// The shuffle versions are built for SSSE3 whatever the rest of the program targets, so they may
// run only where the processor has it. A call made before this is initialised sees false and takes
// the plain path, with the same result.
static const bool kHaveShuffle = [] {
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

// Every caller writes every pixel: the memory may hold an earlier picture.
namespace {
// Kept per thread, so that files decoded on different threads do not mix up their mappings.
// Another thread working on a band would see null here, which is why SourceRelease copies both
// ends when it is made.
thread_local const uint8_t* mappedBegin = nullptr;
thread_local const uint8_t* mappedEnd = nullptr;
}  // namespace

// One at a time on a thread: the destructor clears the range and does not bring back an earlier
// one.
MappedSource::MappedSource(const uint8_t* begin, size_t size) {
  mappedBegin = begin;
  mappedEnd = begin + size;
}
MappedSource::~MappedSource() { mappedBegin = mappedEnd = nullptr; }

SourceRelease::SourceRelease() : mapBegin(mappedBegin), mapEnd(mappedEnd) {}

void SourceRelease::Done(const uint8_t* begin, const uint8_t* end) const {
  // MADV_DONTNEED on private anonymous memory would throw its contents away, so a range that is
  // even partly outside the mapping is left untouched.
  if (!mapBegin || begin < mapBegin || end > mapEnd) return;
  static const uintptr_t page = uintptr_t(::sysconf(_SC_PAGESIZE));
  // Rounded inwards, so that pages shared with neighbouring rows stay. With pages of 4096, bytes
  // 5000 to 20000 give back 8192 to 16384, which is two pages; a range without a whole page gives
  // back none.
  const uintptr_t from = (reinterpret_cast<uintptr_t>(begin) + page - 1) & ~(page - 1);
  const uintptr_t to = reinterpret_cast<uintptr_t>(end) & ~(page - 1);
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

QImage AllocateRgb32(int width, int height) {
  const size_t bytes = size_t(width) * size_t(height) * 4;
  // 2048 x 1024 pixels are exactly 8 MB and get a mapping; 1920 x 1080 fall just short and use
  // QImage's own memory. New mappings are zeroed but a reused spare is not, so callers cannot
  // count on black.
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
    throw formats::NotEnoughMemory(uint64_t(width), uint64_t(height));
  return image;
}

int RowOf(const DibLayout& d, int fileRow) { return d.topDown ? fileRow : d.height - 1 - fileRow; }

// An index equal to the palette size is already too large: 16 colours allow 0 to 15. An empty
// palette fails even for index 0.
void CheckIndices(int maxIndex, const DibLayout& d) {
  if (maxIndex >= int(d.palette.size()))
    Fail(Tr("BMP pixels use colour index {1}, but the palette has only {2} colours",
            {Num(maxIndex), Num(int64_t(d.palette.size()))}));
}

Bitmap DecodeIndexed(const DibLayout& d, const uint8_t* bits, uint64_t stride) {
  // Files of 1 and 2 bits a pixel become pf4bit too. Each index gets a byte of its own in the
  // picture row, however tightly the file packs them.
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
        // With 256 colours no byte can be out of range, so the scan is skipped and rowMax stays 0,
        // which passes CheckIndices.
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
  // Masks that name the usual byte order need no scaling, so such files take the quick path along
  // with 24-bit ones.
  const bool plain32 = d.bpp == 32 && (!d.useMasks || (d.masks[0] == 0xFF0000 && d.masks[1] == 0xFF00 && d.masks[2] == 0xFF));
  if (d.bpp == 24 || plain32) {
    uchar* const base = image.bits();  // once: scanLine() is not for several threads
    const qsizetype perLine = image.bytesPerLine();
    const SourceRelease release;
    ForEachRowBand(d.height, BandsFor(uint64_t(perLine) * uint64_t(d.height)), [&](int begin, int end) {
      // Source pages are given back every 64 rows: often enough to keep little of the file
      // resident, without a system call for each row.
      constexpr int kRowsAStep = 64;
      for (int step = begin; step < end; step += kRowsAStep) {
        const int stepEnd = std::min(end, step + kRowsAStep);
        for (int r = step; r < stepEnd; ++r) {
          const uint8_t* src = bits + uint64_t(r) * stride;
          auto* dst = reinterpret_cast<uint32_t*>(base + perLine * RowOf(d, r));
          if (d.bpp == 24)
            Bgr24ToRgb32(src, dst, w);
          else
            for (int x = 0; x < w; ++x) dst[x] = Load32(src + 4 * x) | 0xFF000000u;
        }
        release.Done(bits + uint64_t(step) * stride, bits + uint64_t(stepEnd) * stride);
      }
    });
    return Bitmap::FromQImage(image);
  }
  const Channel red(d.masks[0]), green(d.masks[1]), blue(d.masks[2]);
  if (d.bpp == 16) {
    // A 16-bit pixel has only 65536 values, so each is converted once here and the rows below need
    // a single lookup a pixel.
    std::vector<uint32_t> lut(65536);
    for (uint32_t p = 0; p < 65536; ++p)
      lut[p] = 0xFF000000u | (red.Of(p) << 16) | (green.Of(p) << 8) | blue.Of(p);
    for (int r = 0; r < d.height; ++r) {
      const uint8_t* src = bits + uint64_t(r) * stride;
      auto* dst = reinterpret_cast<uint32_t*>(image.scanLine(RowOf(d, r)));
      for (int x = 0; x < w; ++x) dst[x] = lut[Get16(src + 2 * x)];
    }
  } else {
    // A table over all 32-bit pixels would be far too large, so each channel is worked out pixel
    // by pixel.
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

}  // namespace bmpfile
