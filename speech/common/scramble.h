// Data-file scrambling shared by the library and every data builder.
//
// Each byte of a data file that the library reads whole is combined by
// exclusive-or with one of three key bytes chosen by its offset modulo 3.
// The routine is its own inverse.  The unit waveforms are masked separately,
// sample by sample, with a 16-bit mask.
#ifndef PELORIN_COMMON_SCRAMBLE_H
#define PELORIN_COMMON_SCRAMBLE_H

#include <cstddef>
#include <cstdint>

namespace pelorin {

inline constexpr std::uint8_t kScrambleKeys[3] = {0x5A, 0xC3, 0x96};
inline constexpr std::uint16_t kWaveformMask = 0xA55A;

// Scrambles or descrambles `size` bytes in place.  `fileOffset` is the offset
// of data[0] from the start of the file, so a file may be processed in pieces.
inline void ScrambleBytes(void* data, std::size_t size, std::size_t fileOffset = 0) {
    auto* bytes = static_cast<std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i) bytes[i] ^= kScrambleKeys[(fileOffset + i) % 3];
}

}  // namespace pelorin

#endif
