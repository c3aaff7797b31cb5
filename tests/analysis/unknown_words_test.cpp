#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/char_table.h"
#include "analysis/dictionary.h"
#include "analysis/refine.h"
#include "analysis/temporary_words.h"
#include "analysis/refine_fixture.h"

namespace pelorin::analysis {
namespace {

using testing::Codes;
using testing::Entry;
using testing::Kana;
using testing::Morae;
using testing::RefineFixture;

class UnknownWordsTest : public RefineFixture {
protected:
    // Refines the list as the lattice leaves it, then runs the stage.
    void Run() {
        ASSERT_EQ(RefineWordList(chunk_), kOk);
        ASSERT_EQ(FixUnknownWords(chunk_), kOk);
        ExpectLinked();
    }
    // Every character of the text as a word of its own character id.
    void CharacterWords(const std::string& text) {
        SetText(text);
        for (int i = 0; i < chunk_.length; ++i) Append(i, 1, {CharId(chunk_.chars[i])});
    }
    std::vector<int> Accents() const {
        std::vector<int> accents;
        for (const Word* w : ListWords()) accents.push_back(w->accent);
        return accents;
    }
    uint32_t Temporary(int start, int length, const std::string& reading, int accent = 0) {
        const Morae m = Kana(reading);
        std::vector<uint8_t> r(m.begin(), m.end());
        r.push_back(0);
        const int64_t id = AddTemporaryWord(chunk_.chars, start, length, 0, r.data(), accent);
        EXPECT_GT(id, 0);
        return static_cast<uint32_t>(id);
    }
};

TEST_F(UnknownWordsTest, TwoUnknownKanjiBecomeOneWordAccentedByItsLength) {
    AddChar("東", "ト", 1);
    AddChar("京", "キ", 1);
    AddChar("山", "サン", 1);
    AddChar("田", "デン", 1);
    AddChar("音", "オンガ", 1);
    AddChar("楽", "ガクシ", 1);
    AddChar("一", "イツ", 1);
    AddChar("校", "カ", 1);
    AddChar("日", "ニチ", 1);
    AddChar("書", "キ", 1);
    AddChar("出", "シュッツ", 1);
    AddChar("席", "セ", 1);
    AddChar("市", "イツ", 1);
    AddChar("様", "ナ", 1);
    Load();
    struct Case {
        const char* text;
        const char* reading;
        int accent;
    };
    const Case cases[] = {
        {"東京", "トキ", 1},          // 2 morae
        {"山田", "サンデン", 0},      // 4
        {"音楽", "オンガガクシ", 4},  // 6: the third mora from the end
        {"一校", "イッカ", 0},        // ツ before the カ row
        {"日書", "ニッキ", 0},        // チ likewise
        {"出席", "シュッツセ", 0},    // not after ッ
        {"市様", "イツナ", 0},        // ナ is no カ, サ or タ mora
    };
    for (const Case& c : cases) {
        CharacterWords(c.text);
        Run();
        EXPECT_EQ(Spans(), (std::vector<Span>{{0, 2, 0}})) << c.text;
        EXPECT_EQ(Readings()[0], Kana(c.reading)) << c.text;
        EXPECT_EQ(Accents()[0], c.accent) << c.text;
        EXPECT_EQ(DictionaryOf(chunk_.words->id), kTemporaryWords) << c.text;
    }
}

TEST_F(UnknownWordsTest, OneKanjiWordsJoinAroundAnUnknownOne) {
    AddChar("東", "ト", 1);
    AddChar("京", "キョー", 1);
    AddChar("都", "ト", 1);
    const Entry to = AddWord(0, "東", "ト", 0);
    const Entry kyo = AddWord(0, "京", "キョー", 0);
    const Entry miyako = AddWord(0, "都", "ト", 0);
    Load();
    struct Case {
        std::vector<int> pos;  // of the words of 東 京 都 (295: the character id)
        int words;             // left after the stage
    };
    const Case cases[] = {
        {{295, 0, 0}, 1},                          // three words with an unknown kanji among them
        {{0, 295, 0}, 1},   {{16, 0, 0}, 1},       // a verb stem before a noun
        {{0, 0, 0}, 3},                            // all known: left alone
        {{16, 30, 0}, 3},   {{295, 295, 277}, 2},  // a suffix third: the two before it join
        {{0, 295, 284}, 2}, {{111, 295, 277}, 3},  // after a function word: no join
        {{295, 0}, 1},                             // two words
        {{295, 30}, 2},
    };
    const Entry entries[] = {to, kyo, miyako};
    for (const Case& c : cases) {
        SetText(c.pos.size() == 3 ? "東京都" : "東京");
        for (size_t i = 0; i < c.pos.size(); ++i) {
            if (c.pos[i] == 295) Append(static_cast<int>(i), 1, {CharId(chunk_.chars[i])});
            else Append(static_cast<int>(i), 1, Id(entries[i]), c.pos[i]);
        }
        Run();
        EXPECT_EQ(ListWords().size(), static_cast<size_t>(c.words))
            << c.pos[0] << " " << c.pos[1] << " " << (c.pos.size() > 2 ? c.pos[2] : -1);
    }
}

TEST_F(UnknownWordsTest, RunsOfUnknownCharactersOfOneClassBecomeOneWord) {
    AddChar("キ", "キ");
    AddChar("ャ", "ャ");
    AddChar("ー", "ー");
    AddChar("ア", "ア");
    AddChar("あ", "ア");
    AddChar("Ａ", "エー", 1);
    AddChar("Ｂ", "ビー", 1);
    AddChar("①", "マルイチ", 1);
    AddChar("②", "マルニ", 1);
    Load();
    struct Case {
        const char* text;
        std::vector<Span> spans;
        std::vector<const char*> readings;
        std::vector<int> accents;
    };
    const Case cases[] = {
        {"キャー", {{0, 3, 4}}, {"キャー"}, {1}},                    // キ + ャ merge; ー after kana joins
        {"アーあ", {{0, 2, 4}, {2, 1, 0}}, {"アー", "ア"}, {1, 1}},  // a new class starts a new word
        {"ャア", {{0, 1, 295}, {1, 1, 4}}, {"ャ", "ア"}, {0, 1}},    // no word starts with a small kana
        {"ＡＢ", {{0, 2, 4}}, {"エービー"}, {3}},                    // letters keep the last letter's accent, shifted
        {"①②", {{0, 1, 0}, {1, 1, 0}}, {"マルイチ", "マルニ"}, {1, 1}},  // circled numbers stand alone
    };
    for (const Case& c : cases) {
        CharacterWords(c.text);
        Run();
        EXPECT_EQ(Spans(), c.spans) << c.text;
        std::vector<Morae> readings;
        for (const char* r : c.readings) readings.push_back(Kana(r));
        EXPECT_EQ(Readings(), readings) << c.text;
        EXPECT_EQ(Accents(), c.accents) << c.text;
    }
}

TEST_F(UnknownWordsTest, MadeWordsTakeTheirPartOfSpeechFromTheContext) {
    const Entry separator = AddWord(4, "・", "", 294);
    for (int n = 0; n <= 2; ++n) SetFixed(4, n, separator);
    const Entry place = AddWord(3, "市", "シ", 279);
    const Entry title = AddWord(0, "様", "サマ", 3);
    const Entry nameSuffix = AddWord(3, "氏", "シ", 278);
    const Entry family = AddWord(1, "山田", "ヤマダ", 5);
    const Entry noun = AddWord(0, "本", "ホン", 0);
    const Entry numeral = AddWord(5, "一", "イチ", 30);
    const Entry suru = AddWord(4, "し", "", 196);
    // A common noun (right class 1) cannot stand before する's ending (left
    // class 1); a さ変 noun (right class 2) can.
    testing::PartOfSpeechSpec common, sahen, ending;
    common.rightClass = 1;
    sahen.rightClass = 2;
    ending.leftClass = 1;
    SetPartOfSpeech(0, common);
    SetPartOfSpeech(1, sahen);
    SetPartOfSpeech(196, ending);
    SetMatrix({{1, 1}, {1, 0}, {1, 1}});
    Load();

    // テスト・ケース: a given name and a family name.
    SetText("テスト・ケース");
    Append(0, 3, {Temporary(0, 3, "テスト")});
    Append(3, 1, {Id(separator)});
    Append(4, 3, {Temporary(4, 3, "ケース")});
    Run();
    EXPECT_EQ(Spans(), (std::vector<Span>{{0, 3, 6}, {3, 1, 294}, {4, 3, 5}}));

    struct Case {
        const char* text;
        int at;  // the made word: its start and length
        int length;
        const char* reading;
        std::vector<uint32_t> before, after;
        int pos;
        int accent;
    };
    const Case cases[] = {
        {"テスト", 0, 3, "テスト", {}, {}, 4, 0},
        {"ＡＢ", 0, 2, "エービー", {}, {}, 4, 0},
        {"東京市", 0, 2, "タナカムラ", {}, {Id(place)}, 5, 3},  // a kanji place name: the loanword accent
        {"様東京", 1, 2, "タナカムラ", {Id(title)}, {}, 5, 3},
        {"東京本氏", 0, 2, "タナカムラ", {}, {Id(noun), Id(nameSuffix)}, 5, 3},
        {"山田太郎氏", 2, 2, "タロー", {Id(family)}, {Id(nameSuffix)}, 6, 0},
        {"東京本", 0, 2, "トーキョー", {}, {Id(noun)}, 0, 0},
        {"東京し", 0, 2, "トーキョー", {}, {Id(suru)}, 1, 0},  // cannot stand before する as a common noun
    };
    for (const Case& c : cases) {
        SetText(c.text);
        int position = 0;
        for (uint32_t id : c.before) {
            const int length = WordLength(id);
            Append(position, length, {id});
            position += length;
        }
        Word* made = Append(position, c.length, {Temporary(position, c.length, c.reading)});
        position += c.length;
        for (uint32_t id : c.after) {
            const int length = WordLength(id);
            Append(position, length, {id});
            position += length;
        }
        Run();
        EXPECT_EQ(made->partOfSpeech, c.pos) << c.text;
        EXPECT_EQ(made->accent, c.accent) << c.text;
    }

    // A numeral before a word that becomes a proper noun: the mark between
    // them is recomputed (joined before a common noun, a boundary now).
    SetText("一テスト");
    Append(0, 1, {Id(numeral)});
    Append(1, 3, {Temporary(1, 3, "テスト")});
    Run();
    EXPECT_EQ(ListWords()[1]->partOfSpeech, 4);
    EXPECT_EQ(chunk_.words->phraseMark, kPhraseBoundary);

    // An accent given explicitly keeps the word as it is.
    SetText("テスト");
    Append(0, 3, {Temporary(0, 3, "テスト", kExplicitAccent)});
    Run();
    EXPECT_EQ(chunk_.words->partOfSpeech, 0);
}

TEST_F(UnknownWordsTest, FullStoreOfMadeWordsGivesStorageExhausted) {
    AddChar("東", "ト", 1);
    AddChar("京", "キ", 1);
    Load();
    CharacterWords("東京");
    ASSERT_EQ(RefineWordList(chunk_), kOk);
    const uint16_t kana[] = {0x82A0, 0};
    while (AddTemporaryWord(kana, 0, 1, 0, nullptr, 0) > 0) {}
    EXPECT_EQ(FixUnknownWords(chunk_), kStorageExhausted);
    ExpectLinked();
}

}  // namespace
}  // namespace pelorin::analysis
