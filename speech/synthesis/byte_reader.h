// Little-endian field readers for the voice images (which need not be aligned).
#ifndef PELORIN_SYNTHESIS_BYTE_READER_H
#define PELORIN_SYNTHESIS_BYTE_READER_H

#include <cstdint>
#include <cstring>

namespace pelorin::synthesis {

// Byte 0 is the low byte: 34 12 reads as 0x1234.
inline std::uint16_t ReadU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
// The 16 bits are taken as two's complement, so FF FF reads as -1.
inline std::int16_t ReadI16(const std::uint8_t* p) { return static_cast<std::int16_t>(ReadU16(p)); }
inline std::uint32_t ReadU32(const std::uint8_t* p) {
    // Each byte is widened to 32 bits before shifting, so the top byte never shifts into the sign
    // of an int.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline std::int32_t ReadI32(const std::uint8_t* p) { return static_cast<std::int32_t>(ReadU32(p)); }
inline float ReadF32(const std::uint8_t* p) {
    std::uint32_t bits = ReadU32(p);
    float value;
    // memcpy carries the raw bits into the float without a pointer cast.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace pelorin::synthesis

#endif
