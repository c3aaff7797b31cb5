// Durations, the pitch model and the emotion adjustment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "synthesis/engine.h"
#include "synthesis/engine_fixture.h"
#include "synthesis/prosody.h"
#include "synthesis/sentence.h"

namespace pelorin::synthesis::testing {
namespace {

int Time(int ms) { return static_cast<int>(static_cast<long long>(ms) * 16384 / 1000); }

// Replaces the generic record of a phoneme or adds a keyed one.
void SetDuration(TestVoice& v, int k0, int phoneme, int k2, float base, int coefficient = 255) {
    for (auto it = v.durations.begin(); it != v.durations.end(); ++it) {
        if (it->k0 == k0 && it->k1 == phoneme + 128 && it->k2 == k2) {
            v.durations.erase(it);
            break;
        }
    }
    v.durations.push_back({k0, phoneme + 128, k2, coefficient, base});
}

class DurationTest : public EngineTest {
protected:
    void SetUp() override {
        TestVoice v = CompleteVoice();
        SetDuration(v, 0, 58, 0, 301);        // long a
        SetDuration(v, 43, 1, 46, 222);       // a alone after a pause, before the end
        SetDuration(v, 43, 1, 2 + 64, 233);   // a before a phrase boundary, i ahead
        SetDuration(v, 1 + 64, 2, 46, 244);   // i not after a pause, sentence end
        SetDuration(v, 43, 9, 1 + 128, 55);   // k last-but-one before a group end
        SetDuration(v, 9 + 128, 1, 43, 155);  // a after a pause-initial k
        SetDuration(v, 0, 16, 0, 40, 2);      // m with a length coefficient
        v.durations.erase(std::remove_if(v.durations.begin(), v.durations.end(),
                                         [](const DurationRecord& r) { return r.k1 == 22 + 128; }),
                          v.durations.end());  // no record for r
        v.alpha = 5;
        v.beta = 10;
        v.vowelOffsetMs[2] = 30;
        Load(v);
    }
};

struct TimingCase {
    const char* symbols;
    std::vector<int> consonantMs;  // per mora
    std::vector<int> vowelMs;
    int status;
};

TEST_F(DurationTest, LooksUpKeyedDurationsAndLaysOutMorae) {
    const TimingCase cases[] = {
        {"ｱｰ.", {0, 0}, {150, 150}, 0},    // 301 ms long vowel split in halves
        {"ｱ.", {0}, {222}, 0},             // flag 8 sits on the pause entry, not the vowel
        {"ｱ/ｲ.", {0, 0}, {233, 244}, 0},   // boundary flags and look-ahead
        {"ｶ|ｱ.", {55, 0}, {155, 222}, 0},  // group end and after-pause flags
        {"ｯｻ.", {0, 60}, {0, 100}, 0},     // closure before s takes no time
        {"ﾏ.", {65}, {100}, 0},            // 40 + (2 x 10 + 5) x 10 x 0.1
        {"ﾗ.", {80}, {100}, 0},            // no record: 80 ms
        {"S2ｲ.", {0}, {130}, 0},           // vowel offset of speed level 2
        {"ｶ@20,0ｲ@0,70.", {20, 0}, {100, 70}, 0},
        {"ｱ@300,300.", {250}, {250}, 9007},  // clipped to 500 ms in total
        {"ｷ>.", {70}, {0}, 0},               // devoiced syllable, no vowel
    };
    for (const TimingCase& c : cases) {
        ASSERT_EQ(Parse(c.symbols), 0) << c.symbols;
        EXPECT_EQ(EngineStatus(), c.status) << c.symbols;
        ASSERT_EQ(sentence::info.moraCount, static_cast<int>(c.vowelMs.size())) << c.symbols;
        // Each phrase of the last group is laid out from where the previous one ended.
        const GroupRecord& g = sentence::groups[sentence::info.groupCount - 1];
        int origin = g.startTime, elapsed = 0;
        for (int i = g.firstMora; i < g.firstMora + g.moraCount; ++i) {
            for (int p = g.firstPhrase; p < g.firstPhrase + g.phraseCount; ++p) {
                if (sentence::phrases[p].firstMora == i && i != g.firstMora) {
                    origin = sentence::morae[i - 1].moraEnd;
                    elapsed = 0;
                }
            }
            elapsed += c.consonantMs[i];
            EXPECT_EQ(sentence::morae[i].vowelOnset, origin + Time(elapsed)) << c.symbols << " mora " << i;
            elapsed += c.vowelMs[i];
            EXPECT_EQ(sentence::morae[i].moraEnd, origin + Time(elapsed)) << c.symbols << " mora " << i;
        }
        EXPECT_EQ(g.endTime, sentence::morae[g.firstMora + g.moraCount - 1].moraEnd) << c.symbols;
    }
    // "ｶ|ｱ.": the second group starts after the pause of level 5 (250 ms).
    ASSERT_EQ(Parse("ｶ|ｱ."), 0);
    EXPECT_EQ(sentence::groups[0].startTime, 0);
    EXPECT_EQ(sentence::groups[1].startTime, Time(250));
}

// A pitch model whose accent component is easy to read off: a two-point
// pattern from the phrase start to its end with the same value.
TestVoice AccentVoice(float c4, float c12, float c6) {
    TestVoice v = CompleteVoice();
    v.constants[4] = c4;
    v.constants[12] = c12;
    v.constants[6] = c6;
    v.patterns = {{"low", {{-0.2f, 0, 0}, {-0.2f, 0, 1}}}, {"two", {{0.1f, 0, 0}, {0.1f, 0, 1}}}};
    v.rules = {Rule{0, 0, 0, 0, 3, -1, -1, "low"},   // unaccented
               Rule{0, 3, 0, 0, 3, -1, -1, "two"}};  // anything else
    return v;
}

// Natural-log pitch offset at the end of each accent phrase.
std::vector<double> PhraseEndOffsets() {
    std::vector<double> out;
    for (int p = 0; p < sentence::info.phraseCount; ++p) {
        const PhraseRecord& ph = sentence::phrases[p];
        int pitch = sentence::morae[ph.firstMora + ph.moraCount - 1].pitchEnd;
        out.push_back(std::log(pitch / 16384.0 / 120.0));
    }
    return out;
}

struct AccentCase {
    float c4, c12, c6;
    const char* symbols;
    std::vector<double> offsets;
};

class PitchTest : public EngineTest {};

TEST_F(PitchTest, AccentComponentGrowsAcrossARunOfPhrases) {
    const AccentCase cases[] = {
        {0.3f, 2.0f, 0.0f, "ｱ'ｲ/ｱ'ｲ/ｱ'ｲ.", {0.1, 0.3, 0.5}},   // A 0..c4, K 1..c12
        {0.3f, 2.0f, 0.0f, "ｱ'ｲ/0ｱ'ｲ/ｱ'ｲ.", {0.1, 0.1, 0.5}},  // level 0 starts a new run
        {0.0f, 1.0f, 0.05f, "ｱ'ｲ/ｱ'ｲ.", {0.1, 0.15}},          // last phrase offset c6
        {0.0f, 1.0f, 0.0f, "ｱｲ'/ｱ'ｲ.", {-0.2, 0.1}},           // accent on the last mora is unaccented
    };
    for (const AccentCase& c : cases) {
        Load(AccentVoice(c.c4, c.c12, c.c6));
        ASSERT_EQ(Parse(c.symbols), 0) << c.symbols;
        std::vector<double> got = PhraseEndOffsets();
        ASSERT_EQ(got.size(), c.offsets.size()) << c.symbols;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.offsets[i], 1e-4) << c.symbols << " phrase " << i;
    }
}

TEST_F(PitchTest, QuestionRisesOverTheLastMora) {
    ASSERT_EQ(Parse("ｱｲ?"), 0);
    EXPECT_EQ(sentence::morae[0].pitchEnd, 120 * 16384);  // start of the last mora
    EXPECT_NEAR(std::log(sentence::morae[1].pitchEnd / 16384.0 / 120.0), 5 * 0.5 * 0.2, 1e-4);
    ASSERT_EQ(Parse("ｱｲ.", nullptr), 0);
    EXPECT_EQ(sentence::morae[1].pitchEnd, 120 * 16384);
    // Outside the group's time span the base pitch of its level holds.
    ASSERT_EQ(Parse("P8ｱｲ.", nullptr), 0);
    EXPECT_EQ(prosody::PitchAt(0, sentence::groups[0].endTime + 1), 150 * 16384);
}

TEST_F(PitchTest, EmotionRescalesTimingAndPitch) {
    ASSERT_EQ(Parse("ｶｲ."), 0);
    std::vector<MoraRecord> plain(sentence::morae, sentence::morae + 2);
    const int start = sentence::groups[0].startPitch;
    struct Row {
        int emotion, tempo, range, offset;
    };
    for (Row r : {Row{1, 13107, 16, 327680}, Row{2, 16384, 22, 491520}, Row{3, 19660, 12, -327680}}) {
        ASSERT_EQ(SetEngineParam(7, r.emotion), 0);
        ASSERT_EQ(Parse("ｶｲ."), 0);
        int oldEnd = 0, newEnd = 0, lowest = start;
        for (const MoraRecord& m : plain) lowest = std::min({lowest, m.pitchOnset, m.pitchEnd});
        for (int i = 0; i < 2; ++i) {
            int onset = newEnd + ((r.tempo * static_cast<long long>(plain[i].vowelOnset - oldEnd)) >> 14);
            int end = onset + ((r.tempo * static_cast<long long>(plain[i].moraEnd - plain[i].vowelOnset)) >> 14);
            EXPECT_EQ(sentence::morae[i].vowelOnset, onset) << "emotion " << r.emotion;
            EXPECT_EQ(sentence::morae[i].moraEnd, end) << "emotion " << r.emotion;
            oldEnd = plain[i].moraEnd;
            newEnd = end;
            EXPECT_EQ(sentence::morae[i].pitchEnd, lowest + ((r.range * (plain[i].pitchEnd - lowest)) >> 4) + r.offset);
        }
        EXPECT_EQ(sentence::groups[0].endTime, newEnd);
    }
}

// Sorrow slows the tempo by a fifth; a mora that the plain tempo speaks
// (up to 500 ms) is then held to 500 ms again instead of failing its group.
TEST_F(PitchTest, SlowEmotionKeepsLongMoraeSpeakable) {
    struct Case {
        int emotion;
        const char* symbols;
    } cases[] = {{0, "ｱ@0,450."}, {3, "ｱ@0,450."}, {0, "ｶ@60,439."}, {3, "ｶ@60,439."}, {3, "ｱ@0,100ｶ@200,299."}};
    for (const Case& c : cases) {
        ASSERT_EQ(SetEngineParam(7, c.emotion), 0);
        int groups = 0;
        ASSERT_EQ(Parse(c.symbols, &groups), 0) << c.symbols;
        EXPECT_EQ(EngineStatus(), 0) << c.emotion << " " << c.symbols;
        for (int j = 0; j < sentence::info.moraCount; ++j) {
            const int start = j == 0 ? sentence::groups[0].startTime : sentence::morae[j - 1].moraEnd;
            EXPECT_LE(sentence::morae[j].moraEnd - start, Time(500)) << c.emotion << " " << c.symbols;
        }
        int blocks = 0;
        EXPECT_EQ(SynthesizeGroup(0, &blocks), 0) << c.emotion << " " << c.symbols << ": " << EngineStatus();
    }
    // A mora of 250 ms keeps its slowed length.
    ASSERT_EQ(SetEngineParam(7, 3), 0);
    ASSERT_EQ(Parse("ｱ@0,250."), 0);
    EXPECT_EQ(sentence::morae[0].moraEnd, (19660 * Time(250)) >> 14);
}

// "/" right before "|" opens an accent phrase without morae; it is dropped,
// so timing and pitch are those of the same text without the "/".
TEST_F(PitchTest, SlashBeforeBarChangesNothing) {
    Load(AccentVoice(0.3f, 2.0f, 0.05f));
    struct Case {
        const char* with;
        const char* without;
    } cases[] = {{"ｱ'ｲ/ｱ'ｲ/|ｱ'ｲ.", "ｱ'ｲ/ｱ'ｲ|ｱ'ｲ."}, {"ｱ'ｲ/;ｶ'ｲ/ｱｲ.", "ｱ'ｲ;ｶ'ｲ/ｱｲ."}};
    for (const Case& c : cases) {
        ASSERT_EQ(Parse(c.without), 0) << c.without;
        const std::vector<MoraRecord> plain(sentence::morae, sentence::morae + sentence::info.moraCount);
        const int plainPhrases = sentence::groups[0].phraseCount;
        const int plainStart = sentence::groups[1].startPitch;
        ASSERT_EQ(Parse(c.with), 0) << c.with;
        EXPECT_EQ(sentence::groups[0].phraseCount, plainPhrases) << c.with;
        EXPECT_EQ(sentence::groups[1].startPitch, plainStart) << c.with;
        ASSERT_EQ(sentence::info.moraCount, static_cast<int>(plain.size())) << c.with;
        for (std::size_t j = 0; j < plain.size(); ++j) {
            EXPECT_EQ(sentence::morae[j].vowelOnset, plain[j].vowelOnset) << c.with << " mora " << j;
            EXPECT_EQ(sentence::morae[j].moraEnd, plain[j].moraEnd) << c.with << " mora " << j;
            EXPECT_EQ(sentence::morae[j].pitchOnset, plain[j].pitchOnset) << c.with << " mora " << j;
            EXPECT_EQ(sentence::morae[j].pitchEnd, plain[j].pitchEnd) << c.with << " mora " << j;
        }
    }
}

}  // namespace
}  // namespace pelorin::synthesis::testing
