/*
 * Builds a test sweep and encodes it in the library's three sample encodings, and searches
 * recordings for it. Each encoding also yields the 16-bit samples a sink should then carry. Encode
 * runs the mu-law helpers in both directions, so the expected samples include the loss of each
 * encoding. Find, LongestPrefixFound and WithoutSilence compare a recording against those expected
 * samples.
 */
#include "support/sound_signal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace pelorin::sound_test {

std::optional<std::size_t> Find(const std::vector<std::int16_t>& haystack, const std::vector<std::int16_t>& wanted) {
    // An empty wanted is found at position 0.
    const auto at = std::search(haystack.begin(), haystack.end(), wanted.begin(), wanted.end());
    if (at == haystack.end()) return std::nullopt;
    return static_cast<std::size_t>(at - haystack.begin());
}

std::size_t LongestPrefixFound(const std::vector<std::int16_t>& haystack, const std::vector<std::int16_t>& wanted) {
    std::size_t best = 0;
    // Every start is tried, counting how many leading samples match there. With haystack {1, 2, 3,
    // 9} and wanted {2, 3, 4} the result is 2; an empty haystack gives 0.
    for (std::size_t i = 0; i < haystack.size(); ++i) {
        std::size_t n = 0;
        while (n < wanted.size() && i + n < haystack.size() && haystack[i + n] == wanted[n]) ++n;
        best = std::max(best, n);
    }
    return best;
}

std::vector<std::int16_t> WithoutSilence(std::vector<std::int16_t> samples) {
    std::erase(samples, std::int16_t{0});
    return samples;
}

namespace {

// G.711 mu-law, as sound servers decode it.
std::int16_t MulawToLinear(std::uint8_t code) {
    code = static_cast<std::uint8_t>(~code);
    // The bits are inverted, then the magnitude is rebuilt from the four mantissa bits and three
    // segment bits with the bias 0x84. Code 0xFF inverts to 0 and decodes to 132 - 132 = 0.
    const int magnitude = (((code & 0x0F) << 3) + 0x84) << ((code & 0x70) >> 4);
    return static_cast<std::int16_t>((code & 0x80) ? 0x84 - magnitude : magnitude - 0x84);
}

std::uint8_t LinearToMulaw(std::int16_t sample) {
    int value = sample;
    const int sign = value < 0 ? 0x80 : 0;
    // Clipping to 32635 keeps the biased value below 0x8000. The loop then takes the highest set
    // bit, from 0x4000 down, as the segment. Sample 1 becomes 133, segment 0, mantissa 0 and code
    // 0xFF, which decodes to 0.
    value = std::min(std::abs(value), 32635) + 0x84;
    int segment = 7;
    for (int mask = 0x4000; (value & mask) == 0 && segment > 0; mask >>= 1) --segment;
    const int mantissa = (value >> (segment + 3)) & 0x0F;
    return static_cast<std::uint8_t>(~(sign | (segment << 4) | mantissa));
}

}  // namespace

std::vector<std::int16_t> Sweep(std::uint32_t rate, double seconds) {
    // The count is truncated: 8000 Hz for 0.5 s gives 4000 samples.
    const std::size_t count = static_cast<std::size_t>(rate * seconds);
    std::vector<std::int16_t> samples(count);
    double phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // The frequency rises linearly from 200 Hz toward 3000 Hz. The phase is summed step by
        // step, so the wave stays continuous as the frequency changes.
        const double hz = 200 + 2800 * static_cast<double>(i) / static_cast<double>(count);
        phase += 2 * std::numbers::pi * hz / rate;
        samples[i] = static_cast<std::int16_t>(std::lround(12000 * std::sin(phase)));
        if (samples[i] == 0) samples[i] = 1;  // silence marks only the gaps
    }
    return samples;
}

std::string EncodingName(Encoding encoding) {
    switch (encoding) {
        case Encoding::Linear16: return "Linear16";
        case Encoding::Linear8: return "Linear8";
        case Encoding::Mulaw: return "Mulaw";
    }
    // Reached only for a value outside the three enumerators.
    return "?";
}

Sound Encode(const std::vector<std::int16_t>& sweep, Encoding encoding, std::uint32_t rate) {
    const int r = static_cast<int>(rate);
    Sound sound;
    for (const std::int16_t s : sweep) {
        switch (encoding) {
            case Encoding::Linear16:
                sound.bytes.push_back(static_cast<std::uint8_t>(s & 0xFF));
                sound.bytes.push_back(static_cast<std::uint8_t>((s >> 8) & 0xFF));
                sound.samples.push_back(s);
                break;
            case Encoding::Linear8: {
                // The high byte is kept and shifted to unsigned. Sample 1 gives byte 128 and
                // expected sample 0, so expected samples can hold zeros that the sweep itself
                // lacks.
                const auto byte = static_cast<std::uint8_t>((s >> 8) + 128);
                sound.bytes.push_back(byte);
                sound.samples.push_back(static_cast<std::int16_t>((byte - 128) * 256));
                break;
            }
            case Encoding::Mulaw: {
                const std::uint8_t code = LinearToMulaw(s);
                sound.bytes.push_back(code);
                sound.samples.push_back(MulawToLinear(code));
                break;
            }
        }
    }
    // Only the 16-bit form takes two bytes per sample, so its last value is twice the rate. The
    // mu-law form differs from the 8-bit linear one only in its first value.
    sound.format = encoding == Encoding::Linear16  ? AudioFormat{1, r, 16, 2, 2 * r}
                   : encoding == Encoding::Linear8 ? AudioFormat{1, r, 8, 1, r}
                                                   : AudioFormat{7, r, 8, 1, r};
    return sound;
}

}  // namespace pelorin::sound_test
