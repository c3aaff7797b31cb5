#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/dic_image_builder.h"
#include "analysis/kana.h"
#include "analysis/mora.h"

namespace pelorin::analysis {
namespace {

using testing::Codes0;
using testing::Morae;

struct KanaCase {
    const char* text;
    bool hiraganaVowels;
    Morae expected;
    int consumed;
};

Morae Convert(const std::string& text, bool hiraganaVowels, int* consumed, int maxBytes = 64, int* accent = nullptr) {
    const auto units = Codes0(text);
    uint8_t out[64] = {};
    *consumed = KanaToMora(hiraganaVowels, units.data(), maxBytes, out, accent);
    Morae result;
    for (int i = 0; out[i] != 0; ++i) result.push_back(out[i]);
    return result;
}

TEST(KanaToMora, ConvertsSingleKanaAndCombinations) {
    const KanaCase cases[] = {
        {"アイウエオ", false, {5, 6, 7, 8, 9}, 5},
        {"ッンー", false, {2, 3, 1}, 3},
        {"キャキュキョ", false, {135, 137, 139}, 6},           // yōon
        {"シュ＞", false, {157}, 3},                           // devoiced yōon, three characters
        {"キュ＞", false, {137}, 2},                           // no devoiced キュ: ＞ ends the text
        {"キ＞ク＞シ＞プ＞", false, {21, 22, 41, 92}, 8},      // devoiced forms
        {"カ゜キ゜ャ", false, {30, 145}, 5},                   // nasal forms, nasal yōon
        {"ティディトゥドゥ", false, {181, 186, 192, 197}, 8},  // small vowels
        {"ファフィフュフェフォ", false, {125, 126, 127, 128, 129}, 10},
        {"ウィウェヴァヴ", false, {121, 123, 130, 132}, 7},
        {"イェスィズィ", false, {103, 221, 226}, 6},
        {"ァカァ", false, {10, 15, 10}, 3},  // lone small vowels; カァ is no combination
        {"ヮヵヶ", false, {115, 15, 18}, 3},
        {"きょう", false, {139, 7}, 3},   // hiragana read as katakana
        {"きょう", true, {139, 242}, 3},  // hiragana vowel kept apart
        {"いおあ", true, {241, 244, 5}, 3},
        {"ふぁ", false, {125}, 2},  // small hiragana vowel combines too
        {"アＡ", false, {5}, 1},    // any other character ends the conversion
        {"ア漢字", false, {5}, 1},
    };
    for (const KanaCase& c : cases) {
        int consumed = 0;
        const Morae got = Convert(c.text, c.hiraganaVowels, &consumed);
        EXPECT_EQ(got, c.expected) << c.text;
        EXPECT_EQ(consumed, c.consumed) << c.text;
    }
}

TEST(KanaToMora, AccentMarksNeedThePositionPointer) {
    int consumed = 0;
    int accent = -5;
    // The first ’ records its output position; the inline mark is then removed.
    EXPECT_EQ(Convert("ア’イウ", false, &consumed, 64, &accent), (Morae{5, 6, 7}));
    EXPECT_EQ(accent, 1);
    EXPECT_EQ(consumed, 4);
    // ／ or ｜ after it sets 129 and the marks stay.
    EXPECT_EQ(Convert("ア’イ／ウ｜エ", false, &consumed, 64, &accent), (Morae{5, 249, 6, 250, 7, 251, 8}));
    EXPECT_EQ(accent, 129);
    // A mark at position 0 records nothing and stays.
    EXPECT_EQ(Convert("’アイ", false, &consumed, 64, &accent), (Morae{249, 5, 6}));
    EXPECT_EQ(accent, 0);
    // Without the pointer ’ is just another character that ends the kana.
    EXPECT_EQ(Convert("ア’イ", false, &consumed), (Morae{5}));
    EXPECT_EQ(consumed, 1);
}

TEST(KanaToMora, FullOutputGivesMinusNineOnlyForAWaitingKana) {
    int consumed = 0;
    Convert("アイウ", false, &consumed, 3);
    EXPECT_EQ(consumed, -9);
    Convert("アイう", false, &consumed, 3);
    EXPECT_EQ(consumed, -9);
    Convert("アイ", false, &consumed, 3);  // exactly fits with its terminator
    EXPECT_EQ(consumed, 2);
    Convert("アイ漢", false, &consumed, 3);  // the waiting character is no kana
    EXPECT_EQ(consumed, 2);
    int accent = 0;
    Convert("アイ’", false, &consumed, 3, &accent);
    EXPECT_EQ(consumed, -9);
}

TEST(LengthenVowels, MergesOnlyPlainVowelsAfterTheirVowel) {
    struct Case {
        Morae in, out;
    } cases[] = {
        {{8, 6}, {8, 1}},              // エイ → エー
        {{5, 6}, {5, 6}},              // アイ unchanged
        {{19, 7}, {19, 1}},            // コウ → コー
        {{17, 7}, {17, 1}},            // クウ → クー
        {{38, 6}, {38, 1}},            // セイ → セー
        {{16, 11}, {16, 1}},           // キィ → キー
        {{15, 5}, {15, 1}},            // カア → カー
        {{15, 10}, {15, 1}},           // カァ → カー
        {{18, 8}, {18, 1}},            // ケエ → ケー
        {{19, 9}, {19, 1}},            // コオ → コー
        {{19, 8}, {19, 8}},            // コエ unchanged
        {{38, 6, 6}, {38, 1, 6}},      // セイイ: the second イ follows ー
        {{8, 6, 1}, {8, 6, 1}},        // イ before ー stays
        {{38, 241}, {38, 241}},        // hiragana vowels are never merged
        {{3, 6}, {3, 6}},              // ン has no vowel
        {{21, 6}, {21, 1}},            // devoiced キ＞ still ends in i
        {{38, 249, 6}, {38, 249, 6}},  // marks break the pair
    };
    for (const Case& c : cases) {
        Morae reading = c.in;
        reading.push_back(0);
        LengthenVowels(reading.data());
        reading.pop_back();
        EXPECT_EQ(reading, c.out);
    }
}

TEST(MoraCodes, ConsonantAndVowelNumbersNameEachMora) {
    int morae = 0;
    for (int code = 1; code < 245; ++code) {
        if (!IsMora(static_cast<uint8_t>(code)) || code <= 3) continue;
        ++morae;
        const int consonant = MoraConsonant(static_cast<uint8_t>(code));
        const int vowel = MoraVowel(static_cast<uint8_t>(code));
        EXPECT_EQ(MoraFromConsonantVowel(consonant, vowel), code) << code;
    }
    EXPECT_EQ(morae, 175);
    EXPECT_EQ(MoraVowel(21), kVowelDevoicedI);   // キ＞
    EXPECT_EQ(MoraVowel(157), kVowelDevoicedU);  // シュ＞
    EXPECT_EQ(MoraConsonant(21), MoraConsonant(16));
    EXPECT_EQ(MoraFromConsonantVowel(MoraConsonant(15), 3), 17);  // カ row, u: ク
    EXPECT_EQ(MoraFromConsonantVowel(MoraConsonant(100), 2), 0);  // no yi
    int length = 0;
    const uint16_t* text = MoraText(145, &length);  // キ゜ャ
    ASSERT_EQ(length, 3);
    EXPECT_EQ(text[0], 0x834C);
    EXPECT_EQ(text[1], 0x814B);
    EXPECT_EQ(text[2], 0x8383);
    MoraText(101, &length);
    EXPECT_EQ(length, 0);
}

TEST(KanaArithmetic, HiraganaAndKatakanaConvertAcrossTheGap) {
    EXPECT_EQ(HiraganaToKatakana(0x829F), 0x8340);  // ぁ → ァ
    EXPECT_EQ(HiraganaToKatakana(0x82DD), 0x837E);  // み → ミ
    EXPECT_EQ(HiraganaToKatakana(0x82DE), 0x8380);  // む → ム (past trail 0x7F)
    EXPECT_EQ(HiraganaToKatakana(0x82F1), 0x8393);  // ん → ン
    for (uint16_t h = kHiraganaFirst; h <= kHiraganaLast; ++h) EXPECT_EQ(KatakanaToHiragana(HiraganaToKatakana(h)), h);
}

TEST(CharClass, FollowsTheClassTable) {
    const std::pair<uint16_t, int> cases[] = {
        {0x889F, 8}, {0x9373, 8}, {0xE040, 8}, {0x824F, 2}, {0x8258, 2}, {0x8260, 3}, {0x829A, 3}, {0x829F, 4},
        {0x82F1, 4}, {0x8340, 5}, {0x8396, 5}, {0x839F, 6}, {0x83D6, 6}, {0x8440, 7}, {0x8491, 7}, {0x8140, 0},
        {0x815B, 0}, {0x81FC, 0}, {0x849F, 1}, {0x84BE, 1}, {0x8259, 9}, {0x8397, 9}, {0x889E, 9}, {0x0041, 9},
    };
    for (const auto& [code, cls] : cases) EXPECT_EQ(CharClass(code), cls) << std::hex << code;
}

TEST(SequentialVoicing, VoicesTheRowsThatHaveVoicedForms) {
    // (mora, voiced form) as katakana; a mora without a voiced form stays.
    const std::pair<const char*, const char*> cases[] = {
        {"カ", "ガ"},       {"コ", "ゴ"},     {"キ＞", "ギ"},   {"サ", "ザ"},     {"シ＞", "ジ"},   {"タ", "ダ"},
        {"ツ", "ヅ"},       {"チ＞", "ヂ"},   {"ハ", "バ"},     {"フ＞", "ブ"},   {"キャ", "ギャ"}, {"シュ", "ジュ"},
        {"シュ＞", "ジュ"}, {"チェ", "ヂェ"}, {"ヒョ", "ビョ"}, {"ヒェ", "ヒェ"}, {"クァ", "グァ"}, {"クィ", "クィ"},
        {"ア", "ア"},       {"パ", "パ"},     {"ン", "ン"},     {"ガ", "ガ"},     {"マ", "マ"},
    };
    for (const auto& [plain, voiced] : cases) {
        int consumed = 0;
        const Morae from = Convert(plain, false, &consumed);
        const Morae to = Convert(voiced, false, &consumed);
        ASSERT_EQ(from.size(), 1u) << plain;
        ASSERT_EQ(to.size(), 1u) << voiced;
        EXPECT_EQ(VoicedMora(from[0]), to[0]) << plain;
    }
}

TEST(SequentialVoicing, NasalFormsOfTheガRowOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"ガ", "カ゜"}, {"ゴ", "コ゜"}, {"ギャ", "キ゜ャ"}, {"ギョ", "キ゜ョ"},
        {"ザ", "ザ"},   {"カ", "カ"},   {"グァ", "グァ"},
    };
    for (const auto& [voiced, nasal] : cases) {
        int consumed = 0;
        const Morae from = Convert(voiced, false, &consumed);
        const Morae to = Convert(nasal, false, &consumed);
        ASSERT_EQ(from.size(), 1u) << voiced;
        ASSERT_EQ(to.size(), 1u) << nasal;
        EXPECT_EQ(NasalMora(from[0]), to[0]) << voiced;
    }
}

}  // namespace
}  // namespace pelorin::analysis
