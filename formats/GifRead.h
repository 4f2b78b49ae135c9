#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "picture/Bitmap.h"

// Reading GIF87a and GIF89a files: the first image only, never animated.
// A damaged file gives std::runtime_error with a clear message.
namespace formats {

struct GifPicture {
  int width = 0, height = 0;  // the logical screen (grown to hold the first image when the file's is smaller)
  Bitmap frame;               // the first image, 8-bit, its colour table as the palette
  int left = 0, top = 0;      // where the first image lies on the screen
  int transparentIndex = -1;  // the frame's transparent palette index; -1: none

  // The whole screen as a picture: where the first image is transparent or
  // does not reach, `background` shows. 8-bit with the file's colours when
  // that fits in 256 entries, 24-bit otherwise.
  Bitmap Render(Colour background = 0xFFFFFF) const;
  // Draws the first image with its own size, its screen's top-left at (x, y)
  // of `target`; transparent pixels and the rest of the screen leave the
  // target as it was.
  void Draw(Bitmap& target, int x, int y) const;
};

GifPicture DecodeGif(const uint8_t* data, size_t size);
GifPicture ReadGifFile(const std::string& path);

}  // namespace formats
