#pragma once
// The rows of a picture for the image operations: the threaded pass with
// progress, row pointers taken once.
#include <cstdint>
#include <functional>

#include "picture/Bitmap.h"

namespace imageops {

// Told the share of the work done, 0 ... 100, always on the calling thread
// and never going down. Empty: nobody listens.
using Progress = std::function<void(int percent)>;

// Runs body(begin, end) over the rows [0, rows) in chunks (the shared
// ForEachRowChunk of picture/RowThreads.h). A pass over at least
// kParallelPixels pixels is shared among threads; the progress is reported
// on the calling thread. An exception of a chunk is thrown again here after
// every thread ended.
constexpr int64_t kParallelPixels = int64_t(1) << 19;
void ForEachRowChunk(int rows, int64_t pixels, const std::function<void(int begin, int end)>& body,
                     const Progress& progress = {});

// Row pointers taken once, on the calling thread: QImage::scanLine() may
// detach and is no call for several threads at once.
struct Rows32 {
  uint8_t* base;
  qsizetype stride;
  explicit Rows32(Bitmap& b) : base(b.Image().bits()), stride(b.Image().bytesPerLine()) {}
  uint32_t* operator[](int y) const { return reinterpret_cast<uint32_t*>(base + stride * y); }
};
struct ConstRows32 {
  const uint8_t* base;
  qsizetype stride;
  explicit ConstRows32(const Bitmap& b) : base(b.Image().constBits()), stride(b.Image().bytesPerLine()) {}
  const uint32_t* operator[](int y) const { return reinterpret_cast<const uint32_t*>(base + stride * y); }
};

// The source as 24 bits: itself, or its conversion kept in `holder`.
const Bitmap& As24(const Bitmap& source, Bitmap& holder);
// A 24-bit bitmap without the white fill of a new Bitmap, for a pass that
// writes every pixel.
Bitmap Unfilled(int width, int height);

}  // namespace imageops
