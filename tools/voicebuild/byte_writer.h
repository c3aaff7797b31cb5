// Little-endian appenders for the voice images.
#ifndef PELORIN_VOICEBUILD_BYTE_WRITER_H
#define PELORIN_VOICEBUILD_BYTE_WRITER_H

#include <cstdint>
#include <cstring>
#include <vector>

namespace pelorin::voicebuild {

// Only the low 16 bits of v are stored: 0x1234 becomes 0x34, 0x12.
inline void PutU16(std::vector<std::uint8_t>& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void PutU32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// memcpy takes the float's bit pattern without casting pointers, and the bits are stored as a
// little-endian U32.
inline void PutF32(std::vector<std::uint8_t>& b, float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    PutU32(b, bits);
}
// Overwrites four bytes that must already exist at `at`.
inline void SetU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline std::uint16_t GetU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::uint32_t GetU32(const std::uint8_t* p) {
    // p[3] is cast to an unsigned 32-bit value before the shift, so a top byte of 0x80 or more is
    // not shifted into the sign bit of an int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline float GetF32(const std::uint8_t* p) {
    std::uint32_t bits = GetU32(p);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

}  // namespace pelorin::voicebuild

#endif
