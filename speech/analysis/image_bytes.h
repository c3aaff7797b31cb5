// Bounds-checked little-endian reading of dictionary images. Every read past
// the end of the block sets the failure flag and yields zeros, so a parser
// can read a whole part and test once.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pelorin::analysis {

inline uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

class ByteReader {
 public:
  ByteReader(const uint8_t* data, uint32_t size) : data_(data), size_(size) {}

  uint8_t U8() { const uint8_t* p = Take(1); return p ? p[0] : 0; }
  uint16_t U16() { const uint8_t* p = Take(2); return p ? Le16(p) : 0; }
  uint32_t U32() { const uint8_t* p = Take(4); return p ? Le32(p) : 0; }
  // A block of count bytes; nullptr (and failure) when it does not fit.
  const uint8_t* Bytes(uint64_t count) { return Take(count); }
  void AlignTo4() { Take((4 - pos_ % 4) % 4); }

  bool failed() const { return failed_; }
  uint32_t position() const { return pos_; }
  uint32_t remaining() const { return failed_ ? 0 : size_ - pos_; }
  bool AtEnd() const { return !failed_ && pos_ == size_; }

 private:
  const uint8_t* Take(uint64_t count) {
    if (failed_ || count > static_cast<uint64_t>(size_ - pos_)) {
      failed_ = true;
      return nullptr;
    }
    const uint8_t* p = data_ + pos_;
    pos_ += static_cast<uint32_t>(count);
    return p;
  }

  const uint8_t* data_;
  uint32_t size_;
  uint32_t pos_ = 0;
  bool failed_ = false;
};

}  // namespace pelorin::analysis
