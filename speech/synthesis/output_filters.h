// The output stage of every block: echo, the shelving output filter and the
// volume, applied in that order to the block-size samples that OutputBlock
// hands out.  The echo accumulator spans sentences' breath groups and is
// cleared for every sentence; the filter's state is cleared for every group.
#ifndef PELORIN_SYNTHESIS_OUTPUT_FILTERS_H
#define PELORIN_SYNTHESIS_OUTPUT_FILTERS_H

#include <cstdint>

namespace pelorin::synthesis::filters {

inline constexpr int kEchoSamples = 9600;

// Applies echo, output filter and volume to one block of block-size samples
// in place, as the engine parameters say.
void ProcessBlock(std::int16_t* block);

// Clears the echo accumulator (for every sentence).
void ClearEcho();
// Clears the biquad state (for every breath group).
void ClearFilterState();
// Blocks the echo adds after a sentence's last breath group: its delay in
// 2 ms blocks, 0 with the echo off.
int EchoTailBlocks();

// Designs the shelving filter for `rate`: kind 0 high shelf, 1 low shelf,
// 2 peaking, at `frequencyHz` with `gainDb`.  kBadArgument for another kind
// or a frequency outside 1 .. rate / 2.
int DesignShelving(int rate, int frequencyHz, int kind, int gainDb);

// The Q15 coefficients b0, b1, b2, a1, a2 of the output filter.
void FilterCoefficients(int out[5]);

}  // namespace pelorin::synthesis::filters

#endif
