/*
 * Turns raw 16-bit little-endian bytes into samples and measures them. LoudSamples counts the
 * samples above the 300 threshold in IsLoud. SpeechSpan counts the samples from the first loud one
 * through the last. MedianPitchHz finds the median pitch of voiced 40 ms frames, and it gates
 * frames on their own energy rather than on IsLoud.
 */
#include "speech_measures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace pelorin::speechd_test {

namespace {

// The threshold must be exceeded, so a sample of exactly 300 or -300 counts as quiet.
constexpr int kLoud = 300;

// Widening to int before std::abs lets -32768 give 32768.
bool IsLoud(std::int16_t s) { return std::abs(static_cast<int>(s)) > kLoud; }

}  // namespace

std::vector<std::int16_t> Samples16(const std::vector<std::uint8_t>& bytes) {
    // An odd trailing byte is dropped: 5 bytes give 2 samples.
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The low byte comes first, and the cast to int16 turns values above 32767 negative: bytes
        // 0xFF, 0xFF give -1.
        samples[i] = static_cast<std::int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    return samples;
}

std::size_t LoudSamples(const std::vector<std::int16_t>& samples) {
    return static_cast<std::size_t>(std::count_if(samples.begin(), samples.end(), IsLoud));
}

std::size_t SpeechSpan(const std::vector<std::int16_t>& samples) {
    const auto first = std::find_if(samples.begin(), samples.end(), IsLoud);
    if (first == samples.end()) return 0;
    // base() points one past the last loud sample, so the span includes it: a lone loud sample at
    // index 7 gives 8 - 7 = 1.
    const auto last = std::find_if(samples.rbegin(), samples.rend(), IsLoud).base();
    return static_cast<std::size_t>(last - first);
}

std::optional<double> MedianPitchHz(const std::vector<std::int16_t>& samples, int rate) {
    // At 48000 Hz a frame is 1920 samples, the hop is 480 (10 ms) and lags run from 96 to 800,
    // which is 500 Hz down to 60 Hz.
    const std::size_t frame = static_cast<std::size_t>(rate) * 40 / 1000;
    const std::size_t hop = static_cast<std::size_t>(rate) / 100;
    const std::size_t minLag = static_cast<std::size_t>(rate / 500);
    const std::size_t maxLag = static_cast<std::size_t>(rate / 60);
    std::vector<double> pitches;
    // Each frame needs maxLag samples past its end for the shifted products, so input that is too
    // short gives no frames and nullopt.
    for (std::size_t start = 0; start + frame + maxLag <= samples.size(); start += hop) {
        const std::int16_t* x = samples.data() + start;
        double energy = 0;
        for (std::size_t i = 0; i < frame; ++i) energy += static_cast<double>(x[i]) * x[i];
        // A mean square below 10^6 means an RMS under 1000.
        if (energy / static_cast<double>(frame) < 1000.0 * 1000.0) continue;  // quieter than speech
        std::vector<double> r(maxLag + 1, 0.0);
        double best = 0;
        for (std::size_t lag = minLag; lag <= maxLag; ++lag) {
            double cross = 0;
            double shifted = 0;
            for (std::size_t i = 0; i < frame; ++i) {
                cross += static_cast<double>(x[i]) * x[i + lag];
                shifted += static_cast<double>(x[i + lag]) * x[i + lag];
            }
            // The correlation is normalised to at most 1; the +1 keeps a silent shifted window
            // from dividing by zero.
            r[lag] = cross / std::sqrt(energy * shifted + 1.0);
            best = std::max(best, r[lag]);
        }
        if (best <= 0.6) continue;  // not voiced
        // The shortest lag nearly as good as the best: a multiple of the
        // period correlates as well as the period itself.
        std::size_t lag = minLag;
        while (r[lag] < 0.9 * best) ++lag;
        pitches.push_back(static_cast<double>(rate) / static_cast<double>(lag));
    }
    if (pitches.empty()) return std::nullopt;
    // For an even count this takes the upper middle value: of 4 pitches, the one at sorted index
    // 2.
    std::nth_element(pitches.begin(), pitches.begin() + static_cast<std::ptrdiff_t>(pitches.size() / 2), pitches.end());
    return pitches[pitches.size() / 2];
}

}  // namespace pelorin::speechd_test
