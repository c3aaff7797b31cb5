// Known sounds for the sound tests and the means to find them again in a
// recording of the sink.
#ifndef PELORIN_TESTS_SUPPORT_SOUND_SIGNAL_H
#define PELORIN_TESTS_SUPPORT_SOUND_SIGNAL_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio_device.h"

namespace pelorin::sound_test {

// A rising sweep at 16 bits: no stretch of it repeats, so finding it whole
// in a recording means nothing was lost, repeated or reordered.  It has no
// zero sample: silence marks only the gaps.
std::vector<std::int16_t> Sweep(std::uint32_t rate, double seconds);

enum class Encoding { Linear16, Linear8, Mulaw };
std::string EncodingName(Encoding encoding);

struct Sound {
    AudioFormat format;
    std::vector<std::uint8_t> bytes;    // what the library plays
    std::vector<std::int16_t> samples;  // what a 16-bit sink should carry
};

// The sweep in one of the library's sample encodings, mono at `rate`.
Sound Encode(const std::vector<std::int16_t>& sweep, Encoding encoding, std::uint32_t rate);

// Where `wanted` starts in `haystack`, if it is there whole.
std::optional<std::size_t> Find(const std::vector<std::int16_t>& haystack, const std::vector<std::int16_t>& wanted);

// The samples without the silent ones.  Sound servers fill the gaps of a
// pause, and the dropouts of a busy machine, with silence; what was played
// is compared with what was heard without them.
std::vector<std::int16_t> WithoutSilence(std::vector<std::int16_t> samples);

// The longest run of `wanted`'s opening samples found anywhere in `haystack`.
std::size_t LongestPrefixFound(const std::vector<std::int16_t>& haystack, const std::vector<std::int16_t>& wanted);

}  // namespace pelorin::sound_test

#endif
