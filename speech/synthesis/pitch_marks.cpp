// Mark clock and mora layout.
#include "pitch_marks.h"

#include <algorithm>
#include <cstdint>

#include "engine.h"
#include "prosody.h"
#include "sentence.h"
#include "template_prosody.h"
#include "voice_data.h"

namespace pelorin::synthesis::marks {
namespace {

// When a block reaches this many marks the clock jumps to the next block's start and reports
// kStatusTooManyMarks.
constexpr int kMaxMarksPerBlock = 8;
constexpr int kMaxBlocksPerMora = 250;
// StartGroup resets the count, so this bounds the marks of one group.
constexpr int kMarkCapacity = 65536;

struct Clock {
    int group = 0;
    std::int64_t nextMark = 0;  // samples on the group's axis
    std::int64_t previousMark = 0;
    bool stopped = false;  // a 0 Hz pitch stopped the clock
    int count = 0;         // marks in the store
};
Clock g_clock;
PitchMark g_marks[kMarkCapacity];

// Adds the marks that fall into block b, if the next mark lies in it.
void PlaceMarks(int block) {
    Clock& c = g_clock;
    const int blockSize = voice::BlockSize();
    const int rate = voice::Rate();
    // A mark is placed only in the block that holds the next mark, so blocks must be visited in
    // order: once that block is passed over, no later block matches.
    if (c.stopped || c.nextMark < 0 || c.nextMark / blockSize != block) return;
    std::int64_t offset = c.nextMark % blockSize;
    int placed = 0;
    while (offset < blockSize) {
        if (placed == kMaxMarksPerBlock) {
            c.nextMark = static_cast<std::int64_t>(block + 1) * blockSize;
            engine::SetStatus(kStatusTooManyMarks);
            return;
        }
        if (c.count == kMarkCapacity) {
            engine::SetStatus(kStatusBufferFull);
            c.stopped = true;
            return;
        }
        // Sample position to pitch-model time, capped at INT32_MAX.
        int time = static_cast<int>(std::min<std::int64_t>(c.nextMark * kTimeUnitsPerSecond / rate, INT32_MAX));
        int hz =
            (templates::PitchModeSelected() ? templates::PitchAt(c.group, time) : prosody::PitchAt(c.group, time)) /
            kPitchScale;
        if (hz <= 0) {
            // No period exists for 0 Hz: the group cannot be rendered.
            engine::SetStatus(kStatusZeroPitch);
            c.stopped = true;
            return;
        }
        // e.g. 16000 Hz at 200 Hz gives 80 samples to the next mark.
        int period = rate / hz;
        PitchMark& m = g_marks[c.count++];
        m.offset = static_cast<std::int32_t>(offset);
        m.distance = static_cast<std::int32_t>(std::min<std::int64_t>(c.nextMark - c.previousMark, INT32_MAX));
        m.period = period;
        m.weight = 16384;
        c.previousMark = c.nextMark;
        c.nextMark += period;
        offset += period;
        ++placed;
    }
}

MarkRange PlaceBlocks(int from, int to) {
    MarkRange r;
    r.first = g_clock.count;
    for (int b = from; b < to; ++b) PlaceMarks(b);
    r.count = g_clock.count - r.first;
    return r;
}

}  // namespace

int BlockOfTime(int t) {
    std::int64_t clamped = std::clamp<std::int64_t>(t, -4294967, 4294967);
    // One second (t = kTimeUnitsPerSecond) gives 1000 / 2 = 500 blocks.
    return static_cast<int>(clamped * 1000 / 2 / kTimeUnitsPerSecond);
}

void StartGroup(int group) {
    const GroupRecord& g = sentence::groups[group];
    g_clock = Clock{};
    g_clock.group = group;
    g_clock.nextMark = static_cast<std::int64_t>(g.startTime) * voice::Rate() / kTimeUnitsPerSecond;
    // The group's first mark thus gets a distance of half a block.
    g_clock.previousMark = g_clock.nextMark - voice::BlockSize() / 2;
}

MoraPlans LayoutMora(int moraIndex) {
    const GroupRecord& g = sentence::groups[g_clock.group];
    const MoraRecord& m = sentence::morae[moraIndex];
    // A mora starts where the previous one ended, or at the group start for the group's first
    // mora.
    const int start = moraIndex == g.firstMora ? g.startTime : sentence::morae[moraIndex - 1].moraEnd;
    const int c = BlockOfTime(start);
    // Without a vowel onset after the start the consonant range is empty.
    const int a = m.vowelOnset > start ? BlockOfTime(m.vowelOnset) : c;
    const int e = BlockOfTime(m.moraEnd);
    if (e - c > kMaxBlocksPerMora) engine::SetStatus(kStatusMoraTooLong);
    // e.g. c = 10, a = 14, e = 25: consonant blocks 10..13, half = 5, first half 14..18, second
    // half 19..24.
    const int half = (e - a) / 2;
    MoraPlans plans;
    plans.consonant = PlaceBlocks(c, a);
    plans.firstHalf = PlaceBlocks(a, a + half);
    plans.secondHalf = PlaceBlocks(a + half, e);
    return plans;
}

const PitchMark& Mark(int index) { return g_marks[index]; }

}  // namespace pelorin::synthesis::marks
