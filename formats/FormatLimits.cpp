/*
 * Keeps one process-wide pixel limit, tests picture sizes against it, and loads files whole after
 * testing their size against a byte limit.
 */
#include "formats/FormatLimits.h"

#include <QFile>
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
    throw std::runtime_error(std::string(what) + ": the picture has no pixels (" + std::to_string(width) + " x " +
                             std::to_string(height) + ")");
  // The sides are tested first, so the product cannot overflow 64 bits. By default 20000 x 10000
  // passes, since 200000000 is below 268435456, although one side exceeds 16384.
  if (width > 65535 || height > 65535 || width * height > MaxPixels())
    throw std::runtime_error(std::string(what) + ": the picture is too large (" + std::to_string(width) + " x " +
                             std::to_string(height) + ")");
}

std::vector<uint8_t> ReadWholeFile(const std::string& path, uint64_t maxBytes) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly))
    throw std::runtime_error("Cannot open file " + path + ": " + file.errorString().toStdString());
  const qint64 size = file.size();
  // Tested before the buffer is allocated.
  if (size < 0 || uint64_t(size) > maxBytes) throw std::runtime_error("File " + path + " is too large to read");
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  qint64 done = 0;
  // A read may return less than asked, so it repeats; an early end leaves done short and throws
  // below.
  while (done < size) {
    const qint64 got = file.read(reinterpret_cast<char*>(bytes.data()) + done, size - done);
    if (got <= 0) break;
    done += got;
  }
  if (done != size) throw std::runtime_error("Cannot read file " + path + ": " + file.errorString().toStdString());
  // A file that grows while it is read (or a device without a size) keeps what was read.
  return bytes;
}

}  // namespace formats
