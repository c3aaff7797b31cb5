// What a parameter block becomes when it is handed to the engines.
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/analysis_options.h"
#include "analysis/char_table.h"
#include "analysis/dic_image_builder.h"
#include "frame/apply_params.h"
#include "frame/sign_table.h"
#include "pelorin.h"

namespace pelorin {
namespace {

// Records every SetEngineParam call in order as (id, value) and returns 3002 for the id held in
// refuse, 0 otherwise; refuse defaults to -1, which matches none of the ids these tests expect, so
// by default nothing is refused.
struct RecordedSynthesis : SynthesisSettings {
    std::vector<std::pair<int, int>> calls;
    int refuse = -1;  // an id whose values are refused
    int SetEngineParam(int id, int value) override {
        calls.emplace_back(id, value);
        return id == refuse ? 3002 : 0;
    }
};

// Starts from DefaultParams and overwrites only the listed indexes; if an index is listed twice,
// the later pair wins.
ParamBlock Block(std::initializer_list<std::pair<int, int>> fields) {
    ParamBlock block = DefaultParams();
    for (auto [index, value] : fields) block.value[index] = value;
    return block;
}

// Text analysis started on a small image whose character table holds the
// signs, so that every sign code is accepted.
class ApplyToAnalysisTest : public ::testing::Test {
protected:
    // The character table lists only the sign codes that CharIndex maps to an index of 0 or more,
    // each with {5}; codes it rejects are skipped.
    void SetUp() override {
        std::vector<testing::CharSpec> chars;
        for (int i = 0; i < kSignCount; ++i) {
            const auto code = static_cast<std::uint16_t>(kSigns[i].code);
            if (analysis::CharIndex(code) >= 0) chars.push_back({code, {5}});
        }
        // This code is not among kSigns, so the table holds something beyond the parameters' own
        // signs.
        chars.push_back({0x815B, {1}});  // ー, a sign of text analysis that the parameters do not list
        testing::WordSpec word;          // a word with a reading gives the engine its length maxima
        word.surface = testing::Codes("ア");
        word.reading = {5};
        // The indexed dictionary goes in under 1 and the character table under 7 of an otherwise
        // minimal image.
        image_ = testing::DictionaryImage::Minimal()
                     .Set(1, testing::BuildIndexedDictionary(0, {word}).body)
                     .Set(7, testing::BuildCharTable(chars))
                     .Build();
        // A failed start stops the test here, before any case runs against an analysis that is not
        // running.
        ASSERT_EQ(analysis::InitTextAnalysis(image_.data(), static_cast<std::uint32_t>(image_.size()), nullptr, 0,
                                             work_, sizeof work_),
                  analysis::kOk);
    }
    void TearDown() override { analysis::TermTextAnalysis(); }

    testing::Bytes image_;
    // The work area handed to InitTextAnalysis is a member so that it lives until TermTextAnalysis
    // in TearDown.
    alignas(8) std::uint8_t work_[0x20000];
};

TEST_F(ApplyToAnalysisTest, MapsReadingOptions) {
    struct Case {
        ParamBlock block;
        std::map<int, int> expected;
    } cases[] = {
        // Without Latin pronunciation tables ReadAlpha's 1 (the pronouncer)
        // is refused and the engine keeps 9.
        {DefaultParams(),
         {{1, 1}, {2, 1}, {8, 7}, {10, 9}, {11, 7}, {12, 7}, {13, 1}, {14, 1}, {15, 7}, {16, 1}, {17, 1}}},
        {Block({{kUnvoice, 0},
                {kReadTime, 0},
                {kReadDate, 0},
                {kReadTel, 0},
                {kReadMDate, 0},
                {kReadDay, 0},
                {kReadAlpha, 1},
                {kReadNum, 1},
                {kNasal, 0},
                {kFurigana, 0},
                {kFurigana2, 0}}),
         {{1, 0}, {2, 0}, {8, 1}, {10, 8}, {11, 0}, {12, 0}, {13, 0}, {14, 0}, {15, 0}, {16, 0}, {17, 0}}},
        {Block({{kReadAlpha, 2}, {kReadNum, 2}}),
         {{1, 1}, {2, 1}, {8, 0}, {10, 0}, {11, 7}, {12, 7}, {13, 1}, {14, 1}, {15, 7}, {16, 1}, {17, 1}}},
    };
    // All cases run against the same running analysis, one after another, and each lists the same
    // eleven options, so every check sees only the values its own block set. The furigana brackets
    // stay the same whatever the block holds.
    for (const Case& c : cases) {
        ApplyToAnalysis(c.block);
        std::map<int, int> options;
        // Only the option numbers listed in the expected map are read back, so the map comparison
        // covers exactly those.
        for (const auto& [option, value] : c.expected) options[option] = analysis::AnalysisOption(option);
        EXPECT_EQ(options, c.expected);
        EXPECT_EQ(analysis::FuriganaOpenChar(), 0x8179);
        EXPECT_EQ(analysis::FuriganaCloseChar(), 0x817A);
    }
}

// Every sign is switched off and then one is switched back on; exactly one sign code may then be
// reported as read, and it must be 0x8148.
TEST_F(ApplyToAnalysisTest, HandsEverySignByCode) {
    ParamBlock block = DefaultParams();
    for (int i = 0; i < kSignCount; ++i) block.value[kReadSignFirst + i] = 0;
    // FindSign gives the sign's position in kSigns, which is offset from kReadSignFirst to reach
    // its field in the block.
    block.value[kReadSignFirst + FindSign(0x8148)] = 1;
    ApplyToAnalysis(block);
    int read = 0;
    for (int i = 0; i < kSignCount; ++i)
        read += analysis::SignNotRead(static_cast<std::uint16_t>(kSigns[i].code)) ? 0 : 1;
    EXPECT_EQ(read, 1);
    EXPECT_FALSE(analysis::SignNotRead(0x8148));
}

TEST(ApplyToSynthesis, SpeedPitchAndTheRest) {
    RecordedSynthesis synthesis;
    const ParamBlock block = Block({{kSpeed, 0}, {kPitch, 9}, {kEmotion, 2}, {kIntonation, 3}, {kFilter, 1}});
    EXPECT_EQ(ApplyToSynthesis(block, synthesis), PL_OK);
    // The whole call sequence is compared, order included: this block yields nine calls, and
    // kSpeed 0 and kPitch 9 each produce two of them.
    const std::vector<std::pair<int, int>> expected = {{3, 0},  {12, -20}, {4, 9},  {14, 48}, {7, 2},
                                                       {10, 0}, {6, 3},    {15, 4}, {2, 0}};
    EXPECT_EQ(synthesis.calls, expected);
}

TEST(ApplyToSynthesis, EchoTakesTheEffectTableAndFallsBackToOff) {
    RecordedSynthesis synthesis;
    ApplyToSynthesis(Block({{kEffect, 2}}), synthesis);
    // Calls 5 to 7 (three calls) are the echo settings; with kEffect 2 they are (10,1), (8,20) and
    // (9,80).
    const std::vector<std::pair<int, int>> echo(synthesis.calls.begin() + 5, synthesis.calls.begin() + 8);
    EXPECT_EQ(echo, (std::vector<std::pair<int, int>>{{10, 1}, {8, 20}, {9, 80}}));

    RecordedSynthesis refusing;
    // Refusing id 9 makes the call (9,50) fail; the result becomes PL_ERR_SETTING_REJECTED, and
    // one more call, (10,0), follows it, so four calls are sliced from position 5.
    refusing.refuse = 9;
    EXPECT_EQ(ApplyToSynthesis(Block({{kEffect, 1}}), refusing), PL_ERR_SETTING_REJECTED);
    const std::vector<std::pair<int, int>> fallback(refusing.calls.begin() + 5, refusing.calls.begin() + 9);
    EXPECT_EQ(fallback, (std::vector<std::pair<int, int>>{{10, 1}, {8, 120}, {9, 50}, {10, 0}}));
}

}  // namespace
}  // namespace pelorin
