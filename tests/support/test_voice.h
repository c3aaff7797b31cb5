// A small synthetic voice written in the voice file formats, so that the
// synthesis engine can be tested without the built voice data.
#ifndef PELORIN_TESTS_SUPPORT_TEST_VOICE_H
#define PELORIN_TESTS_SUPPORT_TEST_VOICE_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/sjis.h"

namespace pelorin::synthesis::testing {

struct TestUnit {
    int key = 0, type = 0;
    std::vector<std::int16_t> samples;  // unmasked
    std::vector<int> marks;
    int segStart = 0, segEnd = 0;
    int storedLength = 0;
    float pitch[3] = {120, 120, 120};
    int duration[2] = {50, 50};
    std::uint8_t left[8] = {43, 255, 255, 255, 255, 255, 255, 255};
    std::uint8_t right[8] = {43, 255, 255, 255, 255, 255, 255, 255};
    std::int64_t waveOffsetOverride = -1;  // a deliberately wrong file offset
};

struct DurationRecord {
    int k0, k1, k2, coefficient;
    float base;
};

struct PatternPoint {
    float value;
    float offsetSeconds;
    int reference;
};

struct Pattern {
    std::string name;
    std::vector<PatternPoint> points;
};

struct Rule {
    int accentValue = 0, accentTest = 3, fromEnd = 0, lengthValue = 0, lengthTest = 3;
    int before = -1, after = -1;
    std::string pattern;
};

struct JoinMatrix {
    int prevKey, prevType, key, type;
    bool inFeatureFile;
    std::vector<std::uint8_t> costs;  // for each unit a run of `rows` bytes
};

struct TestVoice {
    int rate = 22050;
    int pauseMs[10] = {0, 50, 100, 150, 200, 250, 300, 350, 400, 450};
    int vowelOffsetMs[10] = {};
    float basePitch[10] = {80, 90, 100, 110, 115, 120, 130, 140, 150, 160};
    std::vector<std::uint8_t> longVowel;  // by mora code

    float alpha = 0, beta = 0;
    std::vector<std::uint8_t> lengthFactors = {10};
    std::vector<DurationRecord> durations;  // sorted when written

    float constants[13] = {};
    std::vector<Rule> rules;
    std::vector<Pattern> patterns;

    float modifyThreshold = 0;  // 0: every unit is reshaped
    float excludeThreshold = 1e9f;
    float ratioLimit = 4;
    int lastUnitFixed = 0;
    int keepPlosivePeriods = 0;
    std::vector<TestUnit> units;
    std::vector<JoinMatrix> joins;

    std::vector<std::uint8_t> HeaderImage() const;
    std::vector<std::uint8_t> DurationImage() const;
    std::vector<std::uint8_t> PitchImage() const;
    std::vector<std::uint8_t> FeatureImage() const;
    std::vector<std::uint8_t> WaveformFile() const;
    std::vector<std::uint8_t> JoinCostFile() const;
};

// A voice with one unit for every mora (both position variants), every
// vowel-to-consonant, vowel-to-pause and vowel-to-vowel transition, flat
// durations (vowels 100 ms, consonants 60 ms) and one flat pitch rule.
struct VoiceOptions {
    bool positionVariants = true;  // units with key + 1200
    bool vowelToVowel = true;
};
TestVoice CompleteVoice(VoiceOptions options = {});

// A periodic waveform (decaying cosine pulses) with `periods` pitch periods of `period` samples after
// `lead` samples of unvoiced sound; marks at the period starts.
TestUnit MakeUnit(int key, int type, int periods = 6, int period = 184, int lead = 0);

// Loads a test voice into the engine and keeps its images and files alive.
class LoadedVoice {
public:
    explicit LoadedVoice(const TestVoice& voice, int speakerKind = 0);
    ~LoadedVoice();
    LoadedVoice(const LoadedVoice&) = delete;
    LoadedVoice& operator=(const LoadedVoice&) = delete;

    int loadResult = 0;
    int indexResult = 0;
    std::FILE* waveFile = nullptr;
    std::FILE* joinFile = nullptr;

private:
    std::vector<std::uint8_t> header_, duration_, pitch_, features_;
    std::vector<std::uint32_t> area_;
};

// Symbol strings are written in UTF-8 in the tests and read by the engine
// in Shift-JIS.
using pelorin::testing::Sjis;

}  // namespace pelorin::synthesis::testing

#endif
