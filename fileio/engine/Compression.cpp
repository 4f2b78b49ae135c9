/*
 * Maps list items to GIF settings and previews a compressed picture. Each preview is encoded in
 * memory for its byte count, then given back as the bitmap that encoding holds, so no file is
 * written.
 */
#include "fileio/engine/Compression.h"

#include <algorithm>
#include <array>

#include "formats/Jpeg.h"
#include "gif/GifPicture.h"

namespace fileio {

// The index is clamped first: -1 gives 3 bits, and 9 gives 8.
int GifReductionBitsFor(int colourItem) { return std::clamp(colourItem, 0, 5) + 3; }

TDitherMode GifDitherModeFor(int ditherItem) {
  // The order must follow the window's list, since the item index selects directly.
  static constexpr std::array<TDitherMode, 5> kModes{dmNearest, dmFloydSteinberg, dmStucki, dmSierra, dmBurkes};
  return kModes[std::clamp(ditherItem, 0, 4)];
}

void ApplyGifDefaults(const SaveSettings& settings) {
  const TGifOptions options = GifOptionsOf(settings);
  GifDefaultColourReduction = options.colourReduction;
  GifDefaultReductionBits = options.reductionBits;
  GifDefaultDitherMode = options.ditherMode;
  GifDefaultRefinePalette = options.refinePalette;
}

CompressedPicture CompressAsJpeg(const Bitmap& picture, int quality) {
  const std::vector<uint8_t> bytes = formats::EncodeJpeg(picture, quality);
  return {int64_t(bytes.size()), formats::DecodeJpeg(bytes.data(), bytes.size())};
}

CompressedPicture CompressAsGif(const Bitmap& picture, const SaveSettings& settings) {
  TGifPicture gif(GifOptionsOf(settings));
  gif.Assign(picture);
  return {int64_t(gif.SaveToMemory().size()), gif.ReducedBitmap()};
}

}  // namespace fileio
