// libFuzzer target: icon extraction from program files (PE32, PE32+, NE).
#include <cstddef>
#include <cstdint>
#include <exception>

#include "formats/ProgramIcons.h"
#include "fuzz/FuzzLimits.h"

// Reads up to eight icons of the input, each in its own try so that a refused one does not stop
// the rest; the cap bounds the work when many are claimed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LimitPicturesForSpeed();
  try {
    const int count = formats::CountIcons(data, size);
    for (int i = 0; i < count && i < 8; ++i) {
      try {
        const formats::Icon icon = formats::ExtractIcon(data, size, i);
        icon.ImageFor(32, 32);
      } catch (const std::exception&) {
      }
    }
  } catch (const std::exception&) {
  }
  return 0;
}
