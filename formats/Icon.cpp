/*
 * Decodes icon, cursor and animated cursor files into images, then picks, scales and draws them.
 * File bytes pass through a directory or chunk walk to a decoder for one PNG or DIB image, and
 * both decoders give premultiplied 32-bit colour; a DIB may add an invert plane for pixels that
 * flip what lies below. Drawing takes the nearest stored image, scales both planes to the asked
 * size, and composes colour first and inversion second. Lengths and offsets from the file are
 * checked before the bytes they name are read, and damage ends in an exception.
 */
#include "formats/Icon.h"

#include <QByteArray>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <map>
#include <stdexcept>

#include "formats/ByteReader.h"
#include "formats/FormatLimits.h"
#include "formats/Png.h"
#include "picture/Canvas.h"

namespace formats {
namespace {

// Icons and cursors beyond this size are damage, not pictures.
constexpr int kMaxIconSide = 4096;

// PNG stores its numbers most significant byte first. Each byte is widened before its shift, so a
// top byte of 0x80 or more cannot reach a sign bit.
uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Walks the chunk list itself before handing the stream to the PNG library, so size and chunk
// lengths are known to be in bounds by then. The result has no invert plane, as PNG transparency
// is all in its alpha.
IconImage DecodePng(const uint8_t* data, size_t size, const std::string& what) {
  const ByteReader r(data, size, what);
  // IHDR comes first: width and height are checked before any decoding.
  const uint8_t* ihdr = r.At(8, 25, "the PNG image is truncated");
  if (std::memcmp(ihdr + 4, "IHDR", 4) != 0) r.Fail("the PNG image has no header");
  // The 8-byte signature, then the chunk's 4 length and 4 type bytes, put the width at byte 16 of
  // the stream and the height at byte 20.
  const uint32_t w = BigEndian32(ihdr + 8), h = BigEndian32(ihdr + 12);
  if (w == 0 || h == 0 || w > kMaxIconSide || h > kMaxIconSide)
    r.Fail(Tr("the PNG image has an impossible size ({1} x {2})", {std::to_string(w), std::to_string(h)}));
  // Every chunk must lie within the stream: a length beyond it is damage,
  // not a reason for the PNG library to allocate gigabytes.
  for (size_t pos = 8;;) {
    const uint8_t* chunk = r.At(pos, 8, "the PNG image is truncated");
    const uint32_t length = BigEndian32(chunk);
    // The 4 extra bytes are the chunk's checksum. The sum is made in 64 bits, so a length near
    // 2^32 cannot wrap round to a small one.
    if (!r.Has(pos + 8, uint64_t(length) + 4)) r.Fail("the PNG image is truncated");
    // Only IEND ends the walk: a stream without it runs into the end of the data and fails as
    // truncated, while bytes after it are not looked at.
    if (std::memcmp(chunk + 4, "IEND", 4) == 0) break;
    pos += 12 + size_t(length);
  }
  const QImage image = DecodePngImage(data, size);
  if (image.isNull()) r.Fail("the PNG image cannot be decoded");
  IconImage out;
  out.colour = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  out.png = true;
  // A first value only: DecodeIconFile replaces it when an icon's directory entry states a depth.
  out.bitCount = 32;
  return out;
}

// Scales each channel by alpha with rounding, as Format_ARGB32_Premultiplied expects. For c = 200
// and a = 128 this is (25600 + 127) / 255 = 100.
inline uint32_t Premultiply(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
  return (a << 24) | (mul(r) << 16) | (mul(g) << 8) | mul(b);
}

// An empty mask is handled apart because countr_zero(0) is 32, and shifting a 32-bit value by 32
// is undefined.
int MaskShift(uint32_t mask) { return mask ? std::countr_zero(mask) : 0; }
int MaskBits(uint32_t mask) { return mask ? std::popcount(mask >> MaskShift(mask)) : 0; }
// Brings one masked channel to 0..255. With mask 0x7C00 the shift is 10 and the width 5 bits, so a
// stored 16 becomes (16 * 255 + 15) / 31 = 132, and the full 31 becomes 255.
uint32_t Expand(uint32_t value, uint32_t mask) {
  if (!mask) return 0;
  const int bits = MaskBits(mask);
  const uint32_t v = (value & mask) >> MaskShift(mask);
  // Wider channels keep their top 8 bits. This branch also keeps the shift by `bits` below well
  // under 32.
  if (bits >= 8) return v >> (bits - 8);
  const uint32_t maxv = (1u << bits) - 1;
  return (v * 255 + maxv / 2) / maxv;
}

// Decodes a bitmap without a file header: header, optional masks, colour table, colour rows, then
// a 1-bit mask. Every part starts where the one before ends, so `pos` must move past each of them
// exactly.
IconImage DecodeDib(const uint8_t* data, size_t size, const std::string& what) {
  const ByteReader r(data, size, what);
  const uint32_t headerSize = r.U32(0, "the image header is truncated");
  int64_t width, doubledHeight;
  int bits;
  uint32_t compression = 0, coloursUsed = 0;
  size_t entrySize = 4;
  // The 12-byte header has 16-bit sizes and 3-byte colour table entries; the longer ones have
  // 32-bit sizes and 4-byte entries.
  if (headerSize == 12) {
    width = r.U16(4, "the image header is truncated");
    doubledHeight = r.U16(6, "the image header is truncated");
    bits = r.U16(10, "the image header is truncated");
    entrySize = 3;
  } else if (headerSize >= 40 && headerSize <= 256) {
    width = r.I32(4, "the image header is truncated");
    doubledHeight = r.I32(8, "the image header is truncated");
    bits = r.U16(14, "the image header is truncated");
    compression = r.U32(16, "the image header is truncated");
    coloursUsed = r.U32(32, "the image header is truncated");
    // Ensures that the whole stated header is there, which the mask reads at offset 40 below rely
    // on.
    r.Need(0, headerSize, "the image header is truncated");
  } else {
    r.Fail(Tr("the image has an unknown header (size {1})", {std::to_string(headerSize)}));
  }
  // The stored height counts the colour rows and the mask rows together, so 64 means a picture 32
  // high. A negative height, or a height of 1, fails the check below.
  const int64_t height = doubledHeight / 2;
  if (width <= 0 || height <= 0 || width > kMaxIconSide || height > kMaxIconSide)
    r.Fail(Tr("the image has an impossible size ({1} x {2})", {std::to_string(width), std::to_string(doubledHeight)}));
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    r.Fail(Tr("the image has an unsupported colour depth of {1} bits", {std::to_string(bits)}));
  size_t pos = headerSize;
  uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
  if (bits == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
  if (compression == 3 && (bits == 16 || bits == 32)) {
    // Headers of 52 bytes or more contain the masks; after a shorter one they follow as 12 bytes
    // of their own, which have to be skipped to reach the pixels.
    if (headerSize >= 52) {
      for (int i = 0; i < 3; ++i) masks[i] = r.U32(40 + 4 * size_t(i));
    } else {
      for (int i = 0; i < 3; ++i) masks[i] = r.U32(pos + 4 * size_t(i), "the colour masks are truncated");
      pos += 12;
    }
  } else if (compression != 0) {
    r.Fail(Tr("the image uses an unsupported compression ({1})", {std::to_string(compression)}));
  }

  std::vector<uint32_t> palette;
  if (bits <= 8) {
    // A count of 0 stands for the full table of the depth, such as 16 entries at 4 bits.
    const uint32_t entries = coloursUsed ? coloursUsed : (1u << bits);
    if (entries > 256) r.Fail("the colour table is too long");
    const uint8_t* p = r.At(pos, size_t(entries) * entrySize, "the colour table is truncated");
    // Sized by the depth and not by the stored count, so any index a pixel can hold is valid. A
    // 4-bit image with 2 stored colours gets 14 black entries after them.
    palette.resize(size_t(1) << bits, 0);
    for (uint32_t i = 0; i < entries && i < palette.size(); ++i)
      palette[i] = (uint32_t(p[i * entrySize + 2]) << 16) | (uint32_t(p[i * entrySize + 1]) << 8) | p[i * entrySize];
    // Skips all stored entries, including those beyond what the depth can use.
    pos += size_t(entries) * entrySize;
  }

  const int w = int(width), h = int(height);
  // Rows are padded to whole 32-bit units. At 17 pixels of 4 bits, (68 + 31) / 32 = 3 units make
  // 12 bytes; the mask row needs (17 + 31) / 32 = 1 unit, 4 bytes.
  const size_t xorStride = ((size_t(w) * size_t(bits) + 31) / 32) * 4;
  const size_t andStride = ((size_t(w) + 31) / 32) * 4;
  const uint8_t* xorData = r.At(pos, xorStride * size_t(h), "the image data are truncated");
  pos += xorStride * size_t(h);
  // A missing mask is not yet an error, since that depends on the alpha found below.
  const uint8_t* andData = r.Has(pos, andStride * size_t(h)) ? data + pos : nullptr;

  // 32-bit images carry alpha unless every alpha byte is 0.
  bool alpha = false;
  // With explicit colour masks the fourth byte is not taken as alpha, and the mask decides as it
  // does for other depths.
  if (bits == 32 && compression == 0) {
    for (int y = 0; y < h && !alpha; ++y)
      for (int x = 0; x < w; ++x)
        if (xorData[size_t(y) * xorStride + size_t(x) * 4 + 3]) {
          alpha = true;
          break;
        }
  }
  // Only an image with alpha can do without its mask.
  if (!andData && !alpha) r.Fail("the image mask is truncated");

  IconImage out;
  out.bitCount = bits;
  out.colour = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
  if (out.colour.isNull()) throw NotEnoughMemory(uint64_t(w), uint64_t(h));
  bool anyInvert = false;
  QImage invert(w, h, QImage::Format_RGB32);
  if (invert.isNull()) throw NotEnoughMemory(uint64_t(w), uint64_t(h));
  // Black RGB means no inversion, because this plane is applied with XOR.
  invert.fill(0xFF000000u);
  for (int y = 0; y < h; ++y) {
    const uint8_t* src = xorData + size_t(h - 1 - y) * xorStride;  // bottom-up
    const uint8_t* maskRow = andData ? andData + size_t(h - 1 - y) * andStride : nullptr;
    auto* dst = reinterpret_cast<uint32_t*>(out.colour.scanLine(y));
    for (int x = 0; x < w; ++x) {
      uint32_t rgb = 0, a = 255;
      switch (bits) {
        case 1: rgb = palette[(src[x >> 3] >> (7 - (x & 7))) & 1]; break;
        // The left pixel of a pair is in the high half of the byte: x = 2 reads the high half of
        // src[1], x = 3 its low half.
        case 4: rgb = palette[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 15]; break;
        case 8: rgb = palette[src[x]]; break;
        case 16: {
          const uint32_t v = uint32_t(src[2 * x]) | (uint32_t(src[2 * x + 1]) << 8);
          rgb = (Expand(v, masks[0]) << 16) | (Expand(v, masks[1]) << 8) | Expand(v, masks[2]);
          break;
        }
        case 24: rgb = (uint32_t(src[3 * x + 2]) << 16) | (uint32_t(src[3 * x + 1]) << 8) | src[3 * x]; break;
        case 32: {
          const uint8_t* p = src + 4 * x;
          const uint32_t v = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
          rgb = (Expand(v, masks[0]) << 16) | (Expand(v, masks[1]) << 8) | Expand(v, masks[2]);
          a = p[3];
          break;
        }
      }
      if (alpha) {
        // Alpha replaces the mask altogether: mask bits are ignored here, even when they are
        // present.
        dst[x] = Premultiply((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, a);
        continue;
      }
      // Mask bits run from the highest bit down, and a set bit means the screen shows through.
      const bool masked = maskRow && ((maskRow[x >> 3] >> (7 - (x & 7))) & 1);
      if (!masked) {
        dst[x] = 0xFF000000u | rgb;
      } else {
        dst[x] = 0;
        // A masked black pixel is plainly transparent; a masked pixel of another colour flips
        // those bits of the screen. Its colour stays 0 so that composing leaves the target
        // unchanged before the XOR.
        if (rgb) {
          reinterpret_cast<uint32_t*>(invert.scanLine(y))[x] = 0xFF000000u | rgb;
          anyInvert = true;
        }
      }
    }
  }
  // The plane is kept only if some pixel uses it, and a null `invert` tells scaling and drawing to
  // skip that work.
  if (anyInvert) out.invert = invert;
  return out;
}

}  // namespace

// The bytes themselves choose the decoder; what a directory entry says about the image plays no
// part.
IconImage DecodeIconImage(const uint8_t* data, size_t size, const std::string& what) {
  if (IsPng(data, size)) return DecodePng(data, size, what);
  return DecodeDib(data, size, what);
}

// Reads just enough of the header to add up sizes before decoding. It returns 0 for a header that
// is too short or has no positive size, leaving the error to the decoder, which can name the
// image.
uint64_t IconImagePixels(const uint8_t* data, size_t size) {
  const ByteReader r(data, size, "");
  if (IsPng(data, size)) return r.Has(16, 8) ? uint64_t(BigEndian32(data + 16)) * BigEndian32(data + 20) : 0;
  if (!r.Has(0, 16)) return 0;
  if (r.U32(0) == 12) return uint64_t(r.U16(4)) * (r.U16(6) / 2);
  const int64_t w = r.I32(4), h = r.I32(8) / 2;
  return w > 0 && h > 0 ? uint64_t(w) * uint64_t(h) : 0;
}

// `icon.images` must be empty on entry, because a repeated span finds its first decoding by span
// index. For spans A, B, A the third image is a copy of images[0], including what `adjust` did to
// it, and `adjust` then runs on the copy for its own entry.
void DecodeSharedImages(const uint8_t* data, const std::vector<IconImageSpan>& spans, const std::string& what,
                        Icon& icon, const std::function<void(size_t, IconImage&)>& adjust) {
  // The same bytes named by several entries are decoded once and shared,
  // and the images the entries name together are held to the picture limit
  // by their headers, before any of them is decoded.
  std::map<std::pair<size_t, size_t>, size_t> first;
  uint64_t pixels = 0;
  for (size_t i = 0; i < spans.size(); ++i) {
    // Only the first entry for a pair of offset and size is counted; later ones cost no new
    // decoding.
    if (!first.emplace(std::make_pair(spans[i].offset, spans[i].size), i).second) continue;
    pixels += IconImagePixels(data + spans[i].offset, spans[i].size);
    // Tested after each addition, so the sum stops growing as soon as it passes the limit.
    if (pixels > MaxPixels()) throw std::runtime_error(Tr("{1}: its images are too large together", {what}));
  }
  for (size_t i = 0; i < spans.size(); ++i) {
    const size_t f = first.at(std::make_pair(spans[i].offset, spans[i].size));
    IconImage image = f == i ? DecodeIconImage(data + spans[i].offset, spans[i].size, spans[i].what) : icon.images[f];
    if (adjust) adjust(i, image);
    icon.images.push_back(std::move(image));
  }
}

// Reads the 6-byte header and the 16-byte entries after it. All entries are checked before any
// image is decoded, so one bad entry refuses the whole file.
Icon DecodeIconFile(const uint8_t* data, size_t size) {
  const ByteReader r(data, size, Tr("Damaged icon file"));
  if (r.U16(0, "the file is too short") != 0) r.Fail("no icon directory");
  const uint16_t type = r.U16(2, "the file is too short");
  if (type != 1 && type != 2) r.Fail("the file is neither an icon nor a cursor");
  const uint16_t count = r.U16(4, "the file is too short");
  if (count == 0) r.Fail("the file holds no images");
  r.Need(6, size_t(count) * 16, "the icon directory is truncated");
  Icon icon;
  icon.cursor = type == 2;
  std::vector<IconImageSpan> spans;
  for (int i = 0; i < count; ++i) {
    const size_t entry = 6 + size_t(i) * 16;
    const uint32_t length = r.U32(entry + 8), offset = r.U32(entry + 12);
    const std::string what = Tr("Damaged icon file: image {1}", {std::to_string(i + 1)});
    // Image data may not start inside the directory: with 2 entries the lowest allowed offset is 6
    // + 32 = 38.
    if (!r.Has(offset, length) || offset < 6 + size_t(count) * 16)
      throw std::runtime_error(Tr("{1} lies outside the file", {what}));
    spans.push_back({offset, length, what});
  }
  // Entry bytes 4 and 6 hold the hotspot in a cursor, and the first entry's is used for the whole
  // icon.
  if (icon.cursor) icon.hotspotX = r.U16(6 + 4), icon.hotspotY = r.U16(6 + 6);
  DecodeSharedImages(data, spans, r.What(), icon, [&](size_t i, IconImage& image) {
    // An icon entry stating a colour depth the PNG stream does not tell.
    const uint16_t bits = r.U16(6 + i * 16 + 6);
    // In a cursor the same two bytes are the vertical hotspot, so they must not be taken for a
    // depth. A DIB keeps the depth from its own header.
    if (image.png && !icon.cursor && bits != 0) image.bitCount = bits;
  });
  return icon;
}

// Walks the RIFF chunks and returns the first frame it meets, without reading timing or later
// frames. The anih flag matters only if that chunk comes before the frame list.
Icon DecodeAniFile(const uint8_t* data, size_t size) {
  const ByteReader r(data, size, Tr("Damaged animated cursor"));
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "ACON", 4) != 0)
    throw std::runtime_error(Tr("Not an animated cursor (RIFF ACON) file"));
  // The RIFF size often disagrees with the file; the chunks are what count.
  const size_t end = std::min<size_t>(size, size_t(r.U32(4)) + 8);
  // Without a usable anih chunk, frames are taken to be whole icon files.
  bool iconFrames = true;
  for (size_t pos = 12; pos + 8 <= end;) {
    const uint8_t* id = data + pos;
    const uint32_t length = r.U32(pos + 4);
    if (!r.Has(pos + 8, length)) r.Fail("a chunk runs past the end of the file");
    const size_t body = pos + 8;
    if (std::memcmp(id, "anih", 4) == 0 && length >= 36) {
      iconFrames = (r.U32(body + 32) & 1) != 0;
    } else if (std::memcmp(id, "LIST", 4) == 0 && length >= 4 && std::memcmp(data + body, "fram", 4) == 0) {
      for (size_t sub = body + 4; sub + 8 <= body + length;) {
        const uint32_t subLength = r.U32(sub + 4);
        if (sub + 8 + uint64_t(subLength) > body + length) r.Fail("a frame runs past its list");
        if (std::memcmp(data + sub, "icon", 4) == 0) {
          const uint8_t* frame = data + sub + 8;
          // A frame that begins like an icon directory (0, 0, then 1 or 2) is read as one whatever
          // the flag says. A bare image cannot be mistaken for it: a DIB starts with its header
          // size, such as 40, and a PNG with 0x89.
          if (iconFrames || (subLength >= 4 && frame[0] == 0 && frame[1] == 0 && (frame[2] == 1 || frame[2] == 2)))
            return DecodeIconFile(frame, subLength);
          Icon icon;
          icon.cursor = true;
          icon.images.push_back(DecodeIconImage(frame, subLength, Tr("Damaged animated cursor: the first frame")));
          return icon;
        }
        // Chunks start at even offsets, so an odd length is followed by one padding byte: length 5
        // advances 8 + 5 + 1 = 14.
        sub += 8 + uint64_t(subLength) + (subLength & 1);
      }
      r.Fail("the frame list holds no frame");
    }
    pos = body + uint64_t(length) + (length & 1);
  }
  r.Fail("the file holds no frames");
}

// Chooses the format by the first four bytes, not by the file name. Files over 256 MiB are refused
// before they are read.
Icon ReadIconFile(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadWholeFile(path, uint64_t(256) << 20);
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return DecodeAniFile(bytes.data(), bytes.size());
  return DecodeIconFile(bytes.data(), bytes.size());
}

// Returns a reference into `images`, valid only while that vector is unchanged.
const IconImage& Icon::ImageFor(int w, int h) const {
  if (images.empty()) throw std::runtime_error(Tr("The icon holds no images"));
  const IconImage* best = &images[0];
  auto distance = [w, h](const IconImage& i) { return std::abs(i.Width() - w) + std::abs(i.Height() - h); };
  for (const IconImage& image : images) {
    const int d = distance(image), bestD = distance(*best);
    // Nearness is the width and height differences added up. For 24 x 24, images of 16 x 16 and 32
    // x 32 both score 16 and the deeper one wins; if depths are equal too, the earlier one stays.
    if (d < bestD || (d == bestD && image.bitCount > best->bitCount)) best = &image;
  }
  return *best;
}

namespace {

// Exact area averaging along one axis: for each target cell the source cells
// it covers with the covered share as weight (in 1/65536).
struct Tap {
  int index;
  int weight;
};
std::vector<std::vector<Tap>> AreaTaps(int from, int to) {
  std::vector<std::vector<Tap>> taps(static_cast<size_t>(to));
  for (int d = 0; d < to; ++d) {
    // Cell d covers [d * from / to, (d + 1) * from / to) of the source, in units of 1/to.
    const int64_t lo = int64_t(d) * from, hi = int64_t(d + 1) * from;
    int sum = 0;
    for (int64_t s = lo / to; s * to < hi && s < from; ++s) {
      const int64_t a = std::max(lo, s * to), b = std::min(hi, (s + 1) * to);
      if (b <= a) continue;
      // A target cell is `from` units wide, so the share is (b - a) / from, rounded. Going from 3
      // cells to 2, the first target cell takes source 0 with 43691 and source 1 with 21845,
      // together 65536.
      const int weight = int(((b - a) * 65536 + from / 2) / from);
      taps[size_t(d)].push_back({int(s), weight});
      sum += weight;
    }
    if (!taps[size_t(d)].empty()) taps[size_t(d)].back().weight += 65536 - sum;  // weights sum exactly to 1
  }
  return taps;
}

// Averages the four channels separately, which is right only for premultiplied colour: transparent
// pixels are 0 there and add no tint to the edges.
QImage AreaScale(const QImage& src, int w, int h) {
  const auto tx = AreaTaps(src.width(), w), ty = AreaTaps(src.height(), h);
  QImage dst(w, h, src.format());
  if (dst.isNull()) throw NotEnoughMemory(uint64_t(w), uint64_t(h));
  // Per target row: the covered source rows summed (16.16 fixed point per
  // channel), then the covered columns of that sum.
  std::vector<uint64_t> column(size_t(src.width()) * 4);
  for (int y = 0; y < h; ++y) {
    std::fill(column.begin(), column.end(), 0);
    for (const Tap& t : ty[size_t(y)]) {
      const auto* row = reinterpret_cast<const uint32_t*>(src.constScanLine(t.index));
      for (int x = 0; x < src.width(); ++x)
        for (int c = 0; c < 4; ++c) column[size_t(x) * 4 + size_t(c)] += uint64_t((row[x] >> (8 * c)) & 0xFF) * uint64_t(t.weight);
    }
    auto* out = reinterpret_cast<uint32_t*>(dst.scanLine(y));
    for (int x = 0; x < w; ++x) {
      uint64_t acc[4] = {0, 0, 0, 0};
      for (const Tap& t : tx[size_t(x)])
        for (int c = 0; c < 4; ++c) acc[c] += column[size_t(t.index) * 4 + size_t(c)] * uint64_t(t.weight);
      uint32_t p = 0;
      // Two passes of weights that each sum to 65536 leave a scale of 2^32. Adding 2^31 rounds to
      // nearest, and an area of one single value comes back as that value.
      for (int c = 0; c < 4; ++c) p |= uint32_t(std::min<uint64_t>(255, (acc[c] + (uint64_t(1) << 31)) >> 32)) << (8 * c);
      out[x] = p;
    }
  }
  return dst;
}

// Copies whole pixels without mixing, since averaged XOR values would flip only some bits and give
// unrelated colours. From 16 to 32 wide, target x = 5 reads source 5 * 16 / 32 = 2.
QImage NearestScale(const QImage& src, int w, int h) {
  QImage dst(w, h, src.format());
  if (dst.isNull()) throw NotEnoughMemory(uint64_t(w), uint64_t(h));
  for (int y = 0; y < h; ++y) {
    const auto* s = reinterpret_cast<const uint32_t*>(src.constScanLine(int(int64_t(y) * src.height() / h)));
    auto* d = reinterpret_cast<uint32_t*>(dst.scanLine(y));
    for (int x = 0; x < w; ++x) d[x] = s[int64_t(x) * src.width() / w];
  }
  return dst;
}

}  // namespace

IconImage Icon::ScaledImage(int w, int h) const {
  const IconImage& image = ImageFor(w, h);
  // An exact match is returned unscaled, with its pixels untouched.
  if (image.Width() == w && image.Height() == h) return image;
  if (w <= 0 || h <= 0 || w > 65535 || h > 65535)
    throw std::runtime_error(Tr("An icon cannot be drawn at {1} x {2} pixels", {std::to_string(w), std::to_string(h)}));
  IconImage out;
  out.bitCount = image.bitCount;
  out.png = image.png;
  out.colour = AreaScale(image.colour, w, h);
  if (!image.invert.isNull()) out.invert = NearestScale(image.invert, w, h);
  return out;
}

// Sizes of 0 or less mean the icon's own. Only the colour plane is returned, so pixels that would
// invert the screen come out transparent.
QImage Icon::ToQImage(int w, int h) const {
  if (w <= 0) w = width;
  if (h <= 0) h = height;
  return ScaledImage(w, h).colour;
}

namespace {

// target = colour over target, then inverted where the icon inverts.
inline uint32_t Compose(uint32_t dst, uint32_t src, uint32_t inv) {
  const uint32_t a = src >> 24, keep = 255 - a;
  uint32_t out = 0xFF000000u;
  for (int c = 0; c < 24; c += 8) {
    const uint32_t v = ((src >> c) & 0xFF) + (((dst >> c) & 0xFF) * keep + 127) / 255;
    out |= std::min<uint32_t>(v, 255) << c;
  }
  // The XOR leaves the top byte alone, so the result stays opaque.
  return out ^ (inv & 0xFFFFFF);
}

// Draws straight onto the target, clipped to its bounds; subtracting x and y turns target
// positions back into image positions.
void ComposeOnto(Bitmap& target, int x, int y, const IconImage& image) {
  const Rect area = Rect{x, y, x + image.Width(), y + image.Height()}.Intersected(target.Bounds());
  for (int ty = area.top; ty < area.bottom; ++ty) {
    const auto* src = reinterpret_cast<const uint32_t*>(image.colour.constScanLine(ty - y));
    const auto* inv = image.invert.isNull() ? nullptr : reinterpret_cast<const uint32_t*>(image.invert.constScanLine(ty - y));
    if (target.Format() == PixelFormat::pf24bit) {
      uint32_t* dst = target.Row32(ty);
      for (int tx = area.left; tx < area.right; ++tx) {
        const uint32_t s = src[tx - x], i = inv ? inv[tx - x] : 0;
        // A pixel with neither alpha nor inversion would not change the target, so it is skipped.
        if ((s >> 24) == 0 && !(i & 0xFFFFFF)) continue;
        dst[tx] = Compose(dst[tx], s, i);
      }
    } else {
      for (int tx = area.left; tx < area.right; ++tx) {
        const uint32_t s = src[tx - x], i = inv ? inv[tx - x] : 0;
        if ((s >> 24) == 0 && !(i & 0xFFFFFF)) continue;
        const uint32_t d = ColourToPixel32(target.Pixel(tx, ty));
        target.SetPixel(tx, ty, Pixel32ToColour(Compose(d, s, i)));
      }
    }
  }
}

}  // namespace

void DrawIcon(Bitmap& target, int x, int y, const Icon& icon) {
  DrawIconEx(target, x, y, icon, 0, 0, nullptr);
}

// Without a brush the icon blends with what the target holds. With one, the whole w x h area is
// replaced, and inverting pixels flip the brush's colours instead of the target's.
void DrawIconEx(Bitmap& target, int x, int y, const Icon& icon, int w, int h, const Brush* background) {
  if (w <= 0) w = icon.width;
  if (h <= 0) h = icon.height;
  const IconImage image = icon.ScaledImage(w, h);
  if (!background || background->style == BrushStyle::bsClear) {
    ComposeOnto(target, x, y, image);
    return;
  }
  // Drawn off screen over the brush, then copied whole.
  Bitmap area(w, h);
  if (background->style == BrushStyle::bsSolid) {
    area.Fill(background->colour);
  } else {
    Canvas canvas(area);
    canvas.brush = *background;
    canvas.FillRect(area.Bounds());
  }
  ComposeOnto(area, 0, 0, image);
  // Clipping happens only at the copy, so the brush and icon are composed at full size even when
  // partly outside the target.
  const Rect clip = Rect{x, y, x + w, y + h}.Intersected(target.Bounds());
  for (int ty = clip.top; ty < clip.bottom; ++ty) {
    if (target.Format() == PixelFormat::pf24bit) {
      // Rows of both bitmaps hold 4 bytes per pixel here, so the clipped span can be copied at
      // once; other formats go pixel by pixel through SetPixel.
      std::memcpy(target.Row32(ty) + clip.left, area.Row32(ty - y) + (clip.left - x), size_t(clip.Width()) * 4);
    } else {
      for (int tx = clip.left; tx < clip.right; ++tx) target.SetPixel(tx, ty, area.Pixel(tx - x, ty - y));
    }
  }
}

}  // namespace formats
