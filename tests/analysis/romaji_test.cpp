// The romaji reader and the spelling of Latin letters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/dic_image_builder.h"
#include "analysis/dictionary.h"
#include "analysis/letter_spelling.h"
#include "analysis/mora.h"
#include "analysis/romaji.h"

namespace pelorin::analysis {
namespace {

using testing::Codes;
using testing::Morae;
using testing::Units;

// Mora codes of a kana text; with hiraganaVowels, hiragana い う お stay apart.
Morae Read(const std::string& kana, bool hiraganaVowels = false) {
    // Codes0 gives the units this call reads, and the check below expects KanaToMora to return
    // exactly text.size() - 1.
    const Units text = testing::Codes0(kana);
    uint8_t out[128];
    // A different count fails this expectation but does not stop the test, so the mora codes are
    // still returned for the caller to compare.
    EXPECT_EQ(KanaToMora(hiraganaVowels, text.data(), sizeof out, out, nullptr), static_cast<int>(text.size()) - 1);
    Morae m;
    // Copies codes up to the 0 that KanaToMora writes after the last mora, which must come within
    // the 128 bytes of out; the 0 itself is left out of the result.
    for (int i = 0; out[i] != 0; ++i) m.push_back(out[i]);
    return m;
}

// Full-width letters of an ASCII word.
Units Letters(const std::string& ascii) {
    Units u;
    for (char c : ascii) {
        // Each letter is offset from the base code of its case, so 'c' becomes 0x8281 + 2 = 0x8283
        // and 'T' becomes 0x8260 + 19 = 0x8273; digits, spaces and any other characters are
        // dropped.
        if (c >= 'a' && c <= 'z') u.push_back(static_cast<uint16_t>(0x8281 + (c - 'a')));
        if (c >= 'A' && c <= 'Z') u.push_back(static_cast<uint16_t>(0x8260 + (c - 'A')));
    }
    return u;
}

// A null kana field marks a case that ReadRomaji must refuse; the loop tests for it by pointer
// comparison, so it must differ from every real kana string.
constexpr const char* kFails = nullptr;

TEST(Romaji, ReadsLettersAsMoraeByStyle) {
    struct Case {
        const char* letters;
        int style;
        int choice;
        const char* kana;  // kFails when the letters are not romaji in that style
    };
    // Choice 0 reads each n before a vowel or y as the start of its mora, and choice k turns only
    // the k-th such n into ン; "kinen" has one such n, so choice 2 reads the same as choice 0.
    const Case cases[] = {
        {"konnichiha", kRomajiHepburn, 0, "コンニチハ"},
        {"KyouTo", kRomajiHepburn, 0, "キョウト"},
        {"shinbun", kRomajiHepburn, 0, "シンブン"},
        {"kampai", kRomajiHepburn, 0, "カンパイ"},
        {"matcha", kRomajiHepburn, 0, "マッチャ"},
        {"kitte", kRomajiHepburn, 0, "キッテ"},
        {"tte", kRomajiHepburn, 0, kFails},  // a geminate cannot start the run
        {"tsunami", kRomajiHepburn, 0, "ツナミ"},
        {"tsa", kRomajiHepburn, 0, kFails},
        {"fuji", kRomajiHepburn, 0, "フジ"},
        {"chu", kRomajiHepburn, 0, "チュ"},
        {"chyo", kRomajiHepburn, 0, kFails},
        {"ca", kRomajiHepburn, 0, kFails},
        {"xa", kRomajiKunrei, 0, kFails},
        {"qa", kRomajiForeign, 0, kFails},
        {"kt", kRomajiHepburn, 0, kFails},  // a consonant without a vowel
        {"yi", kRomajiHepburn, 0, kFails},  // no such mora
        {"hon", kRomajiHepburn, 0, "ホン"},
        // Choice k reads the k-th n before a vowel or y as ン.
        {"kinen", kRomajiHepburn, 0, "キネン"},
        {"kinen", kRomajiHepburn, 1, "キンエン"},
        {"kinen", kRomajiHepburn, 2, "キネン"},
        {"kanya", kRomajiHepburn, 0, "カニャ"},
        {"kanya", kRomajiHepburn, 1, "カンヤ"},
        // Spellings each style accepts or refuses.
        {"sinbun", kRomajiHepburn, 0, kFails},
        {"sinbun", kRomajiKunrei, 0, "シンブン"},
        {"tu", kRomajiHepburn, 0, kFails},
        {"tu", kRomajiKunrei, 0, "ツ"},
        {"ti", kRomajiForeign, 0, kFails},
        {"di", kRomajiKunrei, 0, "ヂ"},
        {"zi", kRomajiHepburn, 0, kFails},
        {"zi", kRomajiKunrei, 0, "ジ"},
        {"hu", kRomajiHepburn, 0, kFails},
        {"hu", kRomajiKunrei, 0, "フ"},
        {"wo", kRomajiHepburn, 0, kFails},
        {"wo", kRomajiKunrei, 0, "ヲ"},
        {"sya", kRomajiHepburn, 0, kFails},
        {"sya", kRomajiKunrei, 0, "シャ"},
        {"tyo", kRomajiHepburn, 0, kFails},
        {"dya", kRomajiKunrei, 0, "ヂャ"},
        {"dya", kRomajiForeign, 0, kFails},
        {"kwa", kRomajiKunrei, 0, "クァ"},
        {"kwa", kRomajiHepburn, 0, kFails},
        {"gwa", kRomajiKunrei, 0, "グァ"},
        {"fa", kRomajiKunrei, 0, kFails},
        {"fa", kRomajiForeign, 0, "ファ"},
        {"wi", kRomajiKunrei, 0, kFails},
        {"wiki", kRomajiForeign, 0, "ウィキ"},
        {"we", kRomajiForeign, 0, "ウェ"},
        {"she", kRomajiHepburn, 0, kFails},
        {"she", kRomajiForeign, 0, "シェ"},
        {"je", kRomajiKunrei, 0, kFails},
        {"jet", kRomajiForeign, 0, kFails},
        {"che", kRomajiForeign, 0, "チェ"},
        {"lemon", kRomajiHepburn, 0, kFails},
        {"lemon", kRomajiForeign, 0, "レモン"},
        {"violin", kRomajiForeign, 0, "ヴィオリン"},
        {"violin", kRomajiKunrei, 0, kFails},
    };
    for (const Case& c : cases) {
        // Labels each row with its letters, style and choice, so a failing expectation shows which
        // row broke.
        SCOPED_TRACE(std::string(c.letters) + " style " + std::to_string(c.style) + " choice " +
                     std::to_string(c.choice));
        const Units letters = Letters(c.letters);
        uint8_t out[64];
        // ReadRomaji writes the mora codes and a 0 into out and returns the mora count, or -1 when
        // the letters are not romaji in that style.
        const int n = ReadRomaji(letters.data(), static_cast<int>(letters.size()), c.style, c.choice, sizeof out, out);
        if (c.kana == kFails) {
            EXPECT_EQ(n, -1);
            continue;
        }
        // ASSERT ends the whole test on a zero or negative count, because out would then hold no
        // morae to compare.
        ASSERT_GT(n, 0);
        // Compares the result with the kana reader's codes, so both readers must agree on every
        // mora.
        EXPECT_EQ(Morae(out, out + n), Read(c.kana));
        EXPECT_EQ(out[n], 0);
    }
}

TEST(Romaji, CountsChoicesAndRespectsTheBuffer) {
    const Units letters = Letters("NanNin");
    // In "NanNin" the first N and the second N stand before a vowel; the test pins the number of
    // choices at four.
    EXPECT_EQ(RomajiChoiceCount(letters.data(), static_cast<int>(letters.size())), 4);
    // Four bytes hold the four codes but not the 0, so the call below fails with the same -1 that
    // a refused spelling gives.
    uint8_t out[4];
    // ナンニン needs four codes and the terminator.
    EXPECT_EQ(ReadRomaji(letters.data(), static_cast<int>(letters.size()), 0, 0, sizeof out, out), -1);
    // Five bytes fit ナンニン and its terminator, and the call returns 4, the mora count.
    uint8_t enough[5];
    EXPECT_EQ(ReadRomaji(letters.data(), static_cast<int>(letters.size()), 0, 0, sizeof enough, enough), 4);
    // Kana codes are not letters, so ReadRomaji refuses them outright.
    const Units notLetters = Codes("かな");
    EXPECT_EQ(ReadRomaji(notLetters.data(), 2, 0, 0, sizeof enough, enough), -1);
}

// Each test gets a minimal dictionary whose character table gives readings to eight full-width
// letters only. The dictionary is loaded as the system dictionary and unloaded after the test.
class LetterSpelling : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<testing::CharSpec> chars;
        // add takes the first code of letter and the mora codes of reading, with the hiragana
        // vowels merged, and queues the pair for the table.
        auto add = [&](const std::string& letter, const std::string& reading) {
            testing::CharSpec c;
            c.code = Codes(letter).at(0);
            c.reading = Read(reading);
            chars.push_back(c);
        };
        add("Ａ", "エー");
        add("Ｂ", "ビー");
        add("Ｃ", "シー");
        add("Ｋ", "ケイ");
        add("Ｗ", "ダブリュー");
        add("ｗ", "ダブリュー");
        add("Ｙ", "ワイ");
        add("Ｕ", "ユウ");
        // Letters left out, such as Ｓ, and all digits get no reading, and the Ｓ and １ cases rely
        // on that. image_ is a member, so its bytes last until TearDown.
        image_ = testing::DictionaryImage::Minimal().Set(7, testing::BuildCharTable(chars)).Build();
        // LoadSystemDictionary returns 0 on success; a failed load ends SetUp and with it the
        // test.
        ASSERT_EQ(LoadSystemDictionary(image_.data(), static_cast<uint32_t>(image_.size()), nullptr, 0), 0);
    }
    void TearDown() override { UnloadDictionaries(); }
    testing::Bytes image_;
};

TEST_F(LetterSpelling, ConcatenatesLetterReadings) {
    struct Case {
        const char* text;
        const char* reading;  // hiragana い and う stand for the hiragana vowel codes
        int accent;
    };
    // Each row gives the text, the reading expected for it and the accent SpellLetters reports. A
    // text that starts with a non-letter yields no morae and accent 0.
    const Case cases[] = {
        {"ＡＢＣ", "エービーシー", 5},
        {"ＫＹ", "ケーワい", 3},      // ケイ lengthened; the イ of ワイ kept apart
        {"ＵＳ", "ユー", 1},          // ユウ lengthened; Ｓ has no reading here
        {"ＷＡ", "ダブリュエー", 4},  // W before another letter: three morae
        {"ＡＷ", "エーダブリュー", 3},
        {"ｗｗ", "ダブリュダブリュー", 4},
        {"ＡＢ１Ｃ", "エービー", 3},  // stops at the first character that is no letter
        {"１Ａ", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Units text = Codes(c.text);
        uint8_t out[32];
        int accent = -1;
        // SpellLetters returns the mora count, writes a 0 after the morae and stores the accent
        // through its last argument. accent starts at -1, so a call that never sets it fails the
        // check.
        const int n = SpellLetters(text.data(), static_cast<int>(text.size()), sizeof out, out, &accent);
        // The expected kana are read with hiraganaVowels set, because the spelled output keeps
        // those vowel codes apart.
        const Morae expected = Read(c.reading, true);
        ASSERT_EQ(n, static_cast<int>(expected.size()));
        EXPECT_EQ(Morae(out, out + n), expected);
        EXPECT_EQ(out[n], 0);
        EXPECT_EQ(accent, c.accent);
    }
    const Units abc = Codes("ＡＢＣ");
    uint8_t small[6];  // six morae need seven bytes
    // A buffer one byte short gives kOutputTooSmall rather than a cut-off reading, and nullptr is
    // accepted for the accent.
    EXPECT_EQ(SpellLetters(abc.data(), 3, sizeof small, small, nullptr), kOutputTooSmall);
}

}  // namespace
}  // namespace pelorin::analysis
