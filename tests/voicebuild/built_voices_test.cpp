// Checks the voices in the built data folder: every group the inventory
// needs, derived tables within 1 MB, and every mora spoken by the engine in
// first and later position, before vowels, ﾝ, ｯ and the pause, devoiced
// where it can be, without a warning.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/scramble.h"
#include "engine_voice.h"
#include "inventory.h"
#include "symbols.h"
#include "synthesis/synthesis.h"
#include "voice_files.h"
#include "voice_reader.h"

namespace pelorin::voicebuild {
namespace {

namespace engine = pelorin::synthesis;

const std::string kData = std::string(PELORIN_DATA_FOLDER) + "/";

class BuiltVoice : public ::testing::TestWithParam<int> {};

TEST_P(BuiltVoice, HasEveryGroupAndFitsTheTables) {
    VoiceSummary voice;
    std::string error;
    ASSERT_TRUE(ReadVoice(kData, GetParam(), &voice, &error)) << error;
    EXPECT_EQ(voice.rate, 22050);
    std::vector<std::pair<int, int>> missing, fallback;
    FindMissingGroups(voice, &missing, &fallback);
    for (const auto& [key, type] : missing) ADD_FAILURE() << "missing group " << key << "/" << type;
    EXPECT_LE(DerivedTableSize(voice.units.size(), voice.groups.size()), 1u << 20);
    EXPECT_LE(voice.units.size(), 32767u);
}

// The units' samples average out at zero: a voice whose rendering sat above
// zero would carry that offset into everything it says.
TEST_P(BuiltVoice, UnitsCarryNoOffset) {
    VoiceImages images;
    VoiceSummary voice;
    std::string error;
    ASSERT_TRUE(ReadVoiceImages(kData, GetParam(), &images, &error)) << error;
    ASSERT_TRUE(ParseVoiceImages(images, &voice, &error)) << error;
    const std::vector<std::uint8_t>& wave = images.files[kVoiceWaveformFile];
    double sum = 0;
    long long count = 0;
    for (const IndexedUnit& u : voice.units) {
        for (int i = 0; i < u.samples; ++i) {
            const std::size_t at = u.waveOffset + 2 * static_cast<std::size_t>(i);
            ASSERT_LT(at + 1, wave.size());
            sum += static_cast<std::int16_t>((wave[at] | wave[at + 1] << 8) ^ kWaveformMask);
            ++count;
        }
    }
    ASSERT_GT(count, 0);
    EXPECT_LT(std::abs(sum / static_cast<double>(count)), 30.0) << "kind " << GetParam();
}

TEST_P(BuiltVoice, SpeaksEveryMoraInItsContexts) {
    const int kind = GetParam();
    EngineVoice voice;
    std::string error;
    ASSERT_TRUE(voice.Load(kData, kind, &error)) << error;

    std::vector<std::string> failures;
    for (int code : InventoryCodes()) {
        if (IsDevoiced(code) || code == kCodeGeminate) continue;
        const std::string m = CodeName(code);
        std::vector<std::string> sentences = {m + ".",        "ｱ" + m + ".",   m + "ｱ.",        "ｱ" + m + "ｲ.",
                                              "ｱ" + m + "ﾝ.", "ｱ" + m + "ｯﾀ.", "ｱ" + m + "ｯｻ.", "ｱ" + m + "ｶ."};
        if (DevoicedCode(code)) {
            sentences.push_back(m + ">ﾀ.");
            sentences.push_back("ｱ" + m + ">ﾀ.");
            sentences.push_back("ｱ" + m + ">ﾊ.");
        }
        for (const std::string& s : sentences) {
            int groups = 0;
            int rc = engine::ParseSymbols(HalfWidthToShiftJis(s).c_str(), &groups);
            for (int g = 0; rc == 0 && g < groups; ++g) {
                int blocks = 0;
                rc = engine::SynthesizeGroup(g, &blocks);
            }
            if (rc != 0 || engine::EngineStatus() != 0)
                failures.push_back(s + " (" + std::to_string(rc) + ", status " +
                                   std::to_string(engine::EngineStatus()) + ")");
        }
    }
    for (const std::string& f : failures) ADD_FAILURE() << "kind " << kind << ": " << f;
}

INSTANTIATE_TEST_SUITE_P(Kinds, BuiltVoice, ::testing::Values(0, 1, 2));

}  // namespace
}  // namespace pelorin::voicebuild
