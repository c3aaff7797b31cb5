// Little-endian fields of the data files and images, shared by the library
// and the data builders.  Fields need not be aligned: the bytes 34 12 read
// as 0x1234 wherever they stand.
#ifndef PELORIN_COMMON_LITTLE_ENDIAN_H
#define PELORIN_COMMON_LITTLE_ENDIAN_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace pelorin {

// ---- Reading at a known place ---------------------------------------------

inline std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline std::int16_t LeSigned16(const std::uint8_t* p) { return static_cast<std::int16_t>(Le16(p)); }
inline std::int32_t LeSigned32(const std::uint8_t* p) { return static_cast<std::int32_t>(Le32(p)); }
// An IEEE single stored in the byte order of Le32.
inline float LeFloat32(const std::uint8_t* p) {
    const std::uint32_t bits = Le32(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// ---- Writing ---------------------------------------------------------------

inline void SetLe16(std::uint8_t* p, unsigned v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void SetLe32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

inline void AppendLe16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void AppendLe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void AppendLeFloat32(std::vector<std::uint8_t>& out, float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    AppendLe32(out, bits);
}

// ---- Reading a block front to back ----------------------------------------

// Reads fields one after the other from a block of known size.  A read past
// the end sets a failure flag that stays set and yields zeros, so a parser
// can read a whole part and test once:
//   ByteReader r(image, size);
//   const std::uint32_t count = r.U32();
//   const std::uint8_t* table = r.Bytes(4ull * count);
//   if (r.failed()) return false;  // the block is too short
class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::uint32_t size) : data_(data), size_(size) {}

    std::uint8_t U8() {
        const std::uint8_t* p = Take(1);
        return p ? p[0] : 0;
    }
    std::uint16_t U16() {
        const std::uint8_t* p = Take(2);
        return p ? Le16(p) : 0;
    }
    std::uint32_t U32() {
        const std::uint8_t* p = Take(4);
        return p ? Le32(p) : 0;
    }
    // A block of `count` bytes; nullptr (and failure) when it does not fit.
    const std::uint8_t* Bytes(std::uint64_t count) { return Take(count); }
    void AlignTo4() { Take((4 - pos_ % 4) % 4); }

    bool failed() const { return failed_; }
    std::uint32_t position() const { return pos_; }
    std::uint32_t remaining() const { return failed_ ? 0 : size_ - pos_; }
    bool AtEnd() const { return !failed_ && pos_ == size_; }

private:
    const std::uint8_t* Take(std::uint64_t count) {
        if (failed_ || count > static_cast<std::uint64_t>(size_ - pos_)) {
            failed_ = true;
            return nullptr;
        }
        const std::uint8_t* p = data_ + pos_;
        pos_ += static_cast<std::uint32_t>(count);
        return p;
    }

    const std::uint8_t* data_;
    std::uint32_t size_;
    std::uint32_t pos_ = 0;
    bool failed_ = false;
};

}  // namespace pelorin

#endif
