// Checks the voices in the built data folder: every group the inventory
// needs, derived tables within 1 MB, and every mora spoken by the engine in
// first and later position, before vowels, ﾝ, ｯ and the pause, devoiced
// where it can be, without a warning.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/scramble.h"
#include "inventory.h"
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

// Half-width katakana in UTF-8 to its single Shift-JIS byte; ASCII unchanged.
std::string ToShiftJis(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out += utf8[i++];
            continue;
        }
        const int codePoint = ((b & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F);
        out += static_cast<char>(codePoint - 0xFF61 + 0xA1);
        i += 3;
    }
    return out;
}

std::vector<std::uint8_t> ReadWhole(const std::string& path, bool scrambled) {
    std::vector<std::uint8_t> bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return bytes;
    for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<std::uint8_t>(c));
    std::fclose(f);
    if (scrambled) ScrambleBytes(bytes.data(), bytes.size());
    return bytes;
}

// The units' samples average out at zero: a voice whose rendering sat above
// zero would carry that offset into everything it says.
TEST_P(BuiltVoice, UnitsCarryNoOffset) {
    VoiceSummary voice;
    std::string error;
    ASSERT_TRUE(ReadVoice(kData, GetParam(), &voice, &error)) << error;
    const std::vector<std::uint8_t> wave = ReadWhole(kData + VoiceFileName(GetParam(), kVoiceWaveformFile), false);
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
    std::vector<std::uint8_t> images[kVoiceFileCount];
    for (int f : {kVoiceHeaderFile, kVoiceDurationFile, kVoicePitchFile, kVoiceFeatureFile}) {
        images[f] = ReadWhole(kData + VoiceFileName(kind, static_cast<VoiceFile>(f)), true);
        ASSERT_FALSE(images[f].empty()) << VoiceFileName(kind, static_cast<VoiceFile>(f));
    }
    std::FILE* wave = std::fopen((kData + VoiceFileName(kind, kVoiceWaveformFile)).c_str(), "rb");
    std::FILE* join = std::fopen((kData + VoiceFileName(kind, kVoiceJoinCostFile)).c_str(), "rb");
    ASSERT_NE(wave, nullptr);
    ASSERT_NE(join, nullptr);
    std::unique_ptr<std::uint32_t[]> area(new std::uint32_t[1 << 18]);
    ASSERT_EQ(engine::LoadVoice(images[kVoiceHeaderFile].data(), images[kVoiceHeaderFile].size(),
                                static_cast<int>(images[kVoiceDurationFile].size()), images[kVoiceDurationFile].data(),
                                images[kVoicePitchFile].data(), images[kVoicePitchFile].size(), kind), 0);
    ASSERT_EQ(engine::BuildUnitIndex(area.get(), 1 << 20, images[kVoiceFeatureFile].data(), images[kVoiceFeatureFile].size(), wave, join), 0);

    std::vector<std::string> failures;
    for (int code : InventoryCodes()) {
        if (IsDevoiced(code) || code == kCodeGeminate) continue;
        const std::string m = CodeName(code);
        std::vector<std::string> sentences = {m + ".", "ｱ" + m + ".", m + "ｱ.", "ｱ" + m + "ｲ.", "ｱ" + m + "ﾝ.",
                                              "ｱ" + m + "ｯﾀ.", "ｱ" + m + "ｯｻ.", "ｱ" + m + "ｶ."};
        if (DevoicedCode(code)) {
            sentences.push_back(m + ">ﾀ.");
            sentences.push_back("ｱ" + m + ">ﾀ.");
            sentences.push_back("ｱ" + m + ">ﾊ.");
        }
        for (const std::string& s : sentences) {
            int groups = 0;
            int rc = engine::ParseSymbols(ToShiftJis(s).c_str(), &groups);
            for (int g = 0; rc == 0 && g < groups; ++g) {
                int blocks = 0;
                rc = engine::SynthesizeGroup(g, &blocks);
            }
            if (rc != 0 || engine::EngineStatus() != 0)
                failures.push_back(s + " (" + std::to_string(rc) + ", status " + std::to_string(engine::EngineStatus()) + ")");
        }
    }
    engine::UnloadVoice();
    std::fclose(wave);
    std::fclose(join);
    for (const std::string& f : failures) ADD_FAILURE() << "kind " << kind << ": " << f;
}

INSTANTIATE_TEST_SUITE_P(Kinds, BuiltVoice, ::testing::Values(0, 1, 2));

}  // namespace
}  // namespace pelorin::voicebuild
