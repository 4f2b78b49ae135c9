// Feeds arbitrary bytes to the BMP reader: it must refuse them with a
// std::runtime_error or read them, never crash or read outside the input.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "formats/bmp/BmpFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const Bitmap b = ReadBmp(data, size);
    (void)b.Pixel(b.Width() - 1, b.Height() - 1);
  } catch (const std::runtime_error&) {
  }
  // The same bytes as a packed DIB, the way metafiles and the clipboard hand them over.
  try {
    const Bitmap b = ReadDib(data, size);
    (void)b.Pixel(0, 0);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
