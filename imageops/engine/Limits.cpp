/*
 * Decides whether a result's size may be allocated, and turns a refusal into an exception naming
 * the operation and the size.
 */
#include "imageops/engine/Limits.h"

#include <stdexcept>
#include <string>

#include "formats/FormatLimits.h"

namespace imageops {

bool ResultSizeAllowed(int64_t width, int64_t height) {
  // The sides are tested first, which keeps the product within 64 bits.
  return width > 0 && height > 0 && width <= 65535 && height <= 65535 &&
         uint64_t(width) * uint64_t(height) <= formats::MaxPixels();
}

void CheckResultSize(const char* what, int64_t width, int64_t height) {
  if (!ResultSizeAllowed(width, height))
    throw std::runtime_error(std::string(what) + ": the result would be too large (" + std::to_string(width) +
                             " x " + std::to_string(height) + ")");
}

}  // namespace imageops
