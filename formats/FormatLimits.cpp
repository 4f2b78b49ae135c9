#include "formats/FormatLimits.h"
#include "formats/files/Messages.h"

#include <atomic>
#include <stdexcept>

namespace formats {
namespace {
// Atomic, so one thread may change the limit while others check against it.
std::atomic<uint64_t> maxPixels{uint64_t(16384) * 16384};
}

uint64_t MaxPixels() { return maxPixels.load(); }
void SetMaxPixels(uint64_t pixels) { maxPixels.store(pixels); }

void CheckPictureSize(const char* what, uint64_t width, uint64_t height) {
  if (width == 0 || height == 0)
    throw std::runtime_error(
        Tr("{1}: the picture has no pixels ({2} x {3})", {what, std::to_string(width), std::to_string(height)}));
  if (width > 65535 || height > 65535 || width * height > MaxPixels())
    throw std::runtime_error(
        Tr("{1}: the picture is too large ({2} x {3})", {what, std::to_string(width), std::to_string(height)}));
}

std::vector<uint8_t> ReadWholeFile(const std::string& path, uint64_t maxBytes) {
  const InputFile file(path);
  if (file.Size() > maxBytes) throw std::runtime_error(Tr("File {1} is too large to read", {path}));
  std::vector<uint8_t> bytes(static_cast<size_t>(file.Size()));
  // A file that shrinks while it is read keeps what was read; one that
  // grows gives no more than its size when opened.
  bytes.resize(file.ReadAll(bytes.data(), bytes.size()));
  return bytes;
}

}  // namespace formats
