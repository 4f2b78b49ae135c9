// What the parts of the BMP reader and writer share: the parsed header, the
// byte helpers, the row conversions and the picture allocation.
#pragma once

#include <unistd.h>

#include <QImage>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/ByteReader.h"
#include "formats/files/InputFile.h"
#include "picture/Bitmap.h"
#include "picture/RowThreads.h"

namespace bmpfile {

using formats::Tr;

[[noreturn]] inline void Fail(const std::string& message) { throw std::runtime_error(message); }

inline std::string Num(int64_t v) { return std::to_string(v); }

inline std::string Hex(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%X", v);
  return buf;
}

inline uint16_t Get16(const uint8_t* p) { return formats::Le16(p); }
inline uint32_t Get32(const uint8_t* p) { return formats::Le32(p); }
inline void Put16(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
inline void Put32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}
inline uint32_t Load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;  // little-endian machines only, as the pixel layout already assumes
}
inline void Store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

constexpr size_t kFileHeaderSize = 14;
constexpr uint64_t kMaxPixels = uint64_t(1) << 28;  // 16384 x 16384
// Pixels a byte of RLE data may stand for, beyond a small picture that any
// stream may describe with a few end-of-line or delta codes.
constexpr uint64_t kRlePixelsPerByte = 1024;
constexpr uint64_t kRleFreePixels = uint64_t(1) << 16;

enum class Coding { kRgb, kRle8, kRle4, kRle24, kBitfields };

constexpr uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3, kBiJpeg = 4, kBiPng = 5,
                   kBiAlphaBitfields = 6;

inline const char* const kTruncated = "BMP file is truncated";

struct DibLayout {
  int width = 0, height = 0;
  bool topDown = false;
  int bpp = 0;
  Coding coding = Coding::kRgb;
  uint32_t sizeImage = 0;
  int xPixelsPerMetre = 0, yPixelsPerMetre = 0;  // 0: not given
  uint32_t masks[3] = {0, 0, 0};  // red, green, blue (bit-field files)
  bool useMasks = false;
  std::vector<Colour> palette;  // indexed files
  size_t tableEnd = 0;          // where the colour table ends, from the start of the header
};

// Parses the info header, its masks and the colour table at the start of
// `info`. `bitsOffset` (from `info`), when known, bounds the colour table.
DibLayout ParseInfo(const uint8_t* info, size_t infoSize, std::optional<uint64_t> bitsOffset);

// 3 bytes B, G, R a pixel -> 0xFFRRGGBB words, and back.
void Bgr24ToRgb32(const uint8_t* src, uint32_t* dst, int width);
void Rgb32ToBgr24(const uint32_t* src, uint8_t* dst, int width);

// Large pictures get memory of their own in huge pages where the system
// offers them: taking 100 MB page by page costs more than reading the file.
constexpr size_t kOwnMappingBytes = size_t(8) << 20;

// Every caller writes every pixel: the memory may hold an earlier picture.
QImage AllocateRgb32(int width, int height);

// While a large file is decoded from a read-only mapping of it, the rows
// already converted give their pages back, so that the file and the
// picture are not resident at once. The mapping is named for the thread
// that decodes; anything outside it (a buffer of our own) is left alone.
struct MappedSource {
  MappedSource(const uint8_t* begin, size_t size);
  ~MappedSource();
  MappedSource(const MappedSource&) = delete;
  MappedSource& operator=(const MappedSource&) = delete;
};
// The pages of [begin, end) that lie wholly inside the mapping go back to
// the page cache; reading them again reads the file again.
struct SourceRelease {
  SourceRelease();  // on the decoding thread, before the bands start
  void Done(const uint8_t* begin, const uint8_t* end) const;
  const uint8_t* mapBegin;
  const uint8_t* mapEnd;
};

// Large jobs of converting and copying pixels run in two bands at once: 100 MB
// of pixels is bound by memory traffic that one core cannot saturate.
inline int BandsFor(uint64_t bytes) { return bytes >= kOwnMappingBytes ? 2 : 1; }

// RLE4, RLE8 and RLE24: runs of one value, absolute runs, end of line, end
// of bitmap and delta moves, walked in one row's memory. `give(fileRow,
// line)` is called for each row (counted from the bottom) that the stream
// puts pixels in: palette indices, or 0xFFRRGGBB for RLE24, with 0 (black)
// where it puts none; rows it only passes are not given. Pixels of a run
// past the end of its row are dropped: some writers pad every row to a
// multiple of four pixels. A run below the last row or a move that leaves
// the picture is refused. Returns the largest colour index used. With
// `wants`, only the rows it wants are given (and their pixels set).
using RleRow = std::function<void(int64_t fileRow, const uint32_t* line)>;
using RleWants = std::function<bool(int64_t fileRow)>;
int WalkRle(const DibLayout& d, const uint8_t* data, size_t size, const RleRow& give, const RleWants& wants = {});

// Whether the bits can hold the picture the header gives: a truncated or
// too small RLE stream is refused before anything is allocated.
struct BitsFit {
  bool rle = false;
  size_t rleBytes = 0;  // the RLE stream
  uint64_t stride = 0;  // the bytes of a row of uncompressed bits
};
BitsFit CheckBitsFit(const DibLayout& d, size_t bitsSize);

int RowOf(const DibLayout& d, int fileRow);
void CheckIndices(int maxIndex, const DibLayout& d);
Bitmap DecodeIndexed(const DibLayout& d, const uint8_t* bits, uint64_t stride);
Bitmap DecodeDirect(const DibLayout& d, const uint8_t* bits, uint64_t stride);

inline std::string SystemError(int error) { return std::strerror(error); }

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

}  // namespace bmpfile
