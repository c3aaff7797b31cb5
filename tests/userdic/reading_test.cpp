// Headwords and readings: what registration accepts, the normal form of a
// headword, and the accent mark taken out of a reading and put back.
#include <gtest/gtest.h>

#include <string>

#include "support/sjis.h"
#include "userdic/headword.h"
#include "userdic/reading.h"

namespace pelorin::userdic {
namespace {

using testing::Sjis;
using testing::Utf8;

std::string Normalized(const std::string& utf8) {
    const std::string sjis = Sjis(utf8);
    char out[64];
    NormalizeHeadword(sjis, out);
    return Utf8(out);
}

TEST(Headword, VariantsBecomeTheirStandardForm) {
    struct Case {
        const char* given;
        const char* kept;
    };
    const Case table[] = {
        {"廻る", "回る"},  // 0x89F4 → 0x89F1, early in the table
        {"嶋田", "島田"},
        {"ヶ月", "ケ月"},              // lead byte 0x83: the smallest variant
        {"熙子", "煕子"},              // 0xEAA4: the last entry
        {"凜と", "凛と"},              // 0xEAA3 → 0xE059, a lead byte above the replacement's
        {"瀧と龍と竜", "滝と竜と竜"},  // every variant of the text, the standard form untouched
        {"東京", "東京"},
        {"カメラ", "カメラ"},
    };
    for (const Case& c : table) EXPECT_EQ(Normalized(c.given), c.kept) << c.given;
}

TEST(Headword, ValidityIsOneToThirtyBytesOfDoubleByteCharacters) {
    struct Case {
        std::string headword;
        bool valid;
    };
    const Case table[] = {
        {Sjis("東"), true},
        {Sjis("東京都庁第一本庁舎東京都庁第一"), true},     // 15 characters, 30 bytes
        {Sjis("東京都庁第一本庁舎東京都庁第一本"), false},  // 16 characters
        {"", false},
        {"abc", false},
        {Sjis("東京") + "a", false},  // a single-byte character
        {"\x82", false},              // a lead byte alone
        {"\x82\x20", false},          // a trail byte out of range
        {"\xA0\xA1", false},          // no lead byte
    };
    for (const Case& c : table) EXPECT_EQ(ValidHeadword(c.headword.c_str()), c.valid) << Utf8(c.headword);
    EXPECT_FALSE(ValidHeadword(nullptr));
}

TEST(Reading, ValidityTable) {
    struct Case {
        const char* reading;
        bool valid;
    };
    const Case table[] = {
        {"キョ’ウト", true},
        {"カラアゲ／ベントー｜", true},
        {"ヴァイオリン", true},
        {"ーー", true},
        {"アイウエオカキクケコサシスセソタ", false},  // 16 katakana without a mark: 32 bytes
        {"アイウエオカキクケコサシスセソ’", true},    // 15 katakana and one mark
        {"アイウエオカキクケコサシスセ／ソ", false},  // 32 bytes with a phrase mark
        {"きょうと", false},                          // hiragana
        {"キョウト京", false},
        {"キョウトA", false},  // full-width letter
        {"’", false},          // no kana
        {"／｜", false},
        {"カ’ラ’アゲ", false},   // two marks in a word that is not a phrase
        {"カ’ラ／ア’ゲ", true},  // a phrase keeps its marks
    };
    for (const Case& c : table) EXPECT_EQ(ValidReading(Sjis(c.reading).c_str()), c.valid) << c.reading;
    EXPECT_FALSE(ValidReading(nullptr));
    EXPECT_FALSE(ValidReading(""));
    EXPECT_FALSE(ValidReading("kyoto"));
}

TEST(Reading, MoraCountLeavesOutSmallKana) {
    struct Case {
        const char* text;
        int morae;
    };
    const Case table[] = {
        {"キョウト", 3}, {"シャッター", 4}, {"ヴァイオリン", 5}, {"ファ", 1}, {"ヮヵヶ", 3}, {"", 0},
    };
    for (const Case& c : table) EXPECT_EQ(MoraCount(Sjis(c.text)), c.morae) << c.text;
}

TEST(Reading, AccentMarkOutAndBackIn) {
    struct Case {
        const char* given;
        const char* kept;
        int accent;
        const char* shown;  // what InsertAccentMark gives back
    };
    const Case table[] = {
        {"キョ’ウト", "キョウト", 1, "キョ’ウト"},  // ョ does not count
        {"カラアゲベ’ントー", "カラアゲベントー", 5, "カラアゲベ’ントー"},
        {"’カメラ", "カメラ", 0, "カメラ"},  // a mark before the first mora is no accent
        {"カメラ’", "カメラ", 3, "カメラ’"},
        {"シャ’ッター", "シャッター", 1, "シャ’ッター"},
        {"トーキョー", "トーキョー", 0, "トーキョー"},
    };
    for (const Case& c : table) {
        const std::string given = Sjis(c.given);
        char kept[64];
        EXPECT_EQ(SplitAccentMark(given, kept), c.accent) << c.given;
        EXPECT_EQ(Utf8(kept), c.kept) << c.given;
        char shown[64];
        InsertAccentMark(kept, c.accent, shown, sizeof shown);
        EXPECT_EQ(Utf8(shown), c.shown) << c.given;
    }
    // An accent beyond the reading's morae leaves it unchanged.
    char shown[64];
    InsertAccentMark(Sjis("カメラ"), 4, shown, sizeof shown);
    EXPECT_EQ(Utf8(shown), "カメラ");
}

}  // namespace
}  // namespace pelorin::userdic
