// libFuzzer target: JPEG decoding (and encoding what decodes).
#include <cstddef>
#include <cstdint>
#include <exception>

#include "formats/Jpeg.h"
#include "fuzz/FuzzLimits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LimitPicturesForSpeed();
  try {
    const Bitmap b = formats::DecodeJpeg(data, size);
    // The product is taken in 64 bits so that it cannot overflow; pictures above 65536 pixels,
    // such as 257 x 256, skip the encoder, which bounds its time.
    if (uint64_t(b.Width()) * uint64_t(b.Height()) <= 65536) formats::EncodeJpeg(b, 70);
  } catch (const std::exception&) {
  }
  return 0;
}
