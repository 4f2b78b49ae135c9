// libFuzzer target: GIF reading, rendering and drawing of the first image.
#include <cstddef>
#include <cstdint>
#include <exception>

#include "formats/GifRead.h"
#include "fuzz/FuzzLimits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LimitPicturesForSpeed();
  try {
    const formats::GifPicture gif = formats::DecodeGif(data, size);
    const Bitmap shown = gif.Render(0xFFFFFF);
    Bitmap target(17, 9);
    gif.Draw(target, -3, 2);
    if (shown.Width() != gif.width || shown.Height() != gif.height) __builtin_trap();
  } catch (const std::exception&) {
  }
  return 0;
}
