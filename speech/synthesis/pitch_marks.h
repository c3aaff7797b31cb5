// Target pitch marks: the mark clock that places marks block by block from
// the pitch model, and the split of each mora's marks into the plans that
// the selected units play.
#ifndef PELORIN_SYNTHESIS_PITCH_MARKS_H
#define PELORIN_SYNTHESIS_PITCH_MARKS_H

#include <cstdint>

namespace pelorin::synthesis {

// Distances and periods are held in 32 bits: at 1 Hz a period is the
// sampling rate, which can exceed 16 bits.
struct PitchMark {
    std::int32_t offset;    // position in its block
    std::int32_t distance;  // from the previous mark, in samples
    std::int32_t period;    // to the next mark, in samples
    std::int32_t weight;    // always 16384 (Q14)
};

// A run of consecutive marks in the group's mark store.  Plans are not
// capped at 63 marks: a long mora at a high pitch keeps every mark.
struct MarkRange {
    int first = 0;
    int count = 0;
};

struct MoraPlans {
    MarkRange consonant;   // consonant blocks
    MarkRange firstHalf;   // first half of the vowel blocks (rounded down)
    MarkRange secondHalf;  // the rest of the vowel blocks
};

namespace marks {

// Starts the mark clock of breath group `group` at its startTime.
void StartGroup(int group);

// Places the marks of mora `moraIndex` (of the running group) and splits them.
MoraPlans LayoutMora(int moraIndex);

const PitchMark& Mark(int index);

// Block number (2 ms steps) of a time in 1/16384 s.
int BlockOfTime(int t);

}  // namespace marks
}  // namespace pelorin::synthesis

#endif
