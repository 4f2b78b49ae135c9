#include "formats/GifRead.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "formats/ByteReader.h"
#include "formats/FormatLimits.h"

namespace formats {
namespace {

const char* const kWhat = "Damaged GIF file";

// The LZW codes of one image, read across its data sub-blocks.
class CodeStream {
 public:
  CodeStream(const ByteReader& r, size_t pos) : r_(r), pos_(pos), blockEnd_(pos) {}

  // False when the data ended (terminator block or end of file).
  bool Next(int width, int& code) {
    while (bits_ < width) {
      if (pos_ == blockEnd_) {
        if (ended_ || !r_.Has(pos_, 1)) return ended_ = true, false;
        const uint8_t length = r_.Data()[pos_++];
        if (length == 0) return ended_ = true, false;
        // A last block cut short by the end of the file gives what it has.
        blockEnd_ = std::min<size_t>(pos_ + length, r_.Size());
        if (pos_ == blockEnd_) return ended_ = true, false;
        continue;
      }
      buffer_ |= uint32_t(r_.Data()[pos_++]) << bits_;
      bits_ += 8;
    }
    code = int(buffer_ & ((1u << width) - 1));
    buffer_ >>= width;
    bits_ -= width;
    return true;
  }

 private:
  const ByteReader& r_;
  size_t pos_, blockEnd_;
  uint32_t buffer_ = 0;
  int bits_ = 0;
  bool ended_ = false;
};

// Decodes width x height indices into `out` (row order already resolved by
// `rowOf`, which maps the n-th stored row to its place in the picture).
// A code size past 8 bits has literal codes past any colour table: such a
// pixel is written as `beyond`. False when the data holds no pixel at all
// (it ends, or gives its end code, before the first one): the image draws
// nothing.
bool DecodeLzw(const ByteReader& r, size_t pos, int minCodeSize, int width, int height,
               const std::vector<int>& rowOf, uint8_t beyond, Bitmap& out, int& maxIndex) {
  const int clear = 1 << minCodeSize, endCode = clear + 1;
  std::vector<uint16_t> prefix(4096);
  std::vector<uint16_t> suffix(4096), first(4096);
  std::vector<uint16_t> stack(4097);
  for (int i = 0; i < clear; ++i) suffix[size_t(i)] = first[size_t(i)] = uint16_t(i);

  CodeStream codes(r, pos);
  int next = clear + 2, codeWidth = minCodeSize + 1, prev = -1;
  const uint64_t total = uint64_t(width) * uint64_t(height);
  uint64_t done = 0;
  int x = 0, storedRow = 0;
  uint8_t* row = out.ScanLine(rowOf[0]);
  int maxSeen = 0;

  auto put = [&](uint16_t literal) {
    const uint8_t v = literal > 255 ? beyond : uint8_t(literal);
    row[x] = v;
    if (v > maxSeen) maxSeen = v;
    if (++x == width) {
      x = 0;
      if (++storedRow < height) row = out.ScanLine(rowOf[size_t(storedRow)]);
    }
  };

  while (done < total) {
    int code;
    if (!codes.Next(codeWidth, code)) {
      if (done == 0) return false;
      r.Fail("the image data is truncated");
    }
    if (code == clear) {
      next = clear + 2, codeWidth = minCodeSize + 1, prev = -1;
      continue;
    }
    if (code == endCode) {
      if (done == 0) return false;
      r.Fail("the image data ends before the picture");
    }
    int length = 0;
    if (prev < 0) {
      if (code >= clear) r.Fail("invalid LZW code");
      stack[size_t(length++)] = uint16_t(code);
    } else {
      if (code > next || (code == next && next >= 4096)) r.Fail("invalid LZW code");
      int c = code;
      if (code == next) {
        stack[size_t(length++)] = first[size_t(prev)];
        c = prev;
      }
      while (c >= clear) {
        stack[size_t(length++)] = suffix[size_t(c)];
        c = prefix[size_t(c)];
      }
      stack[size_t(length++)] = uint16_t(c);
      if (next < 4096) {
        prefix[size_t(next)] = uint16_t(prev);
        suffix[size_t(next)] = uint16_t(c);  // the first symbol of this code's string
        first[size_t(next)] = first[size_t(prev)];
        ++next;
        if (next == (1 << codeWidth) && codeWidth < 12) ++codeWidth;
      }
    }
    // The string was gathered last byte first.
    while (length > 0 && done < total) {
      put(stack[size_t(--length)]);
      ++done;
    }
    prev = code;
  }
  maxIndex = maxSeen;
  return true;
}

// The index a pixel past every colour table is drawn with: one past the
// table, which shows black, or the darkest colour of a full table.
uint8_t BeyondTable(const std::vector<Colour>& table) {
  if (table.size() < 256) return 255;
  size_t darkest = 0;
  int least = 3 * 255 + 1;
  for (size_t i = 0; i < table.size(); ++i) {
    const int sum = RedOf(table[i]) + GreenOf(table[i]) + BlueOf(table[i]);
    if (sum < least) least = sum, darkest = i;
  }
  return uint8_t(darkest);
}

std::vector<Colour> ReadColourTable(const ByteReader& r, size_t pos, int entries) {
  const uint8_t* p = r.At(pos, size_t(entries) * 3, "the colour table is truncated");
  std::vector<Colour> table(static_cast<size_t>(entries));
  for (int i = 0; i < entries; ++i) table[size_t(i)] = RGB(p[3 * i], p[3 * i + 1], p[3 * i + 2]);
  return table;
}

// Skips data sub-blocks from pos; returns the position after the terminator.
size_t SkipSubBlocks(const ByteReader& r, size_t pos) {
  for (;;) {
    const uint8_t length = r.U8(pos, "an extension block is truncated");
    pos += 1;
    if (length == 0) return pos;
    r.Need(pos, length, "an extension block is truncated");
    pos += length;
  }
}

// Every LZW code of at least 2 bits gives at most 4096 pixels.
constexpr uint64_t kMaxPixelsPerByte = 16384;

// The pixels the images of the file can paint on the screen, from the
// first image's data on: each image counts its area on the screen, but no
// more than its data can code. Reading stops quietly where the file does
// not go on as a GIF; only the first image is decoded.
uint64_t CoveredPixels(const ByteReader& r, size_t pos, uint64_t firstArea, int screenW, int screenH) {
  uint64_t covered = 0;
  uint64_t area = firstArea;
  for (;;) {
    // pos: an image's LZW code size byte, then its data sub-blocks.
    uint64_t bytes = 0;
    ++pos;
    while (r.Has(pos, 1)) {
      const uint8_t length = r.Data()[pos++];
      if (length == 0) break;
      const uint64_t have = std::min<uint64_t>(length, r.Size() - pos);
      bytes += have;
      pos += size_t(have);
    }
    covered += std::min(area, bytes * kMaxPixelsPerByte);
    // Extensions up to the next image.
    for (;;) {
      if (!r.Has(pos, 1)) return covered;
      const uint8_t block = r.Data()[pos];
      if (block == 0x21 && r.Has(pos, 2)) {
        pos += 2;
        while (r.Has(pos, 1) && r.Data()[pos] != 0) pos += size_t(r.Data()[pos]) + 1;
        ++pos;
        continue;
      }
      if (block != 0x2C || !r.Has(pos, 10)) return covered;
      const int left = r.U16(pos + 1), top = r.U16(pos + 3), w = r.U16(pos + 5), h = r.U16(pos + 7);
      const uint8_t flags = r.U8(pos + 9);
      pos += 10;
      if (flags & 0x80) pos += size_t(3) << ((flags & 7) + 1);
      const int64_t visibleW = std::clamp<int64_t>(int64_t(std::min(left + w, screenW)) - left, 0, w);
      const int64_t visibleH = std::clamp<int64_t>(int64_t(std::min(top + h, screenH)) - top, 0, h);
      area = uint64_t(visibleW) * uint64_t(visibleH);
      break;
    }
  }
}

// A screen this large must be painted by its images, not only by its
// background: a few bytes must not claim gigabytes of blank picture.
constexpr uint64_t kBlankScreenPixels = uint64_t(4096) * 4096;
constexpr uint64_t kScreenPerCoveredPixel = 64;

std::string Printable(const uint8_t* p, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    if (p[i] >= 0x20 && p[i] < 0x7F) {
      out += char(p[i]);
    } else {
      static const char hex[] = "0123456789ABCDEF";
      out += "\\x";
      out += hex[p[i] >> 4];
      out += hex[p[i] & 15];
    }
  }
  return out;
}

}  // namespace

GifPicture DecodeGif(const uint8_t* data, size_t size) {
  const ByteReader r(data, size, Tr(kWhat));
  if (size < 6 || std::memcmp(data, "GIF", 3) != 0) throw std::runtime_error(Tr("Not a GIF file"));
  if (std::memcmp(data + 3, "87a", 3) != 0 && std::memcmp(data + 3, "89a", 3) != 0)
    throw std::runtime_error(Tr("GIF files of version {1} cannot be read", {Printable(data + 3, 3)}));
  GifPicture gif;
  const int screenWidth = r.U16(6, "the header is truncated"), screenHeight = r.U16(8, "the header is truncated");
  const uint8_t screenFlags = r.U8(10, "the header is truncated");
  r.Need(11, 2, "the header is truncated");
  size_t pos = 13;
  std::vector<Colour> globalTable;
  if (screenFlags & 0x80) {
    const int entries = 2 << (screenFlags & 7);
    globalTable = ReadColourTable(r, pos, entries);
    pos += size_t(entries) * 3;
  }

  int transparent = -1;
  for (;;) {
    const uint8_t block = r.U8(pos, "the file ends before its first image");
    ++pos;
    if (block == 0x3B) r.Fail("the file holds no image");
    if (block == 0x21) {
      const uint8_t label = r.U8(pos, "an extension block is truncated");
      ++pos;
      if (label == 0xF9 && r.U8(pos, "an extension block is truncated") >= 4) {
        const uint8_t flags = r.U8(pos + 1, "an extension block is truncated");
        const uint8_t index = r.U8(pos + 4, "an extension block is truncated");
        transparent = (flags & 1) ? index : -1;
      }
      pos = SkipSubBlocks(r, pos);
      continue;
    }
    if (block != 0x2C) r.Fail(Tr("unknown block type {1}", {std::to_string(block)}));

    gif.left = r.U16(pos, "the image descriptor is truncated");
    gif.top = r.U16(pos + 2, "the image descriptor is truncated");
    const int width = r.U16(pos + 4, "the image descriptor is truncated");
    const int height = r.U16(pos + 6, "the image descriptor is truncated");
    const uint8_t flags = r.U8(pos + 8, "the image descriptor is truncated");
    pos += 9;
    std::vector<Colour> table = globalTable;
    if (flags & 0x80) {
      const int entries = 2 << (flags & 7);
      table = ReadColourTable(r, pos, entries);
      pos += size_t(entries) * 3;
    }
    if (table.empty()) r.Fail("the image has no colour table");
    const uint64_t area = uint64_t(width) * uint64_t(height);
    if (area > 0) CheckPictureSize(Tr("GIF file").c_str(), uint64_t(width), uint64_t(height));
    gif.width = area > 0 ? std::max(screenWidth, gif.left + width) : screenWidth;
    gif.height = area > 0 ? std::max(screenHeight, gif.top + height) : screenHeight;
    CheckPictureSize(Tr("GIF file").c_str(), uint64_t(gif.width), uint64_t(gif.height));
    // An image of no pixels, or whose data holds none, draws nothing: the
    // screen shows its background.
    gif.frame = Bitmap(0, 0, PixelFormat::pf8bit, table);
    gif.transparentIndex = transparent >= 0 && size_t(transparent) < table.size() ? transparent : -1;
    const uint64_t screen = uint64_t(gif.width) * uint64_t(gif.height);
    if (screen > kBlankScreenPixels &&
        screen > kScreenPerCoveredPixel * CoveredPixels(r, pos, area, gif.width, gif.height))
      r.Fail(Tr("its logical screen of {1} x {2} pixels is far larger than its images",
                {std::to_string(gif.width), std::to_string(gif.height)}));
    const bool noData = !r.Has(pos, 2) || r.Data()[pos + 1] == 0;
    if (area == 0 || noData) return gif;

    const int minCodeSize = r.U8(pos, "the image data is missing");
    ++pos;
    // Up to 11 bits: at 12 the first code after the clear and end codes
    // would already need 13 bits.
    if (minCodeSize < 1 || minCodeSize > 11) r.Fail(Tr("invalid LZW code size {1}", {std::to_string(minCodeSize)}));
    // A picture larger than the rest of the file can hold is refused
    // before its memory is taken.
    if (area > uint64_t(size - pos) * kMaxPixelsPerByte) r.Fail("the image data is truncated");

    std::vector<int> rowOf(static_cast<size_t>(height));
    if (flags & 0x40) {
      int n = 0;
      static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass)
        for (int y = start[pass]; y < height; y += step[pass]) rowOf[size_t(n++)] = y;
    } else {
      for (int y = 0; y < height; ++y) rowOf[size_t(y)] = y;
    }
    Bitmap frame(width, height, PixelFormat::pf8bit, table);
    int maxIndex = 0;
    if (!DecodeLzw(r, pos, minCodeSize, width, height, rowOf, BeyondTable(table), frame, maxIndex)) return gif;
    // Indices past the colour table show black.
    if (size_t(maxIndex) >= table.size()) {
      table.resize(size_t(maxIndex) + 1, 0);
      frame.SetPalette(table);
    }
    gif.frame = std::move(frame);
    gif.transparentIndex = transparent >= 0 && size_t(transparent) < table.size() ? transparent : -1;
    return gif;
  }
}

GifPicture ReadGifFile(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadWholeFile(path);
  return DecodeGif(bytes.data(), bytes.size());
}

Bitmap GifPicture::Render(Colour background) const {
  const bool covers = left == 0 && top == 0 && frame.Width() == width && frame.Height() == height;
  std::vector<Colour> palette = frame.Palette();
  int fill = transparentIndex;
  if (transparentIndex >= 0) palette[size_t(transparentIndex)] = background & 0xFFFFFF;
  if (covers) {
    Bitmap out = frame;
    out.SetPalette(palette);
    return out;
  }
  if (fill < 0 && palette.size() < 256) {
    fill = int(palette.size());
    palette.push_back(background & 0xFFFFFF);
  }
  if (fill >= 0) {
    Bitmap out(width, height, PixelFormat::pf8bit, palette);
    out.Image().fill(uint(fill));
    for (int y = 0; y < frame.Height(); ++y)
      std::memcpy(out.ScanLine(top + y) + left, frame.ScanLine(y), size_t(frame.Width()));
    return out;
  }
  Bitmap out(width, height);
  out.Fill(background);
  Draw(out, 0, 0);
  return out;
}

void GifPicture::Draw(Bitmap& target, int x, int y) const {
  const std::vector<Colour>& palette = frame.Palette();
  const Rect area = Rect{x + left, y + top, x + left + frame.Width(), y + top + frame.Height()}.Intersected(target.Bounds());
  if (area.IsEmpty()) return;
  std::vector<uint32_t> pixels(palette.size());
  for (size_t i = 0; i < palette.size(); ++i) pixels[i] = ColourToPixel32(palette[i]);
  for (int ty = area.top; ty < area.bottom; ++ty) {
    const uint8_t* src = frame.ScanLine(ty - y - top);
    if (target.Format() == PixelFormat::pf24bit) {
      uint32_t* dst = target.Row32(ty);
      for (int tx = area.left; tx < area.right; ++tx) {
        const uint8_t i = src[tx - x - left];
        if (i != transparentIndex) dst[tx] = pixels[i];
      }
    } else {
      for (int tx = area.left; tx < area.right; ++tx) {
        const uint8_t i = src[tx - x - left];
        if (i != transparentIndex) target.SetPixel(tx, ty, palette[i]);
      }
    }
  }
}

}  // namespace formats
