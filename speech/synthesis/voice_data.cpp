// Loading of the voice images, the derived unit tables, and the readers of
// the two voice files that stay open.
#include "voice_data.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/little_endian.h"
#include "common/scramble.h"
#include "engine.h"
#include "output_convert.h"
#include "prosody.h"
#include "synthesis.h"
#include "voice_streams.h"

namespace pelorin::synthesis {
namespace {

// Voice header layout.
constexpr std::size_t kPauseTable = 92;
// Each of the three header tables holds ten little-endian 32-bit values, one per level 0 to 9. The
// pause table therefore spans bytes 92 to 131, the vowel offsets 172 to 211 and the base pitches
// 212 to 251, all below the 296 bytes that Load demands.
constexpr std::size_t kVowelOffsetTable = 172;
constexpr std::size_t kBasePitchTable = 212;
// The code record count is a signed 32-bit value at 292. The 20-byte code records follow at 296,
// and the unit index begins 176 bytes past their end.
constexpr std::size_t kCodeRecordCount = 292;
constexpr std::size_t kCodeRecords = 296;
constexpr std::size_t kCodeRecordSize = 20;
constexpr std::size_t kUnitIndexGap = 176;
// A unit record is this 20-byte fixed part followed by 2 bytes per pitch mark, so a record with 3
// marks is at least 26 bytes long.
constexpr std::size_t kUnitRecordFixed = 20;
// 25000 samples are 50000 bytes, which fits the 50004-byte waveform buffers of voice_streams.cpp.
constexpr int kMaxWaveformSamples = 25000;
constexpr int kMaxGroupUnits = 32767;
constexpr int kMaxPauseMs = 10000;
constexpr int kMaxVowelOffsetMs = 1000;

// Pitch model layout.
constexpr std::size_t kRuleSize = 112;
// A pattern holds a 32-byte name, a 16-bit point count at 32, 128 float values at 36, 128 float
// offsets at 548 and 128 16-bit references at 1060 (1060 + 256 = 1316). A count of at most 127
// stays inside those arrays.
constexpr std::size_t kPatternSize = 1316;
// Equal to the size of Voice::ruleLinks, so every accepted rule has a link slot.
constexpr int kMaxRules = 8192;
constexpr int kMaxPatternPoints = 127;

// Feature file layout.
constexpr std::size_t kFeatureHeader = 40;
// A feature record holds three pitch floats at 0, two 32-bit durations at 12 and 16, and 8 left
// and 8 right context bytes at 40 and 48.
constexpr std::size_t kFeatureRecordSize = 56;

// The single loaded voice. Load fills the fields up to ruleLinks and BuildIndex fills the rest.
// The pointers keep the caller's images without copying them, so those images must stay valid
// while the voice is in use.
struct Voice {
    bool loaded = false;
    int kind = 0;
    int rate = 0;
    const std::uint8_t* header = nullptr;
    std::size_t headerSize = 0;
    int codeRecordCount = 0;
    std::size_t unitIndex = 0;  // offset of the unit index in the header
    int unitCount = 0;
    int groupCount = 0;

    const std::uint8_t* duration = nullptr;
    int lengthFactorCount = 0;
    int durationCount = 0;
    float alpha = 0, beta = 0;

    const std::uint8_t* pitch = nullptr;
    // The first 13 floats of the pitch model, except that Load replaces slot 0 with the header's
    // base pitch for level 5.
    float constants[13] = {};
    int ruleCount = 0;
    int patternCount = 0;
    // For each rule, the index of the first pattern whose name matches the rule's name field, or
    // -1 when none matches.
    std::int16_t ruleLinks[kMaxRules] = {};

    // Set by BuildUnitIndex.
    bool indexed = false;
    // Both tables live in the caller's area, with the entries first and the groups right after
    // them.
    const UnitEntry* entries = nullptr;
    const UnitGroup* groups = nullptr;
    const std::uint8_t* features = nullptr;
    std::size_t featuresSize = 0;
    // The byte offset of the first feature record within the feature image, not a count.
    std::size_t featureRecords = 0;
    float modifyThreshold = 0, excludeThreshold = 0, ratioLimit = 0;
    bool lastUnitFixed = false, keepPlosivePeriods = false;
};

Voice g_voice;

// Group numbers ordered by (key, type) for binary search; the engine's own
// memory, since the frame's area holds exactly the derived tables.
std::uint16_t g_groupOrder[65536];

// The key goes in the high 16 bits and the type in the low 16 bits, so ordering is by key and then
// by type. For example, key 3 with type 20 gives 0x00030014.
std::uint32_t GroupSortKey(const UnitGroup& g) { return (static_cast<std::uint32_t>(g.key) << 16) | g.type; }

bool Fits(std::uint64_t offset, std::uint64_t length, std::size_t size) {
    // Checking offset <= size first lets the length be compared with the space left, without
    // forming offset + length. For example, offset 90, length 20 and size 100 fail because 20 >
    // 10.
    return offset <= size && length <= size - offset;
}

// A unit record whose pitch marks and segment lie inside its own waveform,
// with the marks strictly ascending: rendering measures periods and unit
// lengths as differences of marks, which must never come out negative.
bool UnitFitsItsWaveform(const std::uint8_t* r, int marks, int sizeField) {
    // For example, a size field of 214 gives 100 samples, so every mark must lie in 0 to 99.
    const int samples = (sizeField - 14) / 2;
    const int segStart = Le16(r + 8), segEnd = Le16(r + 10), storedLength = Le16(r + 4);
    if (segStart > segEnd || segEnd > samples || storedLength > samples) return false;
    // Starting below zero lets a first mark of 0 pass, while later marks must each exceed the one
    // before.
    int previous = -1;
    for (int i = 0; i < marks; ++i) {
        const int mark = Le16(r + 20 + 2 * i);
        if (mark <= previous || mark >= samples) return false;
        previous = mark;
    }
    return true;
}

// Walks the unit index; false when a record does not fit the header image or
// its waveform, or when a (key, type) group has more units than a candidate's
// 16-bit back pointer and the join-cost directory's 16-bit counts can name.
bool WalkUnitIndex(const std::uint8_t* header, std::size_t size, std::size_t index, int* units, int* groups) {
    // The index opens with a 12-byte header: the rate at +0 and the 16-bit unit count at +4.
    // Records start at index + 12.
    if (!Fits(index, 12, size)) return false;
    int count = Le16(header + index + 4);
    std::size_t at = index + 12;
    int groupCount = 0, lastKey = -1, lastType = -1, inGroup = 0;
    for (int i = 0; i < count; ++i) {
        if (!Fits(at, kUnitRecordFixed, size)) return false;
        const std::uint8_t* r = header + at;
        int marks = Le16(r + 6);
        int length = LeSigned16(r + 14);
        int sizeField = Le16(r + 2);
        // A record must have at least one mark and be long enough for its marks, and all of it
        // must lie inside the header image.
        if (marks < 1 || length < static_cast<int>(kUnitRecordFixed) + 2 * marks || !Fits(at, length, size))
            return false;
        // A size field below 14 would give a negative sample count.
        if (sizeField < 14 || (sizeField - 14) / 2 > kMaxWaveformSamples) return false;
        if (!UnitFitsItsWaveform(r, marks, sizeField)) return false;
        int key = Le16(r), type = Le16(r + 12);
        // A group is a run of consecutive records with the same key and type. A pair that comes
        // back after a different pair starts another group, which FindGroup then never returns.
        if (key != lastKey || type != lastType) {
            ++groupCount;
            inGroup = 0;
        }
        if (++inGroup > kMaxGroupUnits) return false;
        lastKey = key;
        lastType = type;
        // The length is at least 22 here, so the walk always moves forward.
        at += static_cast<std::size_t>(length);
    }
    *units = count;
    *groups = groupCount;
    return true;
}

// The header's tables as durations and pitches the stages can compute with:
// pauses of 0 to 10 s, vowel offsets within a second either way, base
// pitches that are numbers (0 Hz is left to the mark clock, which refuses
// it when it speaks).
bool HeaderTablesUsable(const std::uint8_t* header) {
    for (int level = 0; level < 10; ++level) {
        const std::int32_t pause = LeSigned32(header + kPauseTable + 4 * level);
        const std::int32_t offset = LeSigned32(header + kVowelOffsetTable + 4 * level);
        const float pitch = LeFloat32(header + kBasePitchTable + 4 * level);
        // The ranges are 0 to 10000 ms for pauses and -1000 to 1000 ms for vowel offsets.
        if (pause < 0 || pause > kMaxPauseMs || offset < -kMaxVowelOffsetMs || offset > kMaxVowelOffsetMs) return false;
        // This rejects NaN, infinities and negative pitches, and admits 0.
        if (!std::isfinite(pitch) || pitch < 0) return false;
    }
    return true;
}

bool CheckPitchModel(const std::uint8_t* pitch, std::size_t size, int* rules, int* patterns) {
    // The first 56 bytes hold the 13 constants (bytes 0 to 51) and the rule count at 52.
    if (size < 56) return false;
    std::int32_t r = LeSigned32(pitch + 52);
    // The fit covers all the rules and the 4-byte pattern count that follows them.
    if (r < 0 || r > kMaxRules || !Fits(56, static_cast<std::uint64_t>(r) * kRuleSize + 4, size)) return false;
    std::size_t patternsAt = 56 + static_cast<std::size_t>(r) * kRuleSize;
    std::int32_t p = LeSigned32(pitch + patternsAt);
    // The patterns start 4 bytes after their count.
    if (p < 0 || !Fits(patternsAt + 4, static_cast<std::uint64_t>(p) * kPatternSize, size)) return false;
    for (int i = 0; i < p; ++i) {
        // The point count of each pattern sits at byte 32 of that pattern.
        int points = LeSigned16(pitch + patternsAt + 4 + static_cast<std::size_t>(i) * kPatternSize + 32);
        if (points < 0 || points > kMaxPatternPoints) return false;
    }
    *rules = r;
    *patterns = p;
    return true;
}

const std::uint8_t* RuleAt(int i) { return g_voice.pitch + 56 + static_cast<std::size_t>(i) * kRuleSize; }
const std::uint8_t* PatternAt(int i) {
    // 60 is the 56-byte model header plus the 4-byte pattern count.
    return g_voice.pitch + 60 + static_cast<std::size_t>(g_voice.ruleCount) * kRuleSize +
           static_cast<std::size_t>(i) * kPatternSize;
}

// Names are compared up to their terminating zero within the 32-byte field.
bool SameName(const std::uint8_t* a, const std::uint8_t* b) {
    // Bytes must agree up to and including the first zero. Names that fill all 32 bytes match only
    // when every byte is equal.
    for (int i = 0; i < 32; ++i) {
        if (a[i] != b[i]) return false;
        if (a[i] == 0) return true;
    }
    return true;
}

// The rule's name field starts at byte 76. Each rule is compared with every pattern in order, and
// the first match wins.
void LinkRules() {
    for (int r = 0; r < g_voice.ruleCount; ++r) {
        g_voice.ruleLinks[r] = -1;
        for (int p = 0; p < g_voice.patternCount; ++p) {
            if (SameName(RuleAt(r) + 76, PatternAt(p))) {
                g_voice.ruleLinks[r] = static_cast<std::int16_t>(p);
                break;
            }
        }
    }
}

}  // namespace

// ---- Engine-internal access --------------------------------------------

namespace voice {

int Load(const void* header, std::size_t headerSize, int durationSize, const void* duration, const void* pitchModel,
         std::size_t pitchModelSize, int speakerKind) {
    // These flags are cleared first, so any refusal below leaves no voice loaded, even one loaded
    // before.
    g_voice.loaded = false;
    g_voice.indexed = false;
    const auto* h = static_cast<const std::uint8_t*>(header);
    const auto* d = static_cast<const std::uint8_t*>(duration);
    const auto* p = static_cast<const std::uint8_t*>(pitchModel);

    // 296 bytes cover the three level tables and the code record count.
    if (headerSize < kCodeRecords || !HeaderTablesUsable(h)) return kVoiceRefused;
    std::int32_t codeRecords = LeSigned32(h + kCodeRecordCount);
    if (codeRecords < 0) return kVoiceRefused;
    // The sum is formed in 64 bits so that a huge count cannot wrap. For example, 10 code records
    // give 296 + 200 + 176 = 672.
    std::uint64_t unitIndex = kCodeRecords + static_cast<std::uint64_t>(codeRecords) * kCodeRecordSize + kUnitIndexGap;
    int units = 0, groups = 0;
    if (unitIndex > headerSize || !WalkUnitIndex(h, headerSize, static_cast<std::size_t>(unitIndex), &units, &groups))
        return kVoiceRefused;
    // Every block of samples ends in the output stage: a rate it cannot
    // convert would speak silence.
    int rate = Le16(h + unitIndex);
    // The rate is the first 16-bit field of the unit index header, which WalkUnitIndex has already
    // checked.
    if (!IsConvertibleRate(rate, 16)) return kVoiceRefused;

    // The duration image has a 16-byte header: the record count at 0, alpha at 4, beta at 8 and
    // the factor count at 12. One byte per length factor follows, then 8-byte records.
    if (durationSize < 16) return kVoiceRefused;
    std::int32_t records = LeSigned32(d), factors = LeSigned32(d + 12);
    // The size must match exactly. For example, 3 factors and 5 records need 16 + 3 + 40 = 59
    // bytes. The arithmetic is 64-bit so it cannot overflow.
    if (records < 0 || factors < 0 ||
        16 + static_cast<std::int64_t>(factors) + 8 * static_cast<std::int64_t>(records) != durationSize)
        return kVoiceRefused;

    int rules = 0, patterns = 0;
    if (!CheckPitchModel(p, pitchModelSize, &rules, &patterns)) return kVoiceRefused;

    // No field changes until all three images have passed their checks.
    g_voice.kind = speakerKind;
    g_voice.rate = rate;
    g_voice.header = h;
    g_voice.headerSize = headerSize;
    g_voice.codeRecordCount = codeRecords;
    g_voice.unitIndex = static_cast<std::size_t>(unitIndex);
    g_voice.unitCount = units;
    g_voice.groupCount = groups;
    g_voice.duration = d;
    g_voice.durationCount = records;
    g_voice.lengthFactorCount = factors;
    g_voice.alpha = LeFloat32(d + 4);
    g_voice.beta = LeFloat32(d + 8);
    g_voice.pitch = p;
    g_voice.ruleCount = rules;
    g_voice.patternCount = patterns;
    for (int i = 0; i < 13; ++i) g_voice.constants[i] = LeFloat32(p + 4 * i);
    // This makes the first pitch constant the header's level-5 base pitch, whatever the model
    // stores there.
    g_voice.constants[0] = BasePitch(5);  // reads the header just recorded
    // This needs pitch, ruleCount and patternCount, all set above.
    LinkRules();
    prosody::ResetPitchState();
    ResetStreams();
    // The voice is marked loaded only after every field and link is in place.
    g_voice.loaded = true;
    return kOk;
}

std::size_t IndexSize() {
    if (!g_voice.loaded) return 0;
    // This follows the 8-byte UnitEntry and 12-byte UnitGroup sizes. For example, 1000 units in 40
    // groups need 8000 + 480 = 8480 bytes.
    return 8 * static_cast<std::size_t>(g_voice.unitCount) + 12 * static_cast<std::size_t>(g_voice.groupCount);
}

int BuildIndex(void* area, std::size_t areaSize, const void* features, std::size_t featuresSize, std::FILE* waveforms,
               std::FILE* joinCosts) {
    g_voice.indexed = false;
    // The tables hold 32-bit fields, so the area must be 4-aligned. Entries are 8 bytes each, so
    // the group table after them stays aligned.
    if (areaSize < IndexSize() || reinterpret_cast<std::uintptr_t>(area) % 4 != 0) return kVoiceRefused;

    const auto* f = static_cast<const std::uint8_t*>(features);
    // The feature header is 40 bytes: the directory offset at 4, the record offset at 8, the
    // matrix base at 12, thresholds at 16, 20 and 24, and flags at 32 and 36.
    if (featuresSize < kFeatureHeader) return kVoiceRefused;
    std::uint32_t directory = Le32(f + 4), records = Le32(f + 8), matrices = Le32(f + 12);
    if (!Fits(directory, 4, featuresSize)) return kVoiceRefused;
    std::uint32_t directoryBytes = Le32(f + directory);
    // The directory is a 32-bit byte count followed by the entries. The 4ull keeps the sum from
    // wrapping in 32 bits.
    if (!Fits(directory + 4ull, directoryBytes, featuresSize)) return kVoiceRefused;
    // There is one 56-byte feature record for each unit.
    if (!Fits(records, static_cast<std::uint64_t>(g_voice.unitCount) * kFeatureRecordSize, featuresSize))
        return kVoiceRefused;
    // A partial entry at the end of the directory is ignored.
    int entries = static_cast<int>(directoryBytes / voice::kDirectoryEntrySize);
    for (int i = 0; i < entries; ++i) {
        const std::uint8_t* e = f + directory + 4 + static_cast<std::size_t>(i) * voice::kDirectoryEntrySize;
        int rows = LeSigned16(e + 4), columns = LeSigned16(e + 10);
        std::uint32_t location = Le32(e + 12);
        if (rows < 0 || columns < 0) return kVoiceRefused;
        // Locations at or above kInFileMatrix name a matrix of rows × columns bytes in this image,
        // starting at matrices + 4. Smaller locations are offsets into the join-cost file and are
        // not checked here.
        if (location >= voice::kInFileMatrix && !Fits(matrices + 4ull + (location - voice::kInFileMatrix),
                                                      static_cast<std::uint64_t>(rows) * columns, featuresSize))
            return kVoiceRefused;
    }

    // Derived tables: entries first, then groups.
    auto* entryTable = static_cast<UnitEntry*>(area);
    auto* groupTable = reinterpret_cast<UnitGroup*>(entryTable + g_voice.unitCount);
    // This walks the same records as WalkUnitIndex, so the offsets and lengths here were checked
    // by Load.
    std::size_t at = g_voice.unitIndex + 12;
    int groupIndex = -1;
    for (int i = 0; i < g_voice.unitCount; ++i) {
        const std::uint8_t* r = g_voice.header + at;
        int key = Le16(r), type = Le16(r + 12);
        // Groups are detected as runs, as in WalkUnitIndex, so groupIndex ends at groupCount - 1.
        if (groupIndex < 0 || groupTable[groupIndex].key != key || groupTable[groupIndex].type != type) {
            ++groupIndex;
            groupTable[groupIndex] = UnitGroup{static_cast<std::uint16_t>(key), static_cast<std::uint16_t>(type), 0,
                                               static_cast<std::uint32_t>(i)};
        }
        UnitGroup& g = groupTable[groupIndex];
        // numberInGroup is the unit's position within its run. globalNumber is its position in the
        // whole index, and it selects the unit's feature record.
        entryTable[i] = UnitEntry{static_cast<std::uint32_t>(at), static_cast<std::uint16_t>(g.count),
                                  static_cast<std::uint16_t>(i)};
        ++g.count;
        at += static_cast<std::size_t>(LeSigned16(r + 14));
    }

    g_voice.entries = entryTable;
    g_voice.groups = groupTable;
    for (int i = 0; i < g_voice.groupCount; ++i) g_groupOrder[i] = static_cast<std::uint16_t>(i);
    // A stable sort keeps groups with equal key and type in index order, so FindGroup lands on the
    // earliest one.
    std::stable_sort(g_groupOrder, g_groupOrder + g_voice.groupCount, [&](std::uint16_t a, std::uint16_t b) {
        return GroupSortKey(groupTable[a]) < GroupSortKey(groupTable[b]);
    });
    g_voice.features = f;
    g_voice.featuresSize = featuresSize;
    g_voice.featureRecords = records;
    g_voice.modifyThreshold = LeFloat32(f + 16);
    g_voice.excludeThreshold = LeFloat32(f + 20);
    g_voice.ratioLimit = LeFloat32(f + 24);
    // Each flag is on only when its stored value is exactly 1.
    g_voice.lastUnitFixed = LeSigned32(f + 32) == 1;
    g_voice.keepPlosivePeriods = LeSigned32(f + 36) == 1;
    // This also clears the waveform cache and the join reader, so nothing read for an earlier
    // index survives.
    OpenStreams(waveforms, joinCosts, JoinDirectory{f, directory, entries, matrices});
    // The index is marked ready last; FindGroup returns null until then.
    g_voice.indexed = true;
    return kOk;
}

// Only the flags and stream handles are dropped; the images and files belong to the caller.
void Unload() {
    g_voice.loaded = false;
    g_voice.indexed = false;
    CloseStreams();
}

bool Loaded() { return g_voice.loaded; }
int Kind() { return g_voice.kind; }
int Rate() { return g_voice.rate; }
// At 16000 Hz this gives 32 samples per block, 16 per ms and 3200 per 200 ms.
int BlockSize() { return g_voice.rate / 500; }
int SamplesPerMs() { return g_voice.rate / 1000; }
int Samples200Ms() { return g_voice.rate / 5; }

// The level is clamped to 0 to 9, so level 12 reads the level-9 pause.
int PauseMs(int level) { return LeSigned32(g_voice.header + kPauseTable + 4 * std::clamp(level, 0, 9)); }
int VowelOffsetMs(int speedLevel) {
    return LeSigned32(g_voice.header + kVowelOffsetTable + 4 * std::clamp(speedLevel, 0, 9));
}
float BasePitch(int pitchLevel) {
    return LeFloat32(g_voice.header + kBasePitchTable + 4 * std::clamp(pitchLevel, 0, 9));
}

// A code without a per-code record takes 0 (read as ｯ).
int LongVowelFor(int code) {
    if (code < 0 || code >= g_voice.codeRecordCount) return 0;
    // This is the first byte of the code's 20-byte record.
    return g_voice.header[kCodeRecords + static_cast<std::size_t>(code) * kCodeRecordSize];
}

float DurationAlpha() { return g_voice.alpha; }
float DurationBeta() { return g_voice.beta; }

// A model without length factors gives 0.
int LengthFactor(int moraCount) {
    if (g_voice.lengthFactorCount == 0) return 0;
    // The mora count is clamped to the last factor. For example, 20 morae with 8 factors read
    // factor 7.
    return g_voice.duration[16 + std::clamp(moraCount, 0, g_voice.lengthFactorCount - 1)];
}

// This is a binary search over records sorted by a 24-bit key built from the low bytes of the
// three arguments. k0=1, k1=2, k2=3 looks for 0x010203. A record holds its three key bytes, the
// coefficient byte and a float base at 4. With no records, hi starts at -1 and the result is
// false.
bool FindDuration(int k0, int k1, int k2, float* base, int* coefficient) {
    const std::uint8_t* records = g_voice.duration + 16 + g_voice.lengthFactorCount;
    const std::uint32_t wanted = (static_cast<std::uint32_t>(k0 & 0xFF) << 16) | ((k1 & 0xFF) << 8) | (k2 & 0xFF);
    int lo = 0, hi = g_voice.durationCount - 1;
    while (lo <= hi) {
        int mid = lo + (hi - lo) / 2;
        const std::uint8_t* r = records + 8 * static_cast<std::size_t>(mid);
        std::uint32_t have = (static_cast<std::uint32_t>(r[0]) << 16) | (r[1] << 8) | r[2];
        if (have == wanted) {
            *coefficient = r[3];
            *base = LeFloat32(r + 4);
            return true;
        }
        if (have < wanted) lo = mid + 1;
        else hi = mid - 1;
    }
    return false;
}

// Valid indices are 0 to 12; the index is not checked here.
float PitchConstant(int index) { return g_voice.constants[index]; }
int RuleCount() { return g_voice.ruleCount; }

PitchRule Rule(int index) {
    const std::uint8_t* r = RuleAt(index);
    // The fields come from bytes 64 to 75 of the rule. The boundary bytes are read as signed, so
    // 0xFF gives -1, meaning any.
    return PitchRule{LeSigned16(r + 64),
                     LeSigned16(r + 66),
                     LeSigned16(r + 68),
                     LeSigned16(r + 70),
                     LeSigned16(r + 72),
                     static_cast<std::int8_t>(r[74]),
                     static_cast<std::int8_t>(r[75]),
                     g_voice.ruleLinks[index]};
}

// Point indices are not checked here. Callers keep them below the pattern's point count, at most
// 127.
int PatternPointCount(int pattern) { return LeSigned16(PatternAt(pattern) + 32); }
float PatternValue(int pattern, int point) { return LeFloat32(PatternAt(pattern) + 36 + 4 * point); }
float PatternOffset(int pattern, int point) { return LeFloat32(PatternAt(pattern) + 548 + 4 * point); }
int PatternReference(int pattern, int point) { return LeSigned16(PatternAt(pattern) + 1060 + 2 * point); }

// The first group in index order with this key and type.
const UnitGroup* FindGroup(int key, int type) {
    // This gives null before BuildIndex or for a key or type outside 16 bits.
    if (!g_voice.indexed || key < 0 || key > 0xFFFF || type < 0 || type > 0xFFFF) return nullptr;
    const std::uint32_t wanted = (static_cast<std::uint32_t>(key) << 16) | static_cast<std::uint32_t>(type);
    const std::uint16_t* end = g_groupOrder + g_voice.groupCount;
    const std::uint16_t* at =
        std::lower_bound(static_cast<const std::uint16_t*>(g_groupOrder), end, wanted,
                         [](std::uint16_t g, std::uint32_t k) { return GroupSortKey(g_voice.groups[g]) < k; });
    // The search lands on the first group not below the wanted key, which may be a different pair
    // or the end.
    if (at == end || GroupSortKey(g_voice.groups[*at]) != wanted) return nullptr;
    return &g_voice.groups[*at];
}

// A group's units are contiguous entries, count of them starting at firstEntry.
const UnitEntry* GroupEntries(const UnitGroup& group) { return g_voice.entries + group.firstEntry; }

UnitView Unit(const UnitEntry& entry) {
    const std::uint8_t* r = g_voice.header + entry.recordOffset;
    UnitView u;
    u.recordOffset = entry.recordOffset;
    u.key = Le16(r);
    u.sizeField = Le16(r + 2);
    u.storedLength = Le16(r + 4);
    u.markCount = Le16(r + 6);
    u.segStart = Le16(r + 8);
    u.segEnd = Le16(r + 10);
    u.type = Le16(r + 12);
    u.waveOffset = Le32(r + 16);
    // The marks point into the header image; they are not copied.
    u.marks = r + 20;
    u.globalNumber = entry.globalNumber;
    return u;
}

UnitFeatures Features(int globalNumber) {
    const std::uint8_t* r =
        g_voice.features + g_voice.featureRecords + static_cast<std::size_t>(globalNumber) * kFeatureRecordSize;
    UnitFeatures f;
    for (int i = 0; i < 3; ++i) f.pitch[i] = LeFloat32(r + 4 * i);
    f.duration[0] = LeSigned32(r + 12);
    f.duration[1] = LeSigned32(r + 16);
    std::memcpy(f.left, r + 40, 8);
    std::memcpy(f.right, r + 48, 8);
    return f;
}

float ModificationThreshold() { return g_voice.modifyThreshold; }
float ExclusionThreshold() { return g_voice.excludeThreshold; }
float RatioLimit() { return g_voice.ratioLimit; }
bool LastUnitNeverModified() { return g_voice.lastUnitFixed; }
bool KeepVoicedPlosivePeriods() { return g_voice.keepPlosivePeriods; }

}  // namespace voice
}  // namespace pelorin::synthesis
