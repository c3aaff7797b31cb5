// Voice loading, the derived unit tables and the readers of the open files.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "synthesis/engine_fixture.h"
#include "common/scramble.h"
#include "synthesis/engine.h"
#include "synthesis/sentence.h"
#include "synthesis/voice_data.h"
#include "synthesis/voice_streams.h"

namespace pelorin::synthesis::testing {
namespace {

// A minimal voice: two vowel units and no pitch rules.
TestVoice TinyVoice() {
    TestVoice v;
    v.longVowel.assign(10, 0);
    v.units.push_back(MakeUnit(1, 10));
    v.units.push_back(MakeUnit(1, 51));
    v.units.push_back(MakeUnit(1, 51));
    v.units.push_back(MakeUnit(2, 10));
    return v;
}

TEST(VoiceData, LoadsAndReportsItsFigures) {
    int value = 0;
    EXPECT_EQ(GetSampleRate(&value), 3001);
    EXPECT_EQ(GetBlockSize(&value), 3001);
    EXPECT_EQ(GetSpeakerKind(&value), 3001);
    EXPECT_EQ(SetEngineParam(0, 5), 3001);
    EXPECT_EQ(DesignShelvingFilter(2000, 0, 5), 3001);
    {
        LoadedVoice voice(TinyVoice(), 3);
        ASSERT_EQ(voice.loadResult, 0);
        ResetEngineParams();  // earlier tests may have left emotion or pitch set
        EXPECT_EQ(voice.indexResult, 0);
        EXPECT_EQ(GetSampleRate(&value), 0);
        EXPECT_EQ(value, 22050);
        EXPECT_EQ(GetBlockSize(&value), 0);
        EXPECT_EQ(value, 44);
        EXPECT_EQ(GetSpeakerKind(&value), 0);
        EXPECT_EQ(value, 3);
        // Four records in three (key, type) groups: same key, different type
        // starts a group.
        EXPECT_EQ(UnitIndexSize(), 4u * 8 + 3u * 12);
        const UnitGroup* g = voice::FindGroup(1, 51);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->count, 2);
        EXPECT_EQ(voice::GroupEntries(*g)[1].numberInGroup, 1);
        EXPECT_EQ(voice::GroupEntries(*g)[1].globalNumber, 2);
        EXPECT_EQ(voice::FindGroup(2, 51), nullptr);
        // A voice without pitch rules speaks with the base pitch throughout.
        int groups = 0;
        ASSERT_EQ(ParseSymbols(Sjis("ｱｲ.").c_str(), &groups), 0);
        EXPECT_EQ(sentence::morae[0].pitchEnd, 120 * 16384);
        EXPECT_EQ(sentence::morae[1].pitchEnd, 120 * 16384);
    }
    EXPECT_EQ(GetSampleRate(&value), 3001);
}

TEST(VoiceData, RefusesMalformedImages) {
    TestVoice v = TinyVoice();
    std::vector<std::uint8_t> header = v.HeaderImage(), duration = v.DurationImage(), pitch = v.PitchImage();
    auto load = [&](const std::vector<std::uint8_t>& h, int durationSize, const std::vector<std::uint8_t>& p) {
        return LoadVoice(h.data(), h.size(), durationSize, duration.data(), p.data(), p.size(), 0);
    };
    const int durationSize = static_cast<int>(duration.size());
    duration.push_back(0);
    EXPECT_EQ(load(header, durationSize + 1, pitch), -1);  // one byte too long
    EXPECT_EQ(load(header, durationSize - 1, pitch), -1);
    EXPECT_EQ(load(header, durationSize, pitch), 0);

    std::vector<std::uint8_t> cut(header.begin(), header.end() - 3);
    EXPECT_EQ(load(cut, durationSize, pitch), -1);  // last unit record runs past the image
    std::vector<std::uint8_t> shortPitch(pitch.begin(), pitch.end() - 1);
    EXPECT_EQ(load(header, durationSize, shortPitch), -1);
    EXPECT_EQ(LoadVoice(nullptr, 0, durationSize, duration.data(), pitch.data(), pitch.size(), 0), 3002);

    // A feature image too short for its unit records.
    ASSERT_EQ(load(header, durationSize, pitch), 0);
    std::vector<std::uint8_t> features = v.FeatureImage();
    features.resize(features.size() - 10);
    std::vector<std::uint32_t> area(64);
    std::FILE* f = std::tmpfile();
    EXPECT_EQ(BuildUnitIndex(area.data(), area.size() * 4, features.data(), features.size(), f, f), -1);
    EXPECT_EQ(BuildUnitIndex(area.data(), 8, features.data(), features.size(), f, f), -1);  // area too small
    EXPECT_EQ(SetWaveformsInMemory(1), 3002);
    std::fclose(f);
    UnloadVoice();
}

// Voices whose unit index would make synthesis read or write out of bounds,
// or speak nothing, are refused when they are loaded.
TEST(VoiceData, RefusesVoicesThatCannotBeRenderedSafely) {
    struct Case {
        const char* what;
        void (*spoil)(TestVoice&);
    } cases[] = {
        {"pitch marks not ascending", [](TestVoice& v) { std::swap(v.units[0].marks[1], v.units[0].marks[4]); }},
        {"two marks on one sample", [](TestVoice& v) { v.units[0].marks[2] = v.units[0].marks[1]; }},
        {"mark past the waveform",
         [](TestVoice& v) { v.units[3].marks.back() = static_cast<int>(v.units[3].samples.size()); }},
        {"segment end past the waveform",
         [](TestVoice& v) { v.units[1].segEnd = static_cast<int>(v.units[1].samples.size()) + 1; }},
        {"segment ends before it starts", [](TestVoice& v) { v.units[1].segStart = v.units[1].segEnd + 1; }},
        {"stored length past the waveform",
         [](TestVoice& v) { v.units[2].storedLength = static_cast<int>(v.units[2].samples.size()) + 1; }},
        {"negative pause", [](TestVoice& v) { v.pauseMs[3] = -117440513; }},
        {"pause of a day", [](TestVoice& v) { v.pauseMs[9] = 86400000; }},
        {"vowel offset of a minute", [](TestVoice& v) { v.vowelOffsetMs[0] = 60000; }},
        {"base pitch not a number", [](TestVoice& v) { v.basePitch[4] = std::numeric_limits<float>::quiet_NaN(); }},
        {"negative base pitch", [](TestVoice& v) { v.basePitch[0] = -80; }},
        {"44 100 Hz", [](TestVoice& v) { v.rate = 44100; }},
        {"12 000 Hz", [](TestVoice& v) { v.rate = 12000; }},
        {"group of 32 768 units",
         [](TestVoice& v) {
             TestUnit small = MakeUnit(1, 10, 1, 10);
             v.units.assign(32768, small);
         }},
    };
    for (const Case& c : cases) {
        TestVoice v = TinyVoice();
        c.spoil(v);
        const std::vector<std::uint8_t> header = v.HeaderImage(), duration = v.DurationImage(), pitch = v.PitchImage();
        EXPECT_EQ(LoadVoice(header.data(), header.size(), static_cast<int>(duration.size()), duration.data(),
                            pitch.data(), pitch.size(), 0),
                  -1)
            << c.what;
        UnloadVoice();
    }
    // The same shapes within bounds load: the largest group, a voice at
    // 16 000 Hz, marks up to the last sample.
    TestVoice largest = TinyVoice();
    largest.units.assign(32767, MakeUnit(1, 10, 1, 10));
    TestVoice slower = TinyVoice();
    slower.rate = 16000;
    TestVoice lastSample = TinyVoice();
    lastSample.units[3].marks.back() = static_cast<int>(lastSample.units[3].samples.size()) - 1;
    for (const TestVoice* v : {&largest, &slower, &lastSample}) {
        LoadedVoice loaded(*v);
        EXPECT_EQ(loaded.loadResult, 0);
        EXPECT_EQ(loaded.indexResult, 0);
    }
}

TEST(VoiceData, ReadsWaveformsUnmaskedAndCachesTheLastTwo) {
    TestVoice v = TinyVoice();
    LoadedVoice voice(v);
    ASSERT_EQ(voice.indexResult, 0);
    auto unit = [](int key, int type) { return voice::Unit(voice::GroupEntries(*voice::FindGroup(key, type))[0]); };
    UnitView a = unit(1, 10), b = unit(2, 10);
    const std::uint8_t* rawA = voice::ReadWaveform(a);
    ASSERT_NE(rawA, nullptr);
    for (int i = 0; i < a.SampleCount(); i += 97)
        EXPECT_EQ(voice::WaveSample(rawA, a.SampleCount(), i), v.units[0].samples[i]);
    EXPECT_EQ(voice::WaveSample(rawA, a.SampleCount(), a.SampleCount()), 0);  // outside reads as silence
    ASSERT_NE(voice::ReadWaveform(b), nullptr);

    // Overwrite the file under the reader: the two cached units still come
    // from memory, a third unit is read afresh.
    std::vector<std::uint8_t> zeros(v.WaveformFile().size(), 0);
    std::rewind(voice.waveFile);
    std::fwrite(zeros.data(), 1, zeros.size(), voice.waveFile);
    std::fflush(voice.waveFile);
    rawA = voice::ReadWaveform(a);
    EXPECT_EQ(voice::WaveSample(rawA, a.SampleCount(), 5), v.units[0].samples[5]);
    UnitView c = unit(1, 51);
    const std::uint8_t* rawC = voice::ReadWaveform(c);
    ASSERT_NE(rawC, nullptr);
    EXPECT_EQ(voice::WaveSample(rawC, c.SampleCount(), 5), static_cast<std::int16_t>(kWaveformMask));
}

TEST(VoiceData, ReadsJoinCostsFromBothPlacesAcrossTheStreamBuffer) {
    TestVoice v;
    v.longVowel.assign(10, 0);
    // 200 x 200 units: a 40,000-byte matrix in the file crosses the 32 KB buffer.
    for (int i = 0; i < 200; ++i) v.units.push_back(MakeUnit(1, 10, 1, 10));
    for (int i = 0; i < 200; ++i) v.units.push_back(MakeUnit(2, 10, 1, 10));
    JoinMatrix inFile{1, 10, 2, 10, false, {}}, inFeatures{2, 10, 1, 10, true, {}};
    for (int i = 0; i < 40000; ++i) {
        inFile.costs.push_back(static_cast<std::uint8_t>(i * 7 % 251));
        inFeatures.costs.push_back(static_cast<std::uint8_t>(i * 13 % 241));
    }
    v.joins = {inFile, inFeatures};
    LoadedVoice voice(v);
    ASSERT_EQ(voice.indexResult, 0);
    engine::SetStatus(0);

    ASSERT_TRUE(voice::SelectJoinMatrix(1, 10, 2, 10));
    int mismatches = 0;
    for (int a = 0; a < 200; ++a) {
        for (int p = 0; p < 200; ++p) mismatches += voice::ReadJoinCost(p, a) != (a * 200 + p) * 7 % 251;
    }
    EXPECT_EQ(mismatches, 0);
    // Out of storage order (backwards), and the matrix kept in the feature file.
    EXPECT_EQ(voice::ReadJoinCost(3, 2), (2 * 200 + 3) * 7 % 251);
    ASSERT_TRUE(voice::SelectJoinMatrix(2, 10, 1, 10));
    EXPECT_EQ(voice::ReadJoinCost(199, 150), (150 * 200 + 199) * 13 % 241);
    EXPECT_FALSE(voice::SelectJoinMatrix(1, 10, 1, 10));
    EXPECT_EQ(EngineStatus(), 0);
}

}  // namespace
}  // namespace pelorin::synthesis::testing
