// Signal processing of the recordings: rate conversion, pitch marks and the
// short-time spectral shape used for join costs.
#ifndef PELORIN_VOICEBUILD_SIGNAL_PROCESSING_H
#define PELORIN_VOICEBUILD_SIGNAL_PROCESSING_H

#include <cstdint>
#include <functional>
#include <vector>

namespace pelorin::voicebuild {

// Converts 16-bit samples from one rate to another with a windowed-sinc
// low-pass (cut-off a little below the lower Nyquist frequency).
std::vector<std::int16_t> Resample(const std::vector<std::int16_t>& in, int fromRate, int toRate);

// Removes the DC offset and the rumble below `cutoffHz`: the mean is taken
// off, then a second-order Butterworth high-pass runs forwards and backwards
// over the signal, which leaves no phase shift (pitch marks stay on the
// waveform peaks the F0 track points at) and falls off at 24 dB per octave.
std::vector<std::int16_t> HighPass(const std::vector<std::int16_t>& in, int rate, double cutoffHz);

// Pitch marks over a whole signal, one per period: in voiced stretches each
// mark sits on the waveform peak nearest to where the previous mark plus one
// period of `pitchAt` puts it; unvoiced stretches get a mark every
// `unvoicedStep` samples.  `pitchAt(sample)` returns Hz, or 0 when unvoiced.
std::vector<int> PlacePitchMarks(const std::vector<std::int16_t>& samples, int rate,
                                 const std::function<float(int)>& pitchAt, int unvoicedStep);

// Mel-frequency cepstrum (coefficients 1 to 12 and the log energy at [0])
// of a 512-sample Hann window centred on `centre`.
constexpr int kCepstrumSize = 13;
struct Cepstrum {
    float c[kCepstrumSize] = {};
};
Cepstrum CepstrumAt(const std::vector<std::int16_t>& samples, int rate, int centre);
// Distance between two spectral shapes (energy weighted less than shape).
float CepstralDistance(const Cepstrum& a, const Cepstrum& b);

}  // namespace pelorin::voicebuild

#endif
