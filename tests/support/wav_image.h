// WAV files as tests write and read them: a linear PCM image with a 44-byte
// header (the beep files of a test data folder), and the little-endian
// fields of a header the library wrote.
#ifndef PELORIN_TESTS_SUPPORT_WAV_IMAGE_H
#define PELORIN_TESTS_SUPPORT_WAV_IMAGE_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/little_endian.h"

namespace pelorin::testing {

// A linear PCM WAV file of `data` with the format fields given.
inline std::vector<std::uint8_t> WavImage(int channels, int rate, int bits, const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> w = {'R', 'I', 'F', 'F'};
    AppendLe32(w, static_cast<std::uint32_t>(36 + data.size()));
    w.insert(w.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    AppendLe32(w, 16);
    AppendLe16(w, 1);  // linear PCM
    AppendLe16(w, static_cast<unsigned>(channels));
    AppendLe32(w, static_cast<std::uint32_t>(rate));
    AppendLe32(w, static_cast<std::uint32_t>(rate * channels * bits / 8));
    AppendLe16(w, static_cast<unsigned>(channels * bits / 8));
    AppendLe16(w, static_cast<unsigned>(bits));
    w.insert(w.end(), {'d', 'a', 't', 'a'});
    AppendLe32(w, static_cast<std::uint32_t>(data.size()));
    w.insert(w.end(), data.begin(), data.end());
    return w;
}

// 16-bit samples as the data bytes of a WAV file.
inline std::vector<std::uint8_t> SampleBytes(const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> bytes;
    for (std::int16_t s : samples) AppendLe16(bytes, static_cast<std::uint16_t>(s));
    return bytes;
}

// The 16- and 32-bit fields at byte `at` of a file's bytes.
inline unsigned Field16(const std::vector<std::uint8_t>& bytes, std::size_t at) { return Le16(&bytes[at]); }
inline std::uint32_t Field32(const std::vector<std::uint8_t>& bytes, std::size_t at) { return Le32(&bytes[at]); }

}  // namespace pelorin::testing

#endif
