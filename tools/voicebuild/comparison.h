// Comparing a rendering of ours with the HTS voice's: per-frame pitch and
// spectral shape, and their alignment by dynamic time warping.  The voice
// comparison and the template comparison (tools/npmbuild) share them.
#ifndef PELORIN_VOICEBUILD_COMPARISON_H
#define PELORIN_VOICEBUILD_COMPARISON_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "recording.h"
#include "signal_processing.h"

namespace pelorin::voicebuild {

inline constexpr int kHop = 110;  // 5 ms frames at 22 050 Hz

// The pitch range FramePitch searches.
struct PitchRange {
    float lowHz = 60;
    float highHz = 500;
};

// The range to search our rendering's pitch in: from two thirds of the
// reference's low pitch (its 5th percentile) to one and a half times its
// high one (95th).  A tracker free to search 60-500 Hz now and then takes a
// multiple of the period.  The default range when the reference has no
// voiced frame.
PitchRange ReferencePitchRange(const Recording& reference);

// F0 of the 512 samples around `centre` by normalised autocorrelation; 0
// when they are not clearly periodic.
float FramePitch(const std::vector<std::int16_t>& s, int centre, int rate, PitchRange range = {});

// Spectral shape and F0 every kHop samples.
struct Frames {
    std::vector<Cepstrum> cep;
    std::vector<float> f0;
};

// The frames of `s`; with a reference recording its F0 track gives the
// pitch (the HTS engine's own), else FramePitch measures it in `range`.
Frames Analyse(const std::vector<std::int16_t>& s, int rate, const Recording* reference, PitchRange range = {});

// Squared distance of the spectral shapes (coefficients 1..12).
double ShapeDistance(const Cepstrum& a, const Cepstrum& b);

// Dynamic time warping of our frames onto the reference's: pairs (ref, ours)
// from the last frames back to the first.
std::vector<std::pair<int, int>> Align(const Frames& ref, const Frames& ours);

// Writes 16-bit mono samples as a WAV file; false when it cannot.
bool WriteWav(const std::string& path, const std::vector<std::int16_t>& samples, int rate);

}  // namespace pelorin::voicebuild

#endif
