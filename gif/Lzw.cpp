#include "gif/Lzw.h"

#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

constexpr int kMaxBits = 12;
constexpr int kLastCode = 4094;     // no string gets a code above this one
constexpr int kHashBits = 15;
constexpr uint32_t kHashSize = 1u << kHashBits;

class CodeWriter {
 public:
  explicit CodeWriter(std::vector<uint8_t>& out) : out_(out) {}

  void Put(int code, int bits) {
    acc_ |= uint64_t(code) << count_;
    count_ += bits;
    while (count_ >= 8) {
      Byte(uint8_t(acc_));
      acc_ >>= 8;
      count_ -= 8;
    }
  }
  void Finish() {
    if (count_ > 0) Byte(uint8_t(acc_));
    acc_ = 0;
    count_ = 0;
    if (used_ > 0) FlushBlock();
    out_.push_back(0);
  }

 private:
  void Byte(uint8_t b) {
    block_[used_++] = b;
    if (used_ == 255) FlushBlock();
  }
  void FlushBlock() {
    out_.push_back(uint8_t(used_));
    out_.insert(out_.end(), block_, block_ + used_);
    used_ = 0;
  }

  std::vector<uint8_t>& out_;
  uint64_t acc_ = 0;
  int count_ = 0;
  uint8_t block_[255];
  int used_ = 0;
};

// Open addressing over 32768 slots (at most an eighth full); a slot holds
// key << 12 | code, 0 when empty (no string ever gets code 0).
class StringTable {
 public:
  StringTable() { Clear(); }
  void Clear() { std::memset(slots_, 0, sizeof slots_); }

  // The code of the string `key`, or -1; `slot` is where it would go.
  int Find(uint32_t key, uint32_t& slot) const {
    uint32_t s = (key * 2654435761u) >> (32 - kHashBits);
    for (;;) {
      const uint32_t v = slots_[s];
      if (v == 0) break;
      if ((v >> 12) == key) return int(v & 0xFFF);
      s = (s + 1) & (kHashSize - 1);
    }
    slot = s;
    return -1;
  }
  void Insert(uint32_t slot, uint32_t key, int code) { slots_[slot] = (key << 12) | uint32_t(code); }

 private:
  uint32_t slots_[kHashSize];
};

}  // namespace

void AppendLzwImageData(std::vector<uint8_t>& out, const uint8_t* indices, size_t count, int minCodeSize) {
  if (minCodeSize < 2 || minCodeSize > 8) throw std::invalid_argument("LZW minimum code size must be 2 ... 8");
  out.push_back(uint8_t(minCodeSize));
  const int clearCode = 1 << minCodeSize;
  const int endCode = clearCode + 1;
  const int firstCode = clearCode + 2;
  const int initialBits = minCodeSize + 1;

  CodeWriter writer(out);
  auto table = std::make_unique<StringTable>();
  int bits = initialBits;
  int nextCode = firstCode;

  // Writes a code at the current width, then widens the codes when the next
  // one to be given out no longer fits.
  auto emit = [&](int code) {
    writer.Put(code, bits);
    if (nextCode >= (1 << bits) && bits < kMaxBits) ++bits;
  };

  emit(clearCode);
  bits = initialBits;
  if (count > 0) {
    int prefix = indices[0];
    for (size_t i = 1; i < count; ++i) {
      const uint8_t c = indices[i];
      const uint32_t key = (uint32_t(prefix) << 8) | c;
      uint32_t slot;
      const int code = table->Find(key, slot);
      if (code >= 0) {
        prefix = code;
        continue;
      }
      emit(prefix);
      if (nextCode <= kLastCode) {
        table->Insert(slot, key, nextCode++);
      } else {
        emit(clearCode);
        table->Clear();
        nextCode = firstCode;
        bits = initialBits;
      }
      prefix = c;
    }
    emit(prefix);
  }
  emit(endCode);
  writer.Finish();
}
