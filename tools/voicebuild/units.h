// Cutting the recorded utterances into the units that unit selection asks
// for, keyed as the engine keys its targets, with pitch marks, the 56-byte
// feature values and the spectral shape at both ends for join costs.
#ifndef PELORIN_VOICEBUILD_UNITS_H
#define PELORIN_VOICEBUILD_UNITS_H

#include <cstdint>
#include <memory>
#include <vector>

#include "recording.h"
#include "signal_processing.h"
#include "synthesis/unit_keys.h"

namespace pelorin::voicebuild {

// Units are keyed and typed as the engine asks for them.
using synthesis::kTypeRaw;
using synthesis::kTypeVoicedCv;
using synthesis::kTypeVoicelessCv;
using synthesis::kTypeVowel;
using synthesis::kTypeVowelToNext;
using synthesis::kTypeVowelToVowel;
using synthesis::OwnKey;
using synthesis::VowelToConsonantKey;
using synthesis::VowelToPauseKey;
using synthesis::VowelToVowelKey;

// The 56-byte feature record (the target record has the same layout).
struct FeatureRecord {
    float pitch[3] = {};
    std::int32_t duration[2] = {};
    std::uint8_t left[8] = {};
    std::uint8_t right[8] = {};
};

struct Unit {
    int key = 0, type = 0;
    std::shared_ptr<const std::vector<std::int16_t>> wave;  // unmasked samples, shared by aliases
    int segStart = 0, segEnd = 0;
    int storedLength = 0;
    std::vector<int> marks;  // ascending sample indices into wave
    FeatureRecord features;
    Cepstrum head, tail;              // spectral shape where the unit joins its neighbours
    float voiced = 1;                 // share of the unit's periods where the recording is voiced
    int recording = 0, position = 0;  // where it was cut, for a stable order
};

// The type of a mora's own unit, as the engine asks for it.
int OwnType(int code, bool first);

// Context lists of a mora in its group, as the engine builds them for its targets.
void LeftContext(const Recording& rec, int mora, int type, std::uint8_t out[8]);
void RightContext(const Recording& rec, int mora, std::uint8_t out[8]);

// Cuts every unit of every breath group of `rec`.  `marks` are the pitch
// marks of the whole recording.
void CutUnits(const Recording& rec, int recordingIndex, const std::vector<int>& marks, std::vector<Unit>* out);

// Adds units for morae the HTS voices cannot say apart: the nasal g (ｶﾟ and
// its row) takes the voice's g, shared, not copied.
void AddAliases(std::vector<Unit>* units);

// Keeps at most `perGroup` units of each (key, type) group, spread over the
// group's pitch range, and orders the units by key and type (stable, so the
// result depends only on the input order).  A vowel unit that is mostly
// unvoiced (a breathy onset) is dropped when its group has voiced ones.
void LimitAndOrder(std::vector<Unit>* units, int perGroup);

}  // namespace pelorin::voicebuild

#endif
