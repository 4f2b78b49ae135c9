/*
 * Picks the thread count for a row pass, gives a source as 24 bits, and makes bitmaps whose pixels
 * the caller must fill.
 */
#include "imageops/engine/Bands.h"

#include <algorithm>

#include "picture/RowThreads.h"

namespace imageops {

void ForEachRowChunk(int rows, int64_t pixels, const std::function<void(int, int)>& body, const Progress& progress) {
  const bool parallel = pixels >= kParallelPixels && rows > 1;
  ::ForEachRowChunk(rows, parallel ? std::min(UsableCores(), 16) : 1, body, progress);
}

// The result may refer to `holder`, so the caller keeps both arguments alive while using it.
const Bitmap& As24(const Bitmap& source, Bitmap& holder) {
  if (source.Format() == PixelFormat::pf24bit) return source;
  holder = source.Converted(PixelFormat::pf24bit);
  return holder;
}

Bitmap Unfilled(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull() && width > 0 && height > 0) return Bitmap(width, height);  // throws the memory message
  return Bitmap::FromQImage(image);
}

}  // namespace imageops
