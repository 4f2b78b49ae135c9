/*
 * Turns a bitmap into an in-memory GIF picture and serialises it. Assign checks the size, reduces
 * the colours where needed and builds one frame with its own colour map and one index byte per
 * pixel; SaveToStream then writes the screen descriptor, the non-empty frames and the trailer.
 * SaveToMemory and SaveToFile both go through SaveToStream. The reduction settings matter only
 * during Assign, while the compression is read at saving, so it can still be changed afterwards.
 */
#include "gif/GifPicture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>

#include "formats/files/Messages.h"
#include "formats/files/SafeFile.h"
#include "gif/Lzw.h"

// These starting values differ from the member defaults of TGifOptions: a picture made without
// options follows these variables, while TGifOptions{} asks for rmQuantize with Floyd-Steinberg.
TColourReduction GifDefaultColourReduction = rmWebSafe;
int GifDefaultReductionBits = 8;
TDitherMode GifDefaultDitherMode = dmNearest;
TGifCompression GifDefaultCompression = gcLZW;
bool GifDefaultRefinePalette = false;

namespace {

constexpr int kMaxGifSide = 65535;
const char kAllocationFailed[] = "Failed to allocate memory for GIF DIB";

// The smallest n from 1 to 8 with 2^n >= count: 5 gives 3, while 0 and 1 both give 1.
int BitsFor(int count) {
  int n = 1;
  while (n < 8 && (1 << n) < count) ++n;
  return n;
}

void Put16(std::vector<uint8_t>& out, int v) {
  out.push_back(uint8_t(v & 0xFF));
  out.push_back(uint8_t((v >> 8) & 0xFF));
}

// Literal codes only: a clear code before the decoder's table would need
// wider codes, so every code stays minCodeSize + 1 bits.
void AppendLiteralImageData(std::vector<uint8_t>& out, const uint8_t* indices, size_t count, int minCodeSize) {
  out.push_back(uint8_t(minCodeSize));
  const int clearCode = 1 << minCodeSize;
  const int bits = minCodeSize + 1;
  // After a clear code the decoder adds one string per code from the second on. With minCodeSize 2
  // the free codes start at 6, so a run of 2 literals adds only code 6 and the width stays at 3
  // bits.
  const int perRun = clearCode - 2;
  std::vector<uint8_t> bytes;
  uint64_t acc = 0;
  int n = 0;
  auto put = [&](int code) {
    acc |= uint64_t(code) << n;
    n += bits;
    while (n >= 8) {
      bytes.push_back(uint8_t(acc));
      acc >>= 8;
      n -= 8;
    }
  };
  put(clearCode);
  int run = 0;
  for (size_t i = 0; i < count; ++i) {
    if (run == perRun) {
      put(clearCode);
      run = 0;
    }
    put(indices[i]);
    ++run;
  }
  put(clearCode + 1);
  if (n > 0) bytes.push_back(uint8_t(acc));
  // 600 bytes become blocks of 255, 255 and 90; the zero length after them ends the data.
  for (size_t i = 0; i < bytes.size(); i += 255) {
    const size_t len = std::min<size_t>(255, bytes.size() - i);
    out.push_back(uint8_t(len));
    out.insert(out.end(), bytes.begin() + qsizetype(i), bytes.begin() + qsizetype(i + len));
  }
  out.push_back(0);
}

}  // namespace

int TGifColourMap::BitsPerPixel() const { return BitsFor(Count()); }

int TGifFrame::BitsPerPixel() const {
  int top = 0;
  for (uint8_t v : data) top = std::max<int>(top, v);
  return BitsFor(std::max(colourMap.Count(), top + 1));
}

TGifOptions GifDefaultOptions() {
  // Filled by position, so the order must follow the fields of TGifOptions.
  return {GifDefaultColourReduction, GifDefaultReductionBits, GifDefaultDitherMode, GifDefaultCompression,
          GifDefaultRefinePalette};
}

TGifPicture::TGifPicture() : TGifPicture(GifDefaultOptions()) {}

TGifPicture::TGifPicture(const TGifOptions& options)
    : colourReduction(options.colourReduction),
      reductionBits(options.reductionBits),
      ditherMode(options.ditherMode),
      compression(options.compression),
      refinePalette(options.refinePalette) {}

void TGifPicture::Clear() {
  header_ = TGifHeader{};
  frames_.clear();
}

// The reference points into frames_, so the next Assign or Clear ends its life.
const Bitmap& TGifPicture::ReducedBitmap() const {
  static const Bitmap none;
  return frames_.empty() ? none : frames_.front().bitmap;
}

void TGifPicture::Assign(const Bitmap& source) {
  // Clearing comes first, so a throw further down leaves the picture without frames.
  Clear();
  TGifFrame frame;
  if (!source.IsEmpty()) {
    // Put16 keeps only 16 bits, so a side of 65536 would be written as 0.
    if (source.Width() > kMaxGifSide || source.Height() > kMaxGifSide)
      throw std::runtime_error(formats::Tr("The picture is too large for GIF: at most 65535 x 65535 pixels"));
    frame.descriptor.width = source.Width();
    frame.descriptor.height = source.Height();
    if (source.Format() == PixelFormat::pf4bit || source.Format() == PixelFormat::pf8bit)
      frame.bitmap = source;
    else
      frame.bitmap = ReduceColors(source, colourReduction, ditherMode, reductionBits, refinePalette);
    for (Colour c : frame.bitmap.Palette())
      frame.colourMap.entries.push_back({uint8_t(RedOf(c)), uint8_t(GreenOf(c)), uint8_t(BlueOf(c))});
    const int w = frame.bitmap.Width(), h = frame.bitmap.Height();
    try {
      frame.data.resize(size_t(w) * size_t(h));
    } catch (const std::bad_alloc&) {
      throw std::runtime_error(formats::Tr(kAllocationFailed));
    }
    for (int y = 0; y < h; ++y) std::memcpy(frame.data.data() + size_t(y) * size_t(w), frame.bitmap.ScanLine(y), size_t(w));
    // A bitmap from ReduceColors has 256 table entries whatever reductionBits is, so this gives 8
    // and the frame's packed byte becomes 0x87.
    const int bpp = frame.BitsPerPixel();
    frame.descriptor.packed = uint8_t(0x80 | (frame.colourMap.sorted ? 0x20 : 0) | (bpp - 1));
    header_.width = std::max(header_.width, frame.descriptor.left + frame.descriptor.width);
    header_.height = std::max(header_.height, frame.descriptor.top + frame.descriptor.height);
    header_.packed = uint8_t(((bpp - 1) << 4) | (bpp - 1));
  }
  // An empty source still adds a frame, which SaveToStream skips; the stream is then 14 bytes
  // long.
  frames_.push_back(std::move(frame));
}

void TGifPicture::SaveToStream(std::vector<uint8_t>& out) const {
  bool later = header_.globalColourMap.sorted;
  for (const TGifFrame& f : frames_) later = later || f.colourMap.sorted || !f.extensions.empty();
  const char* signature = later ? "GIF89a" : "GIF87a";
  out.insert(out.end(), signature, signature + 6);

  // Logical screen descriptor; without a global table its size bits repeat
  // the first image's depth.
  Put16(out, header_.width);
  Put16(out, header_.height);
  const TGifColourMap& global = header_.globalColourMap;
  uint8_t packed = header_.packed;
  if (global.Count() > 0) {
    const int gbpp = global.BitsPerPixel();
    packed = uint8_t(0x80 | (packed & 0x70) | (global.sorted ? 0x08 : 0) | (gbpp - 1));
  }
  out.push_back(packed);
  out.push_back(header_.backgroundIndex);
  out.push_back(header_.aspectRatio);
  auto putTable = [&out](const TGifColourMap& map, int bpp) {
    for (const auto& e : map.entries) out.insert(out.end(), e.begin(), e.end());
    // Readers work out the table length from the size bits, so 5 colours at 3 bits need 3 black
    // entries more.
    for (int i = map.Count(); i < (1 << bpp); ++i) out.insert(out.end(), {0, 0, 0});
  };
  if (global.Count() > 0) putTable(global, global.BitsPerPixel());

  for (const TGifFrame& f : frames_) {
    if (f.IsEmpty()) continue;
    for (const auto& e : f.extensions) out.insert(out.end(), e.begin(), e.end());
    const int bpp = f.BitsPerPixel();
    out.push_back(f.descriptor.separator);
    Put16(out, f.descriptor.left);
    Put16(out, f.descriptor.top);
    Put16(out, f.descriptor.width);
    Put16(out, f.descriptor.height);
    out.push_back(uint8_t((f.descriptor.packed & 0xF8) | 0x80 | (bpp - 1)));
    putTable(f.colourMap, bpp);
    // Two colours need 1 bit in the table, but LZW code sizes start at 2.
    const int minCodeSize = std::max(2, bpp);
    // gcRLE writes plain literal codes and looks for no runs.
    if (compression == gcRLE)
      AppendLiteralImageData(out, f.data.data(), f.data.size(), minCodeSize);
    else
      AppendLzwImageData(out, f.data.data(), f.data.size(), minCodeSize);
  }
  out.push_back(0x3B);
}

std::vector<uint8_t> TGifPicture::SaveToMemory() const {
  std::vector<uint8_t> out;
  SaveToStream(out);
  return out;
}

void TGifPicture::SaveToFile(const std::string& path) const { formats::WriteWholeFile(path, SaveToMemory()); }
