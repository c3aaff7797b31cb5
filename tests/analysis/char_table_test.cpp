#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "analysis/analysis_options.h"
#include "analysis/char_table.h"
#include "analysis/dic_image_builder.h"
#include "analysis/dictionary.h"

namespace pelorin::analysis {
namespace {

using testing::Bytes;
using testing::CharSpec;
using testing::Codes;
using testing::DictionaryImage;
using testing::Morae;
using testing::Units;

// Loads an image whose character table holds the given records.
class CharTableTest : public ::testing::Test {
protected:
    void Load(const std::vector<CharSpec>& chars) {
        image_ = DictionaryImage::Minimal().Set(7, testing::BuildCharTable(chars)).Build();
        ASSERT_EQ(LoadSystemDictionary(image_.data(), static_cast<uint32_t>(image_.size()), nullptr, 0), 0);
    }
    void TearDown() override {
        ResetAnalysisOptions();
        UnloadDictionaries();
    }

    // Records for every character of the texts, reading ア, so that none is blanked.
    static std::vector<CharSpec> Plain(const std::vector<std::string>& texts) {
        std::set<uint16_t> codes;
        for (const auto& t : texts)
            for (uint16_t c : Codes(t)) codes.insert(c);
        std::vector<CharSpec> chars;
        // Signs get a silent record, so that the rules meant for unread signs apply.
        for (uint16_t c : codes) chars.push_back(CharSpec{c, {5}, 0, 0, c >= 0x8140 && c <= 0x81FC});
        return chars;
    }

    Bytes image_;
};

TEST(CharIndex, MapsTheCodeRanges) {
    const std::pair<uint16_t, int> cases[] = {
        {0x8140, 0},    {0x817E, 62},   {0x817F, -1},   {0x8180, 64},   {0x81FC, 188},  {0x824C, 189},
        {0x824B, -1},   {0x82F1, 354},  {0x82F2, -1},   {0x8340, 355},  {0x83D6, 505},  {0x8440, 506},
        {0x84BE, 632},  {0x8540, -1},   {0x8740, 633},  {0x8799, 722},  {0x889F, 723},  {0x88FC, 816},
        {0x8940, 817},  {0x89FC, 1005}, {0x8A40, 1006}, {0x9FFC, 5163}, {0xE040, 5164}, {0xE9FC, 7053},
        {0xEA40, 7054}, {0xEAA4, 7154}, {0xEAA5, -1},   {0xEEEF, -1},   {0xFA40, -1},   {0x8930, -1},
    };
    for (const auto& [code, index] : cases) EXPECT_EQ(CharIndex(code), index) << std::hex << code;
    EXPECT_EQ(CharId(0x938C), 0x6000938Cu);
    EXPECT_EQ(CharId(0x817F), kNoWord);
    EXPECT_EQ(CharId(0xFA40), kNoWord);
}

TEST_F(CharTableTest, ReadingsFollowOneAliasAndSkipTheSilentMarker) {
    Load({
        CharSpec{0x938C, {50, 19, 7}, 3, 0, false},  // 東 トウ, attribute 3
        CharSpec{0x8B9E, {0}, 0, 0x938C, false},     // 京 as an alias of 東
        CharSpec{0x9373, {0}, 0, 0x8B9E, false},     // 都 → 京 → 東: a dead alias
        CharSpec{0x8E52, {0}, 0, 0x91E5, false},     // 山 → 大, which has no record
        CharSpec{0x815A, {}, 0, 0, true},            // 〇 silent with no reading
        CharSpec{0x8194, {98, 15}, 0, 0, true},      // ＃ silent, reading メカ
    });
    uint8_t buffer[8];
    EXPECT_EQ(CharReading(0x938C, 8, buffer, false), 3);
    EXPECT_EQ(Morae(buffer, buffer + 4), (Morae{50, 19, 7, 0}));
    EXPECT_EQ(CharReading(0x938C, 8, buffer, true), 3);
    EXPECT_EQ(Morae(buffer, buffer + 3), (Morae{50, 19, 1}));  // トウ lengthened
    EXPECT_EQ(CharReading(0x8B9E, 8, buffer, false), 3);       // through the alias
    EXPECT_EQ(CharAttribute(0x8B9E), 3);
    EXPECT_EQ(CharReading(0x9373, 8, buffer, false), 0);  // dead alias: empty, success
    EXPECT_EQ(CharAttribute(0x9373), 0);
    EXPECT_EQ(CharReading(0x8E52, 8, buffer, false), 0);
    EXPECT_EQ(CharReading(0x91BE, 8, buffer, false), 0);  // no record at all
    EXPECT_EQ(CharReading(0x8194, 8, buffer, false), 2);  // silent byte not part of it
    EXPECT_EQ(buffer[0], 98);
    EXPECT_EQ(CharReading(0x938C, 3, buffer, false), -1);  // needs 3 + 1
    EXPECT_EQ(CharReading(0x938C, 4, buffer, false), 3);
}

TEST_F(CharTableTest, SignDefaultsComeFromTheCharacterTable) {
    Load({
        CharSpec{0x8194, {98, 15}, 0, 0, false},  // ＃ read
        CharSpec{0x8195, {98, 15}, 0, 0, true},   // ＆ silent
        CharSpec{0x8196, {0}, 0, 0x8194, false},  // ＊ alias of a readable sign
        CharSpec{0x8197, {0}, 0, 0x8E52, false},  // ＠ dead alias
    });
    EXPECT_FALSE(SignNotRead(0x8194));
    EXPECT_TRUE(SignNotRead(0x8195));
    EXPECT_FALSE(SignNotRead(0x8196));
    EXPECT_TRUE(SignNotRead(0x8197));
    EXPECT_TRUE(SignNotRead(0x8198));  // § has no record
    EXPECT_TRUE(SignNotRead(0x938C));  // not a sign, no record: the same default rule
}

TEST(SignTable, Holds303SignsInTenGroups) {
    const int expected[kSignGroupCount] = {15, 21, 60, 4, 34, 14, 59, 24, 40, 32};
    int counts[kSignGroupCount] = {};
    std::set<uint16_t> codes;
    int lastGroup = 0;
    for (int i = 0; i < kSignCount; ++i) {
        ASSERT_GE(SignGroup(i), lastGroup);  // kept in group order
        lastGroup = SignGroup(i);
        ++counts[SignGroup(i)];
        codes.insert(SignCode(i));
    }
    EXPECT_EQ(codes.size(), 303u);
    for (int g = 0; g < kSignGroupCount; ++g) EXPECT_EQ(counts[g], expected[g]) << "group " << g;
    EXPECT_TRUE(codes.count(0x815B));  // ー is a sign here
    EXPECT_TRUE(codes.count(0xFA5B));  // ∵ of the IBM row
}

TEST_F(CharTableTest, SetSignReadByGroupAndByCodeAndTheLock) {
    Load({});
    int brackets = 0;
    for (int i = 0; i < kSignCount; ++i) brackets += SignGroup(i) == 7;
    ASSERT_EQ(brackets, 24);
    auto readableInGroup7 = [] {
        int n = 0;
        for (int i = 0; i < kSignCount; ++i) n += SignGroup(i) == 7 && !SignNotRead(SignCode(i));
        return n;
    };
    EXPECT_EQ(readableInGroup7(), 0);
    EXPECT_EQ(SetSignRead(7, 1), 0);
    EXPECT_EQ(readableInGroup7(), 24);
    EXPECT_EQ(SetSignRead(7, 0), 0);
    EXPECT_EQ(readableInGroup7(), 0);
    EXPECT_EQ(SetSignRead(0x8175, 1), 0);  // 「 alone
    EXPECT_EQ(readableInGroup7(), 1);
    EXPECT_EQ(SetSignRead(0x938C, 1), -1);  // not a sign
    // Option 4: every sign read and the setter refused; back to 0 restores the defaults.
    EXPECT_EQ(SetAnalysisOption(kOptionReadAllSigns, 1), 0);
    EXPECT_FALSE(SignNotRead(0x8176));
    EXPECT_EQ(SetSignRead(0x8176, 0), -1);
    EXPECT_EQ(SetAnalysisOption(kOptionReadAllSigns, 0), 0);
    EXPECT_TRUE(SignNotRead(0x8175));
    EXPECT_EQ(SetSignRead(0x8176, 1), 0);
}

struct NormalizeCase {
    const char* in;
    const char* out;
    int changed;
};

TEST_F(CharTableTest, NormalizeChunkRules) {
    const NormalizeCase cases[] = {
        {"ゝあゝ", "ゝああ", 1},  // ゝ at the start stays
        {"かゝカヽ", "かかカカ", 2},
        {"漢ゝ", "漢ゝ", 0},  // only after kana
        {"かゞはヾ", "かがはば", 2},
        {"がゞ", "がゞ", 0},  // already voiced
        {"っゞ", "っゞ", 0},  // small forms have no voiced form
        {"カ―", "カー", 1},
        {"１―", "１－", 1},
        {"カ――", "カ――", 0},  // a run of ― is left
        {"カ－", "カー", 1},
        {"カ－１", "カ－１", 0},  // before a digit
        {"１ー", "１－", 1},      // ー after a digit
        {"’ー", "’ー", 0},        // after ’ it stays
        {"ー", "－", 1},          // at the start
        {"漢ーカー", "漢ーカー", 0},
        {"ア＝カ", "ア、カ", 1},
        {"１＝２", "１＝２", 0},
        {"ファカァ", "ファカア", 1},  // ァ after フ stays small; after カ not
        {"ァ", "ァ", 0},              // after nothing
        {"ティテゥトゥ", "ティテウトゥ", 1},
        {"ウェシェキェ", "ウェシェキエ", 1},
        {"ふぁかぁ", "ふぁかあ", 1},
        {"ヴォコォ", "ヴォコオ", 1},
    };
    std::vector<std::string> texts;
    for (const auto& c : cases) texts.push_back(c.in), texts.push_back(c.out);
    Load(Plain(texts));
    for (const NormalizeCase& c : cases) {
        Units chars = Codes(c.in);
        EXPECT_EQ(NormalizeChunk(chars.data(), static_cast<int>(chars.size())), c.changed) << c.in;
        EXPECT_EQ(chars, Codes(c.out)) << c.in;
    }
}

TEST_F(CharTableTest, NormalizeBlanksUnknownCharactersAndResolvesAliases) {
    auto chars = Plain({"あ"});
    chars.push_back(CharSpec{0x8B9E, {0}, 0, 0x938C, false});  // 京 written for 東
    chars.push_back(CharSpec{0x938C, {50, 19, 7}, 0, 0, false});
    Load(chars);
    Units text = Codes("あ京漢東");
    EXPECT_EQ(NormalizeChunk(text.data(), static_cast<int>(text.size())), 2);
    EXPECT_EQ(text, Codes("あ東　東"));
}

TEST_F(CharTableTest, IterationAndDashRulesFollowTheSignFlags) {
    auto chars = Plain({"か"});
    chars.push_back(CharSpec{0x8154, {18}, 0, 0, false});  // ゝ has a reading: read by default
    Load(chars);
    Units text = Codes("かゝ");
    EXPECT_EQ(NormalizeChunk(text.data(), 2), 0);
    ASSERT_EQ(SetSignRead(0x8154, 0), 0);  // silenced: the rule applies again
    EXPECT_EQ(NormalizeChunk(text.data(), 2), 1);
    EXPECT_EQ(text, Codes("かか"));
}

}  // namespace
}  // namespace pelorin::analysis
