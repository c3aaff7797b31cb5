// Measures of recorded speech for the module's tests: whether a recording
// holds speech at all, how long the speech lasts, and at what pitch.
#ifndef PELORIN_TESTS_SPEECHD_SPEECH_MEASURES_H
#define PELORIN_TESTS_SPEECHD_SPEECH_MEASURES_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace pelorin::speechd_test {

// 16-bit little-endian bytes as samples.
std::vector<std::int16_t> Samples16(const std::vector<std::uint8_t>& bytes);

// The samples louder than a faint hiss (|s| > 300): 0 for silence.
std::size_t LoudSamples(const std::vector<std::int16_t>& samples);

// From the first loud sample to the last, in samples (0 for silence).
std::size_t SpeechSpan(const std::vector<std::int16_t>& samples);

// The median pitch of the voiced stretches, from the autocorrelation of
// 40 ms frames between 60 and 500 Hz; nothing when no frame is voiced.
std::optional<double> MedianPitchHz(const std::vector<std::int16_t>& samples, int rate);

}  // namespace pelorin::speechd_test

#endif
