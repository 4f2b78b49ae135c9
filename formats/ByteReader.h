#pragma once
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace formats {

// Little-endian reads at absolute offsets of a byte span; every read outside
// the span throws std::runtime_error with `what` (the reader's own message
// prefix, e.g. "Damaged icon file") and a short reason.
class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size, std::string what) : data_(data), size_(size), what_(std::move(what)) {}

  size_t Size() const { return size_; }
  const uint8_t* Data() const { return data_; }
  bool Has(uint64_t offset, uint64_t length) const { return offset <= size_ && length <= size_ - offset; }
  void Need(uint64_t offset, uint64_t length, const char* reason) const {
    if (!Has(offset, length)) Fail(reason);
  }
  [[noreturn]] void Fail(const std::string& reason) const { throw std::runtime_error(what_ + ": " + reason); }

  uint8_t U8(uint64_t offset, const char* reason = "truncated data") const {
    Need(offset, 1, reason);
    return data_[offset];
  }
  uint16_t U16(uint64_t offset, const char* reason = "truncated data") const {
    Need(offset, 2, reason);
    return uint16_t(data_[offset] | (data_[offset + 1] << 8));
  }
  uint32_t U32(uint64_t offset, const char* reason = "truncated data") const {
    Need(offset, 4, reason);
    return uint32_t(data_[offset]) | (uint32_t(data_[offset + 1]) << 8) | (uint32_t(data_[offset + 2]) << 16) |
           (uint32_t(data_[offset + 3]) << 24);
  }
  int32_t I32(uint64_t offset, const char* reason = "truncated data") const { return int32_t(U32(offset, reason)); }
  const uint8_t* At(uint64_t offset, uint64_t length, const char* reason = "truncated data") const {
    Need(offset, length, reason);
    return data_ + offset;
  }
  const std::string& What() const { return what_; }

 private:
  const uint8_t* data_;
  size_t size_;
  std::string what_;
};

}  // namespace formats
