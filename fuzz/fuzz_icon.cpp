// libFuzzer target: ICO, CUR and ANI files, drawn scaled over a brush.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>

#include "formats/Icon.h"
#include "fuzz/FuzzLimits.h"
#include "picture/Canvas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LimitPicturesForSpeed();
  try {
    // The size is tested first, so memcmp never reads past an input shorter than 4 bytes; the RIFF
    // tag picks the ANI reader.
    const formats::Icon icon = size >= 4 && std::memcmp(data, "RIFF", 4) == 0 ? formats::DecodeAniFile(data, size)
                                                                               : formats::DecodeIconFile(data, size);
    Bitmap target(40, 40);
    const Brush brush = Brush::Solid(0x123456);
    formats::DrawIconEx(target, 0, 0, icon, 24, 20, &brush);
    // The negative top puts the icon partly above the target, so drawing has to clip.
    formats::DrawIcon(target, 20, -5, icon);
  } catch (const std::exception&) {
  }
  return 0;
}
