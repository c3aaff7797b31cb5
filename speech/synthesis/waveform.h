// Waveform generation: rendering the selected units of a breath group into
// the group buffer by pitch-synchronous overlap-add, and the block output
// stage (echo, output filter, volume).
#ifndef PELORIN_SYNTHESIS_WAVEFORM_H
#define PELORIN_SYNTHESIS_WAVEFORM_H

#include <cstdint>

namespace pelorin::synthesis::waveform {

inline constexpr int kGroupBufferSamples = 1048576;
inline constexpr int kLeadIn = 1024;  // room for the first unit's backward fade
inline constexpr int kEchoSamples = 9600;

// The group buffer of the last synthesised group (read-only view for tests).
const std::int16_t* GroupBuffer();

// Applies echo, output filter and volume to one block of block-size samples
// in place, exactly as OutputBlock does.
void ProcessBlock(std::int16_t* block);

// Clears the biquad state (done for every breath group).
void ClearFilterState();

// Window weight in Q14 of the sample `distance` samples from a mark centre
// for a window of `length` samples (cut to 1024).
int WindowWeight(int length, int distance);

// Which of s source periods (0 .. s-1) target mark k of m plays: one to one
// when s = m, the first when s is 0 or 1, otherwise source i plays the marks
// up to floor(i (m - 1) / (s - 1)), so long vowels repeat periods and short
// ones skip them.
int SpreadSource(int k, int s, int m);

// The Q15 coefficients b0, b1, b2, a1, a2 of the output filter.
void FilterCoefficients(int out[5]);

}  // namespace pelorin::synthesis::waveform

#endif
