// Waveform generation, block output and the engine parameters.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "synthesis/engine.h"
#include "synthesis/engine_fixture.h"
#include "synthesis/sentence.h"
#include "synthesis/waveform.h"

namespace pelorin::synthesis::testing {
namespace {

class WaveformTest : public EngineTest {};

// Expected length and hash of the output of EveryBuildProducesTheSameSamples. Any change to the
// arithmetic of synthesis or to that test's parameters changes them.
constexpr std::size_t kGoldenSampleCount = 52052;
constexpr std::uint64_t kGoldenHash = 16947061041526093976ull;

// Concatenates n copies of s; n of zero or less gives an empty string.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Sums squares in 64 bits. A full-scale sample squares to about 1.07e9, so a few samples would
// already overflow 32 bits.
long long Energy(const std::vector<std::int16_t>& samples) {
    long long e = 0;
    for (std::int16_t s : samples) e += static_cast<long long>(s) * s;
    return e;
}

TEST_F(WaveformTest, SpeaksASentenceDeterministically) {
    int groups = 0;
    // The single '|' splits the sentence into the two groups asserted next.
    ASSERT_EQ(Parse("ｺﾝﾆﾁﾜ/ｷｮｰﾜ|ｲｲ'ﾃﾝｷ/ﾃﾞｽﾈ?", &groups), 0);
    ASSERT_EQ(groups, 2);
    std::vector<std::int16_t> first = Speak(groups);
    ASSERT_FALSE(first.empty());
    // Output comes in whole 44-sample blocks.
    EXPECT_EQ(first.size() % 44, 0u);
    EXPECT_GT(Energy(first), 0);
    // The sentence lasts about as long as its morae plus lead-in, pause and tails.
    const double seconds = first.size() / 22050.0;
    const double spoken =
        sentence::groups[0].endTime / 16384.0 + (sentence::groups[1].endTime - sentence::groups[1].startTime) / 16384.0;
    EXPECT_GT(seconds, spoken);
    EXPECT_LT(seconds, spoken + 0.25 + 0.2 + 0.2);

    // Parsing and speaking again must reproduce identical samples, so nothing left over from the
    // first run may affect the second.
    ASSERT_EQ(Parse("ｺﾝﾆﾁﾜ/ｷｮｰﾜ|ｲｲ'ﾃﾝｷ/ﾃﾞｽﾈ?", &groups), 0);
    EXPECT_EQ(Speak(groups), first);
}

// The output is integer arithmetic throughout: every platform's build must
// produce these very samples (the Windows build runs this test under Wine).
TEST_F(WaveformTest, EveryBuildProducesTheSameSamples) {
    // Non-default parameters and a shelving filter are set before speaking so that the golden hash
    // covers those paths as well.
    ASSERT_EQ(SetEngineParam(7, 2), 0);
    ASSERT_EQ(SetEngineParam(10, 1), 0);
    ASSERT_EQ(SetEngineParam(8, 50), 0);
    ASSERT_EQ(SetEngineParam(9, 40), 0);
    ASSERT_EQ(SetEngineParam(5, 7), 0);
    ASSERT_EQ(SetEngineParam(15, 4), 0);
    ASSERT_EQ(DesignShelvingFilter(2000, 0, 5), 0);
    int groups = 0;
    ASSERT_EQ(Parse("ｺﾝﾆﾁﾜ/ｷｮｰﾜ|ｲｲ'ﾃﾝｷ/ﾃﾞｽﾈ?", &groups), 0);
    std::vector<std::int16_t> samples = Speak(groups);
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a over the sample bytes
    for (std::int16_t s : samples) {
        // The low byte is hashed before the high byte whatever the host byte order. Masking the
        // promoted value gives the two's-complement bytes of negative samples.
        for (int byte : {s & 0xFF, (s >> 8) & 0xFF})
            hash = (hash ^ static_cast<std::uint64_t>(byte)) * 1099511628211ull;
    }
    EXPECT_EQ(samples.size(), kGoldenSampleCount);
    EXPECT_EQ(hash, kGoldenHash);
}

TEST_F(WaveformTest, UnchangedUnitsAreCopiedWithTheirOwnShape) {
    TestVoice v = CompleteVoice();
    // No unit reaches the threshold, so every unit is copied unmodified. The default voice
    // reshapes units, so its output must differ.
    v.modifyThreshold = 1e9f;  // no unit reaches it
    Load(v);
    int groups = 0;
    ASSERT_EQ(Parse("ｶﾞｯｺｳﾆ/ｲｷﾏｼﾀ.", &groups), 0);
    std::vector<std::int16_t> unchanged = Speak(groups);
    ASSERT_FALSE(unchanged.empty());
    EXPECT_GT(Energy(unchanged), 0);
    Load(CompleteVoice());
    ASSERT_EQ(Parse("ｶﾞｯｺｳﾆ/ｲｷﾏｼﾀ.", &groups), 0);
    EXPECT_NE(Speak(groups), unchanged);
}

// Index of the first nonzero sample, or kGroupBufferSamples if the whole buffer is silent.
int FirstSound(const std::int16_t* buffer) {
    int i = 0;
    while (i < waveform::kGroupBufferSamples && buffer[i] == 0) ++i;
    return i;
}

TEST_F(WaveformTest, GroupsStartAfterTheLeadInAndTheirPause) {
    int groups = 0, blocks = 0;
    ASSERT_EQ(Parse("ｱ|@250ｱ.", &groups), 0);
    ASSERT_EQ(SynthesizeGroup(0, &blocks), 0);
    const int first = FirstSound(waveform::GroupBuffer());
    // The first sound may start up to 480 samples before the lead-in, never after it.
    EXPECT_LE(first, waveform::kLeadIn);
    EXPECT_GE(first, waveform::kLeadIn - 480);  // only the first unit's backward fade
    ASSERT_EQ(SynthesizeGroup(1, &blocks), 0);
    // The "@250" pause delays the second group's first sound by 250 ms at 22 samples per ms, which
    // is 5500 samples.
    EXPECT_EQ(FirstSound(waveform::GroupBuffer()), first + 250 * 22);
}

struct FailureCase {
    const char* name;
    float basePitch;
    std::string symbols;
    int status;
};

TEST_F(WaveformTest, GroupsThatCannotBeRenderedAreRefused) {
    // 100 morae of 499 ms: about 50 s, past the 1,048,576-sample group buffer.
    std::string tooLong = Repeat(Repeat("ｱ@0,499", 25) + "/", 3) + Repeat("ｱ@0,499", 25) + ".";
    // A base pitch of 0 fails with 9012; 4000 fails with 9002; and the 50 s sentence at a normal
    // pitch overflows the group buffer with 9013.
    const FailureCase cases[] = {
        {"zero pitch", 0.0f, "ｱｲ.", 9012},
        {"nine marks in a block", 4000.0f, "ｱｲ.", 9002},
        {"group buffer", 120.0f, tooLong, 9013},
    };
    for (const FailureCase& c : cases) {
        TestVoice v = CompleteVoice();
        // Every base pitch entry is overwritten, so no entry keeps the voice's own pitch.
        std::fill(std::begin(v.basePitch), std::end(v.basePitch), c.basePitch);
        Load(v);
        // Starting blocks at -1 proves that SynthesizeGroup writes 0 on failure rather than
        // leaving it alone.
        int groups = 0, blocks = -1;
        ASSERT_EQ(Parse(c.symbols, &groups), 0) << c.name;
        EXPECT_EQ(SynthesizeGroup(0, &blocks), 2005) << c.name;
        EXPECT_EQ(blocks, 0) << c.name;
        EXPECT_EQ(EngineStatus(), c.status) << c.name;
        std::int16_t out[44];
        EXPECT_EQ(OutputBlock(0, 0, out), 3002) << c.name;  // nothing to output
    }
}

TEST_F(WaveformTest, UnreadableWaveformFailsTheGroup) {
    TestVoice v = CompleteVoice();
    for (TestUnit& u : v.units) {
        // The waveform offset lies past the end of the file, so reading the unit fails and the
        // group reports 9010.
        if (u.key == 1 && u.type == 10) u.waveOffsetOverride = 100000000;  // past the end of the file
    }
    Load(v);
    int groups = 0, blocks = 0;
    ASSERT_EQ(Parse("ｱ.", &groups), 0);
    EXPECT_EQ(SynthesizeGroup(0, &blocks), 2005);
    EXPECT_EQ(EngineStatus(), 9010);
}

TEST_F(WaveformTest, WarningsFromParsingStopSynthesis) {
    int groups = 0, blocks = 0;
    // Parsing succeeds but leaves a warning status, and synthesis then refuses the group.
    ASSERT_EQ(Parse("ｱ@300,300.", &groups), 0);  // 9007
    EXPECT_EQ(SynthesizeGroup(0, &blocks), 2005);
    ASSERT_EQ(Parse("ｱ.", &groups), 0);  // the next sentence starts clean
    EXPECT_EQ(SynthesizeGroup(0, &blocks), 0);
    // The sentence has only group 0, so index 1 is refused with 3002.
    EXPECT_EQ(SynthesizeGroup(1, &blocks), 3002);
    // A trailing group without morae is silence of lead-in and tail only.
    ASSERT_EQ(Parse("ｱ|.", &groups), 0);
    ASSERT_EQ(groups, 2);
    ASSERT_EQ(SynthesizeGroup(1, &blocks), 0);
    // Lead-in, plus a 250 ms pause (5500 samples), plus 20 tail blocks (880 samples), divided into
    // 44-sample blocks, plus one.
    EXPECT_EQ(blocks, (waveform::kLeadIn + 250 * 22 + 20 * 44) / 44 + 1);
}

TEST(WindowWeight, FallsLinearlyInQ14) {
    struct Case {
        int length, distance, weight;
    };
    // The weights match 16384 * (length - distance) / length truncated. For example, 183 at 91
    // gives 16384 * 92 / 183 = 8236, and length 4 loses 4096 per step. Length 2000 at distance 1
    // gives the same 16368 as length 1024.
    for (Case c : {Case{4, 1, 12288}, Case{4, 2, 8192}, Case{4, 3, 4096}, Case{4, 4, 0}, Case{1024, 1023, 16},
                   Case{2000, 1, 16368}, Case{1024, 1, 16368}, Case{183, 91, 8236}}) {
        EXPECT_EQ(waveform::WindowWeight(c.length, c.distance), c.weight) << c.length << " / " << c.distance;
    }
}

TEST(SpreadSource, RepeatsPeriodsForLongTargetsAndSkipsForShortOnes) {
    struct Case {
        int s, m;
        std::vector<int> sources;
    };
    // Target periods spread across the source periods. When there are more targets, source periods
    // repeat (3 over 7 gives 0,1,1,1,2,2,2). When there are fewer, some are skipped (5 over 3
    // gives 0,2,4). A source count of 0 maps every target to 0.
    const Case cases[] = {
        {4, 4, {0, 1, 2, 3}},          {1, 3, {0, 0, 0}}, {0, 2, {0, 0}},
        {3, 7, {0, 1, 1, 1, 2, 2, 2}}, {5, 3, {0, 2, 4}}, {2, 5, {0, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        std::vector<int> got;
        for (int k = 0; k < c.m; ++k) got.push_back(waveform::SpreadSource(k, c.s, c.m));
        EXPECT_EQ(got, c.sources) << c.s << " over " << c.m;
    }
}

// Peaks of the synthetic periods (cosine pulses that start at each mark)
// in the group buffer, and the most common distance between them.
int CommonPeakDistance(const std::int16_t* buffer, int end) {
    std::vector<int> peaks;
    // A peak is a sample above 6000 that is no lower than its left neighbour and higher than its
    // right one.
    for (int i = 1; i + 1 < end; ++i) {
        if (buffer[i] > 6000 && buffer[i] >= buffer[i - 1] && buffer[i] > buffer[i + 1]) peaks.push_back(i);
    }
    std::vector<int> counts(1000, 0);
    for (std::size_t i = 1; i < peaks.size(); ++i) {
        int d = peaks[i] - peaks[i - 1];
        if (d < 1000) ++counts[d];
    }
    // Distances of 1000 or more are ignored. On a tie, max_element returns the smallest distance.
    return static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

TEST_F(WaveformTest, ReshapedUnitsFollowThePitchOfTheModel) {
    // Source periods are 184 samples; the targets ask for other pitches.
    struct Case {
        const char* symbols;
        int period;
    };
    // The expected periods are integer divisions of 22050: 220, 147 and 137 samples.
    for (Case c : {Case{"P2ｱｱｱ.", 22050 / 100}, Case{"P8ｱｱｱ.", 22050 / 150}, Case{"P9ｱｱｱ.", 22050 / 160}}) {
        int groups = 0, blocks = 0;
        ASSERT_EQ(Parse(c.symbols, &groups), 0);
        ASSERT_EQ(SynthesizeGroup(0, &blocks), 0);
        EXPECT_EQ(CommonPeakDistance(waveform::GroupBuffer(), blocks * 44), c.period) << c.symbols;
    }
}

TEST_F(WaveformTest, VoicedPlosivesCanKeepTheirRecordedPeriods) {
    // "ﾊﾞ" has two recorded consonant periods of 184 samples; the target
    // asks for 220.  With the voice's flag the consonant keeps 184.
    for (int keep : {0, 1}) {
        TestVoice v = CompleteVoice();
        v.keepPlosivePeriods = keep;
        Load(v);
        int groups = 0, blocks = 0;
        ASSERT_EQ(Parse("P2ﾊﾞ.", &groups), 0);
        ASSERT_EQ(SynthesizeGroup(0, &blocks), 0);
        const std::int16_t* b = waveform::GroupBuffer();
        std::vector<int> peaks;
        // Only the first two peaks are collected: the consonant's two periods.
        for (int i = 1; i + 1 < blocks * 44 && peaks.size() < 2; ++i) {
            if (b[i] > 6000 && b[i] >= b[i - 1] && b[i] > b[i + 1]) peaks.push_back(i);
        }
        ASSERT_EQ(peaks.size(), 2u);
        EXPECT_EQ(peaks[1] - peaks[0], keep ? 184 : 220) << "flag " << keep;
    }
}

// Longest run of zero samples between the first and the last sound.
int LongestInnerSilence(const std::int16_t* b, int end) {
    // Leading and trailing zeros are trimmed first. An all-zero buffer gives 0.
    int first = 0, last = end - 1;
    while (first < end && b[first] == 0) ++first;
    while (last > first && b[last] == 0) --last;
    int longest = 0, run = 0;
    for (int i = first; i <= last; ++i) {
        run = b[i] == 0 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

TEST_F(WaveformTest, GeminateClosureIsSilenceOfItsDuration) {
    int groups = 0, blocks = 0;
    ASSERT_EQ(Parse("ｶｯﾀ.", &groups), 0);
    ASSERT_EQ(SynthesizeGroup(0, &blocks), 0);
    // The closure lasts 60 ms (1320 samples); the fades around it take at
    // most one source period on each side.
    const int closure = LongestInnerSilence(waveform::GroupBuffer(), blocks * 44);
    // Fades may eat up to one 184-sample period on each side of the 1320-sample closure.
    EXPECT_GT(closure, 1320 - 2 * 184);
    EXPECT_LE(closure, 1320);
    ASSERT_EQ(Parse("ｶﾀ.", &groups), 0);
    ASSERT_EQ(SynthesizeGroup(0, &blocks), 0);
    // Without the geminate, no gap inside the sound reaches 50 samples.
    EXPECT_LT(LongestInnerSilence(waveform::GroupBuffer(), blocks * 44), 50);
}

struct ParamCase {
    int id, value, result;
};

TEST_F(WaveformTest, EngineParametersKeepTheirRanges) {
    // The rows pair the last accepted value with the first refused one, for example id 0 takes 9
    // but not 10, and id 12 takes -50 but not -51. Unknown ids 16 and -1 are refused.
    const ParamCase cases[] = {
        {0, 9, 0},       {0, 10, 3002}, {3, -1, 3002},  {7, 3, 0},     {7, 4, 3002},  {8, 0, 3002},    {8, 190, 0},
        {9, 101, 3002},  {10, 2, 3002}, {11, 49, 3002}, {11, 200, 0},  {12, -50, 0},  {12, -51, 3002}, {14, 100, 0},
        {14, 101, 3002}, {15, 4, 0},    {15, 5, 3002},  {16, 0, 3002}, {-1, 0, 3002},
    };
    for (const ParamCase& c : cases) {
        EXPECT_EQ(SetEngineParam(c.id, c.value), c.result) << "id " << c.id << " value " << c.value;
        if (c.result == 0) {
            // An accepted value can be read back unchanged.
            EXPECT_EQ(engine::ParamValue(c.id), c.value);
        }
    }
    EXPECT_EQ(EngineStatus(), 3002);  // a refused value is also left in the status
}

}  // namespace
}  // namespace pelorin::synthesis::testing
