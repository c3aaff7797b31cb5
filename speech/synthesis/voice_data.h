// The loaded voice: header tables, duration and pitch models, the unit index
// with its derived tables and unit features.  The two files read on demand,
// waveforms and join costs, are voice_streams.h's.
#ifndef PELORIN_SYNTHESIS_VOICE_DATA_H
#define PELORIN_SYNTHESIS_VOICE_DATA_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace pelorin::synthesis {

// A unit record of the unit index, decoded.
struct UnitView {
    std::uint32_t recordOffset;  // identifies the record within the header image
    std::uint16_t key, type;
    std::uint16_t sizeField;     // waveform bytes + 14
    std::uint16_t storedLength;  // samples copied for an unchanged type-20 unit
    std::uint16_t markCount;
    std::uint16_t segStart, segEnd;
    std::uint32_t waveOffset;
    const std::uint8_t* marks;  // markCount little-endian uint16 values
    std::uint16_t globalNumber;

    int SampleCount() const { return (sizeField - 14) / 2; }
    int Mark(int i) const { return marks[2 * i] | (marks[2 * i + 1] << 8); }
};

// Per-unit features (also the layout of a target record).
struct UnitFeatures {
    float pitch[3];
    std::int32_t duration[2];
    std::uint8_t left[8];
    std::uint8_t right[8];
};

// Derived tables in the frame's area: one entry per unit record and one per
// (key, type) group of consecutive records.
struct UnitEntry {
    std::uint32_t recordOffset;
    std::uint16_t numberInGroup;
    std::uint16_t globalNumber;
};
struct UnitGroup {
    std::uint16_t key, type;
    std::int32_t count;
    std::uint32_t firstEntry;
};
static_assert(sizeof(UnitEntry) == 8 && sizeof(UnitGroup) == 12);

// A pitch rule of the pitch model, decoded.
struct PitchRule {
    int accentValue, accentTest, fromEnd, lengthValue, lengthTest;
    int boundaryBefore, boundaryAfter;  // -1 = any
    int pattern;                        // linked pattern index, -1 when unlinked
};

namespace voice {

// The loading steps behind the seam's LoadVoice, BuildUnitIndex, UnloadVoice
// and UnitIndexSize (synthesis.h), with the same results; the arguments are
// not null.
int Load(const void* header, std::size_t headerSize, int durationSize, const void* duration, const void* pitchModel,
         std::size_t pitchModelSize, int speakerKind);
int BuildIndex(void* area, std::size_t areaSize, const void* features, std::size_t featuresSize, std::FILE* waveforms,
               std::FILE* joinCosts);
void Unload();
std::size_t IndexSize();

bool Loaded();
int Kind();
int Rate();
int BlockSize();     // samples per 2 ms
int SamplesPerMs();  // rate / 1000
int Samples200Ms();  // rate / 5

int PauseMs(int level);
int VowelOffsetMs(int speedLevel);
float BasePitch(int pitchLevel);
int LongVowelFor(int code);

// Duration model.
float DurationAlpha();
float DurationBeta();
int LengthFactor(int moraCount);
// Looks up a duration record; true and its base duration and coefficient index when found.
bool FindDuration(int k0, int k1, int k2, float* base, int* coefficient);

// Pitch model.
float PitchConstant(int index);
int RuleCount();
PitchRule Rule(int index);
int PatternPointCount(int pattern);
float PatternValue(int pattern, int point);
float PatternOffset(int pattern, int point);
int PatternReference(int pattern, int point);

// Unit tables.
const UnitGroup* FindGroup(int key, int type);
const UnitEntry* GroupEntries(const UnitGroup& group);
UnitView Unit(const UnitEntry& entry);
UnitFeatures Features(int globalNumber);
float ModificationThreshold();
float ExclusionThreshold();
float RatioLimit();
bool LastUnitNeverModified();
bool KeepVoicedPlosivePeriods();

}  // namespace voice
}  // namespace pelorin::synthesis

#endif
