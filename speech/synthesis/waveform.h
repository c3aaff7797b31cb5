// Waveform generation: rendering the selected units of a breath group into
// the group buffer by pitch-synchronous overlap-add, and handing the buffer
// out block by block (the output filters then process each block).
#ifndef PELORIN_SYNTHESIS_WAVEFORM_H
#define PELORIN_SYNTHESIS_WAVEFORM_H

#include <cstdint>

namespace pelorin::synthesis::waveform {

inline constexpr int kGroupBufferSamples = 1048576;
inline constexpr int kLeadIn = 1024;  // room for the first unit's backward fade

// Selects the units of breath group `groupIndex` of the parsed sentence and
// renders them into the group buffer.  Returns the group's number of output
// blocks, or -1 when the group cannot be synthesised (the engine status says
// why, or selection ran out of candidate room).
int SynthesizeGroup(int groupIndex);

// Copies block `blockIndex` of the last synthesised group (block-size
// samples) to `out`; false when there is no such block.
bool CopyBlock(int groupIndex, int blockIndex, std::int16_t* out);

// The group buffer of the last synthesised group (read-only view for tests).
const std::int16_t* GroupBuffer();

// Window weight in Q14 of the sample `distance` samples from a mark centre
// for a window of `length` samples (cut to 1024).
int WindowWeight(int length, int distance);

// Which of s source periods (0 .. s-1) target mark k of m plays: one to one
// when s = m, the first when s is 0 or 1, otherwise source i plays the marks
// up to floor(i (m - 1) / (s - 1)), so long vowels repeat periods and short
// ones skip them.
int SpreadSource(int k, int s, int m);

}  // namespace pelorin::synthesis::waveform

#endif
