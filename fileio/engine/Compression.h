#pragma once
// What the compression settings window shows before anything is written:
// the picture compressed as JPEG or reduced as GIF, the number of bytes the
// file will have, and the picture as it will look. The items of the window
// map onto the save settings here.
#include <cstdint>

#include "fileio/engine/SavePicture.h"
#include "gif/ColourReduction.h"
#include "picture/Bitmap.h"

namespace fileio {

// The item indexes of "Число цветов" ("8" -> 3 bits ... "256" -> 8 bits)
// and of "Алгоритм" ("Nearest", "FloydSteinberg", "Stucki", "Sierra", "Burkes").
int GifReductionBitsFor(int colourItem);
TDitherMode GifDitherModeFor(int ditherItem);
// Sets the GIF writer's defaults to the settings: quantizing always, then
// the colours, the dithering and the palette.
void ApplyGifDefaults(const SaveSettings& settings);

struct CompressedPicture {
  int64_t size = 0;  // bytes of the file
  Bitmap shown;      // the picture as the file holds it
};

// The picture encoded at `quality` and decoded again.
CompressedPicture CompressAsJpeg(const Bitmap& picture, int quality);
// The picture reduced as a GIF with the settings (whatever the writer's defaults).
CompressedPicture CompressAsGif(const Bitmap& picture, const SaveSettings& settings);

}  // namespace fileio
