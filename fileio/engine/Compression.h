#pragma once
// What the compression settings window shows before anything is written:
// the picture compressed as JPEG or reduced as GIF, the number of bytes the
// file will have, and the picture as it will look. The settings of the
// window map onto the GIF writer's defaults here.
#include <QString>
#include <cstdint>

#include "gif/ColourReduction.h"
#include "picture/Bitmap.h"

namespace fileio {

// The GIF options of the window: the item indexes of "Число цветов" and "Алгоритм".
struct GifOptions {
  int colourItem = 5;  // "8" ... "256"
  int ditherItem = 1;  // "Nearest", "FloydSteinberg", "Stucki", "Sierra", "Burkes"
  bool refinePalette = false;
};

// "8" -> 3 bits ... "256" -> 8 bits.
int GifReductionBitsFor(int colourItem);
TDitherMode GifDitherModeFor(int ditherItem);
// Sets the GIF writer's defaults, read by every GIF made afterwards:
// quantizing always, then the options.
void ApplyGifOptions(const GifOptions& options);

struct CompressedPicture {
  int64_t size = 0;  // bytes of the file
  Bitmap shown;      // the picture as the file holds it
};

// The picture encoded at `quality` and decoded again.
CompressedPicture CompressAsJpeg(const Bitmap& picture, int quality);
// The picture reduced as a GIF with these options (whatever the writer's defaults).
CompressedPicture CompressAsGif(const Bitmap& picture, const GifOptions& options);

// The same path with its extension replaced by `extension` ("jpg"), or
// appended when it has none.
QString WithExtension(const QString& path, const QString& extension);

}  // namespace fileio
