// What a parameter block becomes when it is handed to the engines.
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "frame/apply_params.h"
#include "frame/sign_table.h"
#include "pelorin.h"

namespace pelorin {
namespace {

struct RecordedAnalysis : AnalysisSettings {
    std::map<int, int> options;
    std::map<int, int> signs;
    int open = 0;
    int close = 0;
    void SetAnalysisOption(int option, int value) override { options[option] = value; }
    void SetSignRead(int code, int flag) override { signs[code] = flag; }
    void SetFuriganaOpen(int code) override { open = code; }
    void SetFuriganaClose(int code) override { close = code; }
};

struct RecordedSynthesis : SynthesisSettings {
    std::vector<std::pair<int, int>> calls;
    int refuse = -1;  // an id whose values are refused
    int SetEngineParam(int id, int value) override {
        calls.emplace_back(id, value);
        return id == refuse ? 3002 : 0;
    }
};

ParamBlock Block(std::initializer_list<std::pair<int, int>> fields) {
    ParamBlock block = DefaultParams();
    for (auto [index, value] : fields) block.value[index] = value;
    return block;
}

TEST(ApplyToAnalysis, MapsReadingOptions) {
    struct Case {
        ParamBlock block;
        std::map<int, int> expected;
    } cases[] = {
        {DefaultParams(), {{1, 1}, {2, 1}, {8, 7}, {10, 1}, {11, 7}, {12, 7}, {13, 1}, {14, 1}, {15, 7}, {16, 1}, {17, 1}}},
        {Block({{kUnvoice, 0}, {kReadTime, 0}, {kReadDate, 0}, {kReadTel, 0}, {kReadMDate, 0}, {kReadDay, 0},
                {kReadAlpha, 1}, {kReadNum, 1}, {kNasal, 0}, {kFurigana, 0}, {kFurigana2, 0}}),
         {{1, 0}, {2, 0}, {8, 1}, {10, 8}, {11, 0}, {12, 0}, {13, 0}, {14, 0}, {15, 0}, {16, 0}, {17, 0}}},
        {Block({{kReadAlpha, 2}, {kReadNum, 2}}),
         {{1, 1}, {2, 1}, {8, 0}, {10, 0}, {11, 7}, {12, 7}, {13, 1}, {14, 1}, {15, 7}, {16, 1}, {17, 1}}},
    };
    for (const Case& c : cases) {
        RecordedAnalysis analysis;
        ApplyToAnalysis(c.block, analysis);
        EXPECT_EQ(analysis.options, c.expected);
        EXPECT_EQ(analysis.open, 0x8179);
        EXPECT_EQ(analysis.close, 0x817A);
    }
}

TEST(ApplyToAnalysis, HandsEverySignByCode) {
    ParamBlock block = DefaultParams();
    block.value[kReadSignFirst + FindSign(0x8148)] = 1;
    RecordedAnalysis analysis;
    ApplyToAnalysis(block, analysis);
    ASSERT_EQ(analysis.signs.size(), static_cast<size_t>(kSignCount));
    int on = 0;
    for (auto [code, flag] : analysis.signs) on += flag;
    EXPECT_EQ(on, 1);
    EXPECT_EQ(analysis.signs[0x8148], 1);
}

TEST(ApplyToSynthesis, SpeedPitchAndTheRest) {
    RecordedSynthesis synthesis;
    const ParamBlock block = Block({{kSpeed, 0}, {kPitch, 9}, {kEmotion, 2}, {kIntonation, 3}, {kFilter, 1}});
    EXPECT_EQ(ApplyToSynthesis(block, synthesis), PL_OK);
    const std::vector<std::pair<int, int>> expected = {{3, 0}, {12, -20}, {4, 9}, {14, 48}, {7, 2},
                                                       {10, 0}, {6, 3},    {15, 4}, {2, 0}};
    EXPECT_EQ(synthesis.calls, expected);
}

TEST(ApplyToSynthesis, EchoTakesTheEffectTableAndFallsBackToOff) {
    RecordedSynthesis synthesis;
    ApplyToSynthesis(Block({{kEffect, 2}}), synthesis);
    const std::vector<std::pair<int, int>> echo(synthesis.calls.begin() + 5, synthesis.calls.begin() + 8);
    EXPECT_EQ(echo, (std::vector<std::pair<int, int>>{{10, 1}, {8, 20}, {9, 80}}));

    RecordedSynthesis refusing;
    refusing.refuse = 9;
    EXPECT_EQ(ApplyToSynthesis(Block({{kEffect, 1}}), refusing), PL_ERR_SETTING_REJECTED);
    const std::vector<std::pair<int, int>> fallback(refusing.calls.begin() + 5, refusing.calls.begin() + 9);
    EXPECT_EQ(fallback, (std::vector<std::pair<int, int>>{{10, 1}, {8, 120}, {9, 50}, {10, 0}}));
}

}  // namespace
}  // namespace pelorin
