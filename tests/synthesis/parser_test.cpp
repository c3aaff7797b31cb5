// Symbol string parsing: mora inventory, marks, limits and error codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "synthesis/engine_fixture.h"
#include "synthesis/sentence.h"

namespace pelorin::synthesis::testing {
namespace {

// Reads the code of each mora the most recent parse left in sentence::morae, up to info.moraCount,
// so it reflects only the last Parse call.
std::vector<int> Codes() {
    std::vector<int> codes;
    for (int i = 0; i < sentence::info.moraCount; ++i) codes.push_back(sentence::morae[i].code);
    return codes;
}

// n copies of s.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

class ParserTest : public EngineTest {};

struct MoraCase {
    const char* symbols;
    std::vector<int> codes;
};

// Each string is parsed on its own and must give exactly these codes. For example, "ｷﾞｬ." is read
// as one mora (109), while "ｷﾞｽ." splits into ｷﾞ (49) and ｽ (13).
TEST_F(ParserTest, ReadsTheLongestKnownKanaSequence) {
    const MoraCase cases[] = {
        {"ｺﾝﾆﾁﾜ.", {10, 152, 24, 17, 47}},
        {"ｷﾞｬ.", {109}},
        {"ｷﾞｽ.", {49, 13}},
        {"ﾁﾞｼﾞ.", {54, 54}},
        {"ｶｧ.", {6, 1}},  // lone small kana read full size
        {"ｬｭｮｨ.", {38, 39, 41, 2}},
        {"ｳﾞｫｦｯﾝ.", {165, 137, 151, 152}},
        {"ｷ>ﾀ.", {171, 16}},  // devoiced form
        {"ﾅ>.", {23}},        // no devoiced form: mark dropped
        {"ｼｭ>ﾋﾟ>ﾌ.", {181, 179, 30}},
        {"ｱ@20,30+5,6ｲ.", {1, 2}},  // duration and pitch clauses
    };
    for (const MoraCase& c : cases) {
        ASSERT_EQ(Parse(c.symbols), 0) << c.symbols;
        EXPECT_EQ(Codes(), c.codes) << c.symbols;
        // Even the cases with ">" expect devoiced to stay 0; the devoiced form shows up as a
        // different code instead (ｷ> gives 171, where ｷ alone gives 16).
        for (int i = 0; i < sentence::info.moraCount; ++i) EXPECT_EQ(sentence::morae[i].devoiced, 0);
    }
}

struct ErrorCase {
    std::string symbols;
    int code;
};

TEST_F(ParserTest, RejectsMalformedStringsWithTheirCodes) {
    // Each string goes one past a single limit: 11 phrases in one group, 32 groups, 31 morae in a
    // phrase, 101 morae in a group (4 x 25 + 1).
    std::string elevenPhrases = Repeat("ｱ/", 10) + "ｱ.";
    std::string thirtyTwoGroups = Repeat("ｱ|", 31) + "ｱ.";
    std::string phraseOf31 = Repeat("ｱ", 31) + ".";
    std::string groupOf101 = Repeat(Repeat("ｱ", 25) + "/", 4) + "ｱ.";
    // 20 groups of 100 morae plus 25 + 24 gives 2049 morae, with each phrase and group kept within
    // its own limit.
    std::string morae2049 = Repeat(Repeat(Repeat("ｱ", 25) + "/", 3) + Repeat("ｱ", 25) + "|", 20) + Repeat("ｱ", 25) +
                            "/" + Repeat("ｱ", 24) + ".";
    // 12 groups of 10 phrases plus 8 gives 128 phrases over 13 groups, with no group above 10
    // phrases.
    std::string phrases128 = Repeat(Repeat("ｱ/", 9) + "ｱ|", 12) + Repeat("ｱ/", 7) + "ｱ.";
    const ErrorCase cases[] = {
        {"ｱ", 1004},
        {"ﾊﾞ!.", 1003},
        {"Sｱ.", 1001},
        {"ｱSｱ.", 1003},
        {"ﾞ.", 1002},
        {"ｱ@12.", 1002},
        {"ｱ+1.", 1002},
        {"ｱK1.", 1012},
        {"ｱB1.", 1003},
        {"ｱ ｲ.", 1003},
        {elevenPhrases, 1008},
        {thirtyTwoGroups, 1006},
        {phraseOf31, 1010},
        {groupOf101, 1009},
        {morae2049, 1005},
        {phrases128, 1007},
        {"ｱ" + Repeat("K12", 1400), 1004},
    };
    // Only the first 40 bytes are printed, so that the failure message for a string thousands of
    // bytes long stays short.
    for (const ErrorCase& c : cases) EXPECT_EQ(Parse(c.symbols), c.code) << c.symbols.substr(0, 40);
    // A null symbol string is refused with 3002 before any parsing.
    EXPECT_EQ(ParseSymbols(nullptr, nullptr), 3002);
}

TEST_F(ParserTest, LimitsJustBelowTheErrorsAreAccepted) {
    int groups = 0;
    // 31 groups is one below the 32 that gives 1006.
    EXPECT_EQ(Parse(Repeat("ｱ|", 30) + "ｱ.", &groups), 0);
    EXPECT_EQ(groups, 31);
    // One group of 10 phrases, the last with 30 morae: 9 + 30 = 39 morae, each count just under
    // its limit.
    EXPECT_EQ(Parse(Repeat("ｱ/", 9) + Repeat("ｱ", 30) + "."), 0);
    EXPECT_EQ(sentence::groups[0].phraseCount, 10);
    EXPECT_EQ(sentence::groups[0].moraCount, 39);
}

TEST_F(ParserTest, BuildsGroupsPhrasesAndPauses) {
    int groups = 0;
    // The ";" also ends a group, which is why the string gives 5 groups.
    ASSERT_EQ(Parse("S2p7ｱ'3ｲ/8ｳK12|@250ｴ;ｵ|3ｶ|@255ｷ?7", &groups), 0);
    ASSERT_EQ(groups, 5);
    const GroupRecord* g = sentence::groups;
    EXPECT_EQ(g[0].speed, 2);
    EXPECT_EQ(g[0].pitch, 7);
    EXPECT_EQ(g[0].volume, 5);
    EXPECT_EQ(g[0].phraseCount, 2);
    EXPECT_EQ(g[0].moraCount, 3);
    EXPECT_EQ(g[1].speed, 5);  // prefixes hold for their own group only
    // Pauses: explicit 250 ms is stored as 260; ";" gives level 0; the
    // explicit pause holds until the next "|".
    const int pauses[] = {3, 260, 260, 3, 260};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(g[i].pause, pauses[i]) << "group " << i;
    const PhraseRecord* p = sentence::phrases;
    EXPECT_EQ(p[0].level, 3);  // "'3" lowers the level by 2
    EXPECT_EQ(p[0].accent, 1);
    EXPECT_EQ(p[1].level, 8);
    EXPECT_EQ(p[1].kValue, 12);
    EXPECT_EQ(sentence::info.question, 1);
    EXPECT_EQ(sentence::info.endLevel, 7);
}

TEST_F(ParserTest, PauseLevelFollowsTheShiftParameter) {
    // Parameter 1 shifts every numeric pause level: with a shift of 8, level 1 gives 1 + 8 - 5 =
    // 4, and level 7 gives 10, which is clamped to 9.
    ASSERT_EQ(SetEngineParam(1, 8), 0);
    ASSERT_EQ(Parse("ｱ|ｲ|1ｳ|7ｴ."), 0);
    EXPECT_EQ(sentence::groups[1].pause, 8);  // 5 + 8 - 5
    EXPECT_EQ(sentence::groups[2].pause, 4);
    EXPECT_EQ(sentence::groups[3].pause, 9);  // clamped
}

TEST_F(ParserTest, EmptyPhrasesAreDropped) {
    // Slashes at the start, the end and side by side open phrases with no morae, and none of these
    // is counted.
    ASSERT_EQ(Parse("/ｱ//ｲ/."), 0);
    EXPECT_EQ(sentence::info.phraseCount, 2);
    EXPECT_EQ(sentence::groups[0].phraseCount, 2);
    EXPECT_EQ(sentence::phrases[1].firstMora, 1);
}

TEST_F(ParserTest, LongVowelTakesTheCodeOfTheVoiceTable) {
    ASSERT_EQ(Parse("ｱｰｶｰ."), 0);
    // The long marks take the vowel code of the mora before them (1 for ｱ, and also for ｶ); only
    // the marks get the longVowel flag.
    EXPECT_EQ(Codes(), (std::vector<int>{1, 1, 6, 1}));
    EXPECT_EQ(sentence::morae[0].longVowel, 0);
    EXPECT_EQ(sentence::morae[1].longVowel, 1);
    EXPECT_EQ(sentence::morae[3].longVowel, 1);
    ASSERT_EQ(Parse("ｰｱ."), 0);  // a sentence-initial mark reads as ｳ
    EXPECT_EQ(Codes(), (std::vector<int>{3, 1}));
    EXPECT_EQ(sentence::morae[0].longVowel, 0);
    // The table's 6 is ﾝ and 0 is ｯ; neither can be lengthened.
    EXPECT_EQ(Parse("ﾝｰ."), 4001);
    EXPECT_EQ(Parse("ｯｰ."), 4001);
}

// A plain TEST runs without the EngineTest fixture, so no voice is loaded and parsing returns
// 3001.
TEST(ParserWithoutVoice, NeedsALoadedVoice) { EXPECT_EQ(ParseSymbols(Sjis("ｱ.").c_str(), nullptr), 3001); }

}  // namespace
}  // namespace pelorin::synthesis::testing
