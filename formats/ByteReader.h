#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "formats/files/Messages.h"

namespace formats {

// Little-endian values at p, for callers that have checked the bounds themselves.
inline uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Little-endian reads at absolute offsets of a byte span; every read outside
// the span throws std::runtime_error with `what` (the reader's own message
// prefix, e.g. "Damaged icon file") and a short reason: the one the read
// names, else the reader's `outside` reason.
class ByteReader {
 public:
  // `what` is in the language of the messages already (formats::Tr); the
  // reasons are turned into it when they are thrown.
  ByteReader(const uint8_t* data, size_t size, std::string what, const char* outside = "truncated data")
      : data_(data), size_(size), what_(std::move(what)), outside_(outside) {}

  size_t Size() const { return size_; }
  const uint8_t* Data() const { return data_; }
  bool Has(uint64_t offset, uint64_t length) const { return offset <= size_ && length <= size_ - offset; }
  void Need(uint64_t offset, uint64_t length, const char* reason = nullptr) const {
    if (!Has(offset, length)) Fail(reason ? reason : outside_);
  }
  // `count` elements of `elementSize` bytes from `offset` must fit (no overflow of count * size).
  void NeedArray(uint64_t offset, uint64_t count, uint64_t elementSize) const {
    if (offset > size_ || (elementSize && count > (size_ - offset) / elementSize))
      Fail(Tr("{1} entries do not fit in {2} bytes", {std::to_string(count), std::to_string(size_)}));
  }
  [[noreturn]] void Fail(const std::string& reason) const { throw std::runtime_error(what_ + ": " + Tr(reason)); }

  uint8_t U8(uint64_t offset, const char* reason = nullptr) const {
    Need(offset, 1, reason);
    return data_[offset];
  }
  uint16_t U16(uint64_t offset, const char* reason = nullptr) const {
    Need(offset, 2, reason);
    return Le16(data_ + offset);
  }
  int16_t I16(uint64_t offset, const char* reason = nullptr) const { return int16_t(U16(offset, reason)); }
  uint32_t U32(uint64_t offset, const char* reason = nullptr) const {
    Need(offset, 4, reason);
    return Le32(data_ + offset);
  }
  int32_t I32(uint64_t offset, const char* reason = nullptr) const { return int32_t(U32(offset, reason)); }
  // A 32-bit float; one that is not finite reads as 0.
  float F32(uint64_t offset, const char* reason = nullptr) const {
    const uint32_t bits = U32(offset, reason);
    float f;
    std::memcpy(&f, &bits, 4);
    return std::isfinite(f) ? f : 0.0f;
  }
  const uint8_t* At(uint64_t offset, uint64_t length, const char* reason = nullptr) const {
    Need(offset, length, reason);
    return data_ + offset;
  }
  const std::string& What() const { return what_; }

 private:
  const uint8_t* data_;
  size_t size_;
  std::string what_;
  const char* outside_;
};

}  // namespace formats
