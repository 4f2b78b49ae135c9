/*
 * Turns item indexes into GIF settings and compresses pictures in memory, so that size and look
 * are known without a file being written. The writer's global defaults and the settings of a
 * single trial GIF pass through the same two mappings, which keeps them equal for equal options.
 */
#include "fileio/engine/Compression.h"

#include <QFileInfo>
#include <array>

#include "formats/Jpeg.h"
#include "gif/GifPicture.h"

namespace fileio {

// An index out of range takes the nearest end: 7 is clamped to 5 and gives 8 bits, -1 gives 3.
int GifReductionBitsFor(int colourItem) { return std::clamp(colourItem, 0, 5) + 3; }

TDitherMode GifDitherModeFor(int ditherItem) {
  static constexpr std::array<TDitherMode, 5> kModes{dmNearest, dmFloydSteinberg, dmStucki, dmSierra, dmBurkes};
  return kModes[std::clamp(ditherItem, 0, 4)];
}

void ApplyGifOptions(const GifOptions& options) {
  GifDefaultColourReduction = rmQuantize;
  GifDefaultReductionBits = GifReductionBitsFor(options.colourItem);
  GifDefaultDitherMode = GifDitherModeFor(options.ditherItem);
  GifDefaultRefinePalette = options.refinePalette;
}

CompressedPicture CompressAsJpeg(const Bitmap& picture, int quality) {
  const std::vector<uint8_t> bytes = formats::EncodeJpeg(picture, quality);
  // The bytes counted are the ones decoded, so the size and the visible loss belong together.
  return {int64_t(bytes.size()), formats::DecodeJpeg(bytes.data(), bytes.size())};
}

CompressedPicture CompressAsGif(const Bitmap& picture, const GifOptions& options) {
  TGifPicture gif;
  gif.colourReduction = rmQuantize;
  gif.reductionBits = GifReductionBitsFor(options.colourItem);
  gif.ditherMode = GifDitherModeFor(options.ditherItem);
  gif.refinePalette = options.refinePalette;
  gif.Assign(picture);
  return {int64_t(gif.SaveToMemory().size()), gif.ReducedBitmap()};
}

// A name made of a dot and a suffix counts as having no extension: ".png" becomes ".png.jpg",
// while "a.b.png" becomes "a.b.jpg".
QString WithExtension(const QString& path, const QString& extension) {
  const QFileInfo info(path);
  const QString suffix = info.suffix();
  // A dot inside a folder name is no extension.
  const QString stem = suffix.isEmpty() || info.fileName() == QLatin1Char('.') + suffix
                           ? path
                           : path.left(path.size() - suffix.size() - 1);
  return stem + QLatin1Char('.') + extension;
}

}  // namespace fileio
