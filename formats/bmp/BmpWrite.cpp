// Writing BMP files: the layout, the headers, the rows, and the file itself.
#include <algorithm>
#include <cstring>

#include "formats/bmp/BmpFile.h"
#include "formats/bmp/BmpInternal.h"
#include "formats/files/SafeFile.h"

using namespace bmpfile;

namespace {

struct WriteLayout {
  int bpp = 24;
  uint32_t stride = 0;
  uint32_t colours = 0;
  uint32_t offBits = 0;
  uint32_t fileSize = 0;
};

WriteLayout LayoutFor(const Bitmap& bitmap) {
  if (bitmap.IsEmpty())
    Fail(Tr("An empty picture ({1} x {2}) cannot be written as BMP", {Num(bitmap.Width()), Num(bitmap.Height())}));
  WriteLayout l;
  l.bpp = int(bitmap.Format());
  l.colours = l.bpp == 4 ? 16 : l.bpp == 8 ? 256 : 0;
  const uint64_t stride = (uint64_t(bitmap.Width()) * uint64_t(l.bpp) + 31) / 32 * 4;
  const uint64_t off = kFileHeaderSize + 40 + uint64_t(l.colours) * 4;
  const uint64_t total = off + stride * uint64_t(bitmap.Height());
  // What the reader refuses is never written: an undo snapshot must read back.
  if (total > 0xFFFFFFFFu || uint64_t(bitmap.Width()) * uint64_t(bitmap.Height()) > kMaxPixels)
    Fail(Tr("Picture of {1} x {2} pixels is too large for a BMP file", {Num(bitmap.Width()), Num(bitmap.Height())}));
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
  Put32(info + 24, uint32_t(bitmap.PixelsPerMetreX()));
  Put32(info + 28, uint32_t(bitmap.PixelsPerMetreY()));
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

}  // namespace

std::vector<uint8_t> EncodeBmp(const Bitmap& bitmap) {
  const WriteLayout l = LayoutFor(bitmap);
  std::vector<uint8_t> out(l.fileSize);
  WriteHeaders(bitmap, l, out.data());
  for (int y = 0; y < bitmap.Height(); ++y)
    EncodeRow(bitmap, l, y, out.data() + l.offBits + uint64_t(bitmap.Height() - 1 - y) * l.stride);
  return out;
}

namespace {

// The whole file, written from its start one chunk of rows after another.
void WriteContents(formats::SafeFile& file, const Bitmap& bitmap, const WriteLayout& l) {
  const size_t chunkRows = std::max<size_t>(1, (size_t(2) << 20) / l.stride);
  std::vector<uint8_t> buffer(std::max<size_t>(l.offBits, chunkRows * l.stride));
  WriteHeaders(bitmap, l, buffer.data());
  file.Write(buffer.data(), l.offBits);
  for (int row = 0; row < bitmap.Height();) {
    const int rows = int(std::min<size_t>(chunkRows, size_t(bitmap.Height() - row)));
    for (int k = 0; k < rows; ++k)
      EncodeRow(bitmap, l, bitmap.Height() - 1 - (row + k), buffer.data() + size_t(k) * l.stride);
    file.Write(buffer.data(), size_t(rows) * l.stride);
    row += rows;
  }
}

// The same into a regular file, the two halves of a large picture at once:
// one converts its rows while the other's are copied into the file.
void WriteContentsAt(formats::SafeFile& file, const Bitmap& bitmap, const WriteLayout& l) {
  std::vector<uint8_t> header(l.offBits);
  WriteHeaders(bitmap, l, header.data());
  file.WriteAt(header.data(), header.size(), 0);
  const int h = bitmap.Height();
  ForEachRowBand(h, BandsFor(uint64_t(l.stride) * uint64_t(h)), [&](int begin, int end) {
    const size_t chunkRows = std::max<size_t>(1, (size_t(2) << 20) / l.stride);
    std::vector<uint8_t> buffer(std::min<size_t>(chunkRows, size_t(end - begin)) * l.stride);
    for (int row = begin; row < end;) {
      const int rows = int(std::min<size_t>(chunkRows, size_t(end - row)));
      for (int k = 0; k < rows; ++k) EncodeRow(bitmap, l, h - 1 - (row + k), buffer.data() + size_t(k) * l.stride);
      file.WriteAt(buffer.data(), size_t(rows) * l.stride, l.offBits + uint64_t(row) * l.stride);
      row += rows;
    }
  });
}

}  // namespace

void WriteBmpFile(const Bitmap& bitmap, const std::string& path, formats::Flush flush) {
  const WriteLayout l = LayoutFor(bitmap);
  formats::SafeFile file(path, flush);
  if (file.Seekable()) {
    file.Reserve(l.fileSize);  // a full disk is found before the pixels are converted
    WriteContentsAt(file, bitmap, l);
  } else {
    WriteContents(file, bitmap, l);
  }
  file.Commit();
}
