/*
 * Checks the signal helpers of the voice builder against synthetic signals whose answers are known
 * exactly. It places pitch marks on pulse trains at fixed and gliding pitches, and on a
 * voiced-then-silent signal. It resamples 48 kHz sines to 22050 Hz and high-pass filters a sine
 * carrying an offset or a slow drift. Each test compares the output with exact pulse positions or
 * an ideal sine, measured away from the signal's edges.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "signal_processing.h"

namespace pelorin::voicebuild {
namespace {

constexpr int kRate = 22050;

// A pulse train: a decaying resonance starts at each pulse, whose first
// sample is the period's largest.
std::vector<std::int16_t> Pulses(const std::vector<int>& starts, int length) {
    std::vector<std::int16_t> s(static_cast<std::size_t>(length), 0);
    for (std::size_t k = 0; k < starts.size(); ++k) {
        // The last pulse's resonance runs to the end of the signal, and each earlier one stops
        // where the next pulse starts, so periods never overlap.
        int end = k + 1 < starts.size() ? starts[k + 1] : length;
        for (int i = starts[k]; i < end; ++i) {
            int phase = i - starts[k];
            // At phase 0 both exp and cos are 1, so each period peaks at 9000 on its very first
            // sample, where the mark is expected.
            s[static_cast<std::size_t>(i)] =
                static_cast<std::int16_t>(9000 * std::exp(-phase / 15.0) * std::cos(2 * M_PI * 900 * phase / kRate));
        }
    }
    return s;
}

struct PitchCase {
    double startHz, endHz;  // the pitch glides linearly between them
};

class PitchMarkTest : public ::testing::TestWithParam<PitchCase> {};

TEST_P(PitchMarkTest, MarksSitOnEveryPulse) {
    const PitchCase c = GetParam();
    // Half a second, 11025 samples.
    const int length = kRate / 2;
    auto hz = [&](double at) { return c.startHz + (c.endHz - c.startHz) * at / length; };
    std::vector<int> pulses;
    // Pulses begin at sample 37, and each step is one period at the pitch reached so far. At a
    // flat 100 Hz the step is 22050/100 = 220.5, so pulses fall at 37, 257 and 478 after
    // truncation.
    for (double at = 37; at < length; at += kRate / hz(at)) pulses.push_back(static_cast<int>(at));
    std::vector<std::int16_t> signal = Pulses(pulses, length);

    // The callback reports the exact glide, so only mark alignment is tested. The last argument,
    // 110, is the spacing the unvoiced test expects where the pitch is zero.
    std::vector<int> marks = PlacePitchMarks(
        signal, kRate, [&](int at) { return static_cast<float>(hz(at)); }, 110);

    // The counts must match exactly, so no pulse may be skipped or doubled, and each mark must
    // land within one sample of its pulse.
    ASSERT_EQ(marks.size(), pulses.size());
    for (std::size_t k = 0; k < marks.size(); ++k) EXPECT_NEAR(marks[k], pulses[k], 1) << "mark " << k;
}

INSTANTIATE_TEST_SUITE_P(Pitches, PitchMarkTest,
                         ::testing::Values(PitchCase{100, 100}, PitchCase{220, 220}, PitchCase{330, 330},
                                           PitchCase{150, 260}, PitchCase{280, 120}));

TEST(PitchMarks, UnvoicedStretchesGetEvenlySpacedMarks) {
    // Voiced for the first 0.1 s at 200 Hz, then unvoiced.
    const int voicedEnd = kRate / 10, length = kRate / 4;
    std::vector<int> pulses;
    // 22050/200 is exactly 110, giving 21 pulses at 0, 110, …, 2200, all below voicedEnd = 2205.
    for (int at = 0; at < voicedEnd; at += kRate / 200) pulses.push_back(at);
    std::vector<std::int16_t> signal = Pulses(pulses, voicedEnd);
    // Zero-padding makes everything after voicedEnd silent.
    signal.resize(static_cast<std::size_t>(length), 0);

    std::vector<int> marks = PlacePitchMarks(
        signal, kRate, [&](int at) { return at < voicedEnd ? 200.0f : 0.0f; }, 110);

    ASSERT_GT(marks.size(), pulses.size());
    for (std::size_t k = 0; k < pulses.size(); ++k) EXPECT_NEAR(marks[k], pulses[k], 1);
    // The loop starts one past the voiced marks, so the step from the last pulse into silence is
    // left unchecked. Only steps inside the silent stretch must be exactly 110.
    for (std::size_t k = pulses.size() + 1; k < marks.size(); ++k) EXPECT_EQ(marks[k] - marks[k - 1], 110);
    // Marks must keep coming until within one spacing of the end.
    EXPECT_GE(marks.back(), length - 110);
    for (std::size_t k = 1; k < marks.size(); ++k) EXPECT_GT(marks[k], marks[k - 1]);
}

std::vector<std::int16_t> Sine(double hz, int rate, int count, double amplitude) {
    std::vector<std::int16_t> s(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        s[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(amplitude * std::sin(2 * M_PI * hz * i / rate));
    return s;
}

TEST(Resample, KeepsPassbandAndRemovesWhatTheLowerRateCannotHold) {
    const int in = 48000, out = 22050, count = 48000;
    std::vector<std::int16_t> low = Resample(Sine(1000, in, count, 10000), in, out);
    // 48000 * 22050 / 48000 = 22050 output samples.
    ASSERT_EQ(low.size(), static_cast<std::size_t>(count) * out / in);
    // Away from the edges the output is the same sine sampled at the new rate.
    double error = 0, energy = 0;
    std::vector<std::int16_t> ideal = Sine(1000, out, static_cast<int>(low.size()), 10000);
    // 500 samples at each end are skipped, where the resampling filter has too little input on one
    // side.
    for (std::size_t i = 500; i + 500 < low.size(); ++i) {
        error += (low[i] - ideal[i]) * static_cast<double>(low[i] - ideal[i]);
        energy += ideal[i] * static_cast<double>(ideal[i]);
    }
    // The relative RMS error must stay below 1%.
    EXPECT_LT(std::sqrt(error / energy), 0.01);

    // 15 kHz lies above 11025 Hz, half the output rate, so it must be removed. What remains is
    // measured against the 1 kHz reference energy.
    std::vector<std::int16_t> high = Resample(Sine(15000, in, count, 10000), in, out);
    double highEnergy = 0;
    for (std::size_t i = 500; i + 500 < high.size(); ++i) highEnergy += high[i] * static_cast<double>(high[i]);
    EXPECT_LT(std::sqrt(highEnergy / energy), 0.01);
}

TEST(HighPass, TakesTheOffsetOffAndKeepsTheVoiceInPhase) {
    const int rate = 22050, count = 22050;
    const std::vector<std::int16_t> voice = Sine(90, rate, count, 8000);  // a low male pitch
    std::vector<std::int16_t> offset = voice;
    // The offset of 400 keeps the peak at 8400, within int16 range.
    for (std::int16_t& x : offset) x = static_cast<std::int16_t>(x + 400);
    const std::vector<std::int16_t> out = HighPass(offset, rate, 20);
    ASSERT_EQ(out.size(), voice.size());
    // Away from the edges: the same sine, not shifted (the filter runs both
    // ways), around zero.
    double sum = 0, error = 0, energy = 0;
    // 2000 samples at each end are skipped to keep clear of the filter's start-up.
    for (std::size_t i = 2000; i + 2000 < out.size(); ++i) {
        sum += out[i];
        error += (out[i] - voice[i]) * static_cast<double>(out[i] - voice[i]);
        energy += voice[i] * static_cast<double>(voice[i]);
    }
    // The mean over the 22050 − 4000 interior samples must be within 2 of zero.
    EXPECT_LT(std::abs(sum / static_cast<double>(out.size() - 4000)), 2.0);
    // The comparison is sample by sample against the unshifted sine, so any phase delay would
    // count as error.
    EXPECT_LT(std::sqrt(error / energy), 0.01);
    // A slow drift well below the cutoff is gone too.
    const std::vector<std::int16_t> drift = HighPass(Sine(5, rate, count, 3000), rate, 20);
    double driftEnergy = 0;
    for (std::size_t i = 2000; i + 2000 < drift.size(); ++i) driftEnergy += drift[i] * static_cast<double>(drift[i]);
    // The drift's interior RMS must fall below 1% of its 3000 amplitude, that is 30.
    EXPECT_LT(std::sqrt(driftEnergy / static_cast<double>(drift.size() - 4000)), 3000 * 0.01);
}

}  // namespace
}  // namespace pelorin::voicebuild
