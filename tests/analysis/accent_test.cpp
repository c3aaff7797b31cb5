/*
 * Tests the accent stages of the analysis over hand-built word lists. Each case builds its words
 * through the WordListTest fixture, runs BuildPhrases, JoinPhrases and CombineAccents in that
 * order, and then reads the accent and mora count left on the words. Most tests look only at the
 * last word, whose fields describe the accent phrase that ends there. Fields reads every word, and
 * CombinedAccent is called directly where the phrase stages would keep the words apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "analysis/accent.h"
#include "analysis/analysis_options.h"
#include "analysis/phrases.h"
#include "analysis/word_list_fixture.h"

namespace pelorin::analysis {
namespace {

using testing::kAutoMark;
using testing::Morae;
using testing::W;

// These part-of-speech numbers follow the analysis tables; the noun, adjective and verb numbers
// match the user dictionary's PartOfSpeech values (kCommonNoun 0, kAdjectiveI 7, kVerbIchidan 15,
// kVerbKa 16, kVerbMa 23).
constexpr int kNoun = 0, kSahenNoun = 1, kAdjI = 7, kAdnominal = 12, kIchidan = 15, kKaStem = 16, kMaStem = 23;
constexpr int kNumeral = 30, kPlaceWord = 288, kNaSuffix = 282, kCommonSuffix = 277;
constexpr int kGa = 111, kNi = 114, kNo = 116, kWo = 119, kWa = 125, kTe = 138;
constexpr int kKaContinuative = 186, kMaContinuative = 192, kAdjContinuativeKu = 257, kSouda = 107;
constexpr int kSahenVerb = 26, kSahenAdnominal = 221;
constexpr int kCommonPrefix = 274, kPolitePrefix = 275, kDesuIrrealis = 57, kIchidanAdnominal = 210;
// Given as the tenth member of a W, this id marks the word as temporary; the compound and prefix
// cases expect such a short word to leave the phrase flat.
constexpr uint32_t kTemporaryId = 0x70000001;

// The accent phrase ending at the last word: its nucleus and mora count.
struct AccentCase {
    const char* name;
    std::vector<W> words;
    // The expected phraseAccent of the last word, with 0 meaning flat; morae is its
    // phraseMoraCount, which counts the whole accent phrase up to that word.
    int accent;
    int morae;
};

class AccentTest : public testing::WordListTest {
protected:
    // Each stage is asserted to return 0 before checking, so a failing stage ends the case instead
    // of letting it compare stale fields.
    void ExpectLast(const AccentCase& c) {
        Build(c.words);
        ASSERT_EQ(BuildPhrases(chunk_), 0) << c.name;
        ASSERT_EQ(JoinPhrases(chunk_), 0) << c.name;
        ASSERT_EQ(CombineAccents(chunk_), 0) << c.name;
        EXPECT_EQ(Last()->phraseAccent, c.accent) << c.name;
        EXPECT_EQ(Last()->phraseMoraCount, c.morae) << c.name;
    }
    // Runs the phrase stages and the accent combination over the words.
    void Combine(const std::vector<W>& words) {
        Build(words);
        ASSERT_EQ(BuildPhrases(chunk_), 0);
        ASSERT_EQ(JoinPhrases(chunk_), 0);
        ASSERT_EQ(CombineAccents(chunk_), 0);
    }
    Word* Last() const {
        // The words form a singly linked list from chunk_.words; Last walks to its end and returns
        // null only for an empty chunk.
        Word* w = chunk_.words;
        while (w && w->next) w = w->next;
        return w;
    }
    // (phrase accent, phrase mora count, mark) of every word.
    std::vector<std::tuple<int, int, int>> Fields() const {
        // For each word this gives phraseAccent, phraseMoraCount counting the phrase up to that
        // word, and phraseMark, which these expectations put at 0 inside an accent phrase, 1 on
        // its last word and 3 on the chunk's last word.
        std::vector<std::tuple<int, int, int>> out;
        for (const Word* w = chunk_.words; w; w = w->next)
            out.emplace_back(w->phraseAccent, w->phraseMoraCount, w->phraseMark);
        return out;
    }
};

TEST_F(AccentTest, CompoundNounsTakeTheirAccentFromLengthAndTheSecondWord) {
    const W tokyo{"とうきょう", "トーキョー", kNoun, 0};
    const W nihon{"にほん", "ニホン", kNoun, 0};
    // LA is the mora count of the first part. トーキョー has 4 morae, so トーキョー + トチョー accented 2
    // expects 4 + 2 = 6 over 4 + 3 = 7 morae, and ニホン + 東京 expects 3 + 1 = 4.
    const AccentCase cases[] = {
        // A four-mora kanji word accented on its third mora ending in ー: LA + 1.
        {"kanji word of 4 morae ending in ー", {nihon, {"東京", "トーキョー", kNoun, 3}}, 4, 7},
        {"the same word in katakana: its own accent", {nihon, {"トーキョー", "トーキョー", kNoun, 3}}, 6, 7},
        // Both parts at most 2 morae, the first not accented on its last mora, a one-character second part.
        {"short parts: flat", {{"はし", "ハシ", kNoun, 1}, {"子", "コ", kNoun, 1}}, 0, 3},
        {"short parts, first accented on its last mora: LA",
         {{"はし", "ハシ", kNoun, 2}, {"子", "コ", kNoun, 1}},
         2,
         3},
        {"second part of 3 morae: LA + its accent", {tokyo, {"とちょう", "トチョー", kNoun, 2}}, 6, 7},
        {"second part of 3 morae, flat: LA + 1", {tokyo, {"とちょう", "トチョー", kNoun, 0}}, 5, 7},
        {"second part accented on its last mora: LA + 1", {tokyo, {"とちょう", "トチョー", kNoun, 3}}, 5, 7},
        {"after a 形容動詞化 suffix: flat",
         {{"けん", "ケン", kNoun, 1}, {"てき", "テキ", kNaSuffix}, {"しこう", "シコー", kNoun, 0}},
         0,
         7},
        {"after another suffix: LA + 1",
         {{"けん", "ケン", kNoun, 1}, {"てき", "テキ", kCommonSuffix}, {"しこう", "シコー", kNoun, 0}},
         5,
         7},
        {"a temporary second word: flat",
         {tokyo, {"えき", "エキ", kNoun, 1, kAutoMark, 0, 0, 0, false, kTemporaryId}},
         0,
         6},
        {"a two-character second word: rule X", {tokyo, {"えき", "エキ", kNoun, 1}}, 5, 6},
        {"a digit: rule X", {tokyo, {"１", "イチ", kNoun, 2}}, 5, 6},
        {"a one-character word: LA", {tokyo, {"子", "イチ", kNoun, 2}}, 4, 6},
        {"second mora ー: LA", {tokyo, {"けい", "ケー", kNoun, 1}}, 4, 6},
    };
    for (const AccentCase& c : cases) ExpectLast(c);
}

TEST_F(AccentTest, FunctionWordsAttachByTheirJoiningKind) {
    // (joining kind, offset) of が after はし with the accent given.
    auto ga = [](int kind, int offset) { return W{"が", "ガ", kGa, 0, kAutoMark, kind, offset}; };
    // The sixth and seventh members of a W are the joining kind and the offset. はし (2 morae)
    // accented on its last mora before a kind 2 が with offset 1 expects 2 + 1 = 3, and kind 4 with
    // offset 0 expects 2.
    auto hashi = [](int accent) { return W{"はし", "ハシ", kNoun, accent}; };
    // の takes joining kind 7 with offset 1; its cases differ only in the noun before it.
    auto no = W{"の", "ノ", kNo, 0, kAutoMark, 7, 1};
    const AccentCase cases[] = {
        {"kind 0 keeps", {hashi(1), ga(0, 1)}, 1, 3},
        {"kind 0 keeps a final accent", {hashi(2), ga(0, 1)}, 2, 3},
        {"kind 1 flattens", {hashi(1), ga(1, 1)}, 0, 3},
        {"kind 2 keeps an inner accent", {hashi(1), ga(2, 1)}, 1, 3},
        {"kind 2 moves a final accent to its offset", {hashi(2), ga(2, 1)}, 3, 3},
        {"kind 2 accents a flat word at its offset", {hashi(0), ga(2, 1)}, 3, 3},
        {"kind 3 leaves a flat word flat", {hashi(0), ga(3, 1)}, 0, 3},
        {"kind 3 moves an accent to its offset", {hashi(1), ga(3, 1)}, 3, 3},
        {"kind 4 always at its offset", {hashi(1), ga(4, 0)}, 2, 3},
        {"kind 5 keeps an accent", {hashi(1), ga(5, 1)}, 1, 3},
        {"kind 5 accents a flat word", {hashi(0), ga(5, 1)}, 3, 3},
        {"の after a one-mora noun keeps its accent", {{"ひ", "ヒ", kNoun, 1}, no}, 1, 2},
        {"の after a longer noun accented on its last mora", {hashi(2), no}, 3, 3},
        {"の after a noun ending in ツ", {{"なつ", "ナツ", kNoun, 2}, no}, 2, 3},
        {"の after an inner accent", {hashi(1), no}, 1, 3},
        {"の after a flat noun", {hashi(0), no}, 0, 3},
    };
    for (const AccentCase& c : cases) ExpectLast(c);
}

TEST_F(AccentTest, JoiningKind6StartsAnAccentPhraseAtTheWord) {
    Combine({{"はし", "ハシ", kNoun, 1}, {"が", "ガ", kGa, 0, kAutoMark, 6, 1}});
    // Kind 6 ends a phrase at はし (accent 1 over 2 morae, mark 1), and が forms a one-mora phrase of
    // its own that carries the last-word mark 3.
    EXPECT_EQ(Fields(), (std::vector<std::tuple<int, int, int>>{{1, 2, 1}, {1, 1, 3}}));
}

TEST_F(AccentTest, VerbEndingsMoveOrDropTheAccentBeforeSomeWords) {
    // Example: タベ accented 2 on its last mora, before て, expects 1 over the 3 morae of タベテ, so ホンを
    // counts as a phrase of its own.
    const AccentCase cases[] = {
        // A continuative accented on its last mora (above 1) moves back one mora before て: 食べて.
        {"continuative before て",
         {{"ほん", "ホン"}, {"を", "オ", kWo}, {"たべ", "タベ", kIchidan, 2}, {"て", "テ", kTe}},
         1,
         3},
        {"continuative ending before て",
         {{"ほん", "ホン"},
          {"を", "オ", kWo},
          {"か", "カ", kKaStem, 0},
          {"き", "キ", kKaContinuative, 0, kAutoMark, 4, 1},
          {"て", "テ", kTe}},
         1,
         3},
        {"continuative accented 1 before て",
         {{"ほん", "ホン"}, {"を", "オ", kWo}, {"み", "ミ", kIchidan, 1}, {"て", "テ", kTe}},
         1,
         2},
        // 高く: an adjective stem accented on its second mora moves back one before く.
        {"adjective before く", {{"たか", "タカ", kAdjI, 2}, {"く", "ク", kAdjContinuativeKu}}, 1, 3},
        {"adjective before く and て",
         {{"たか", "タカ", kAdjI, 2}, {"く", "ク", kAdjContinuativeKu}, {"て", "テ", kTe}},
         1,
         4},
        // 大きく: accent 3 with ー as second mora moves back two.
        {"adjective with ー before く", {{"おおき", "オーキ", kAdjI, 3}, {"く", "ク", kAdjContinuativeKu}}, 1, 4},
    };
    for (const AccentCase& c : cases) ExpectLast(c);
}

TEST_F(AccentTest, CombinedAccentOverAVerbAndItsEndings) {
    // Pairs that the phrase stages keep apart, computed over a run of words.
    struct Case {
        const char* name;
        std::vector<W> words;
        int accent;
        int morae;
    } cases[] = {
        {"continuative not accented on its last mora goes flat before は",
         {{"よ", "ヨ", kMaStem, 1}, {"み", "ミ", kMaContinuative}, {"は", "ワ", kWa}},
         0,
         3},
        {"before そうだ the accent goes to its last mora",
         {{"よ", "ヨ", kMaStem, 1}, {"み", "ミ", kMaContinuative}, {"そう", "ソー", kSouda}},
         2,
         4},
        {"です after an adnominal ending loses its offset",
         {{"み", "ミ", kIchidan, 1},
          {"る", "ル", kIchidanAdnominal},
          {"でしょ", "デショ", kDesuIrrealis, 0, kAutoMark, 4, 2}},
         2,
         4},
        {"a two-mora adjective before an auxiliary adjective",
         {{"たか", "タカ", kAdjI, 2}, {"そう", "ソー", kSouda}},
         1,
         4},
        {"a single word keeps its accent", {{"よ", "ヨ", kMaStem, 1}}, 1, 1},
        // 関する: the stem カン carries the nucleus of カンス'ル, in the ending.
        {"a stem's nucleus past its own morae",
         {{"かん", "カン", kSahenVerb, 3}, {"する", "スル", kSahenAdnominal}},
         3,
         4},
        {"a noun's accent past its morae is no accent", {{"かん", "カン", kNoun, 3}}, 0, 2},
    };
    // CombinedAccent is called without the phrase stages, over the run from the first word to the
    // last, and it reports the mora count through its pointer.
    for (const Case& c : cases) {
        Build(c.words);
        int morae = 0;
        EXPECT_EQ(CombinedAccent(chunk_, chunk_.words, Last(), &morae), c.accent) << c.name;
        EXPECT_EQ(morae, c.morae) << c.name;
    }
}

TEST_F(AccentTest, PrefixesCombineWithTheNounAfterThem) {
    const W o{"お", "オ", kPolitePrefix, 0, kAutoMark, 0, 0, 0, false, Fixed(3, 7)};
    const W dai{"だい", "ダイ", kCommonPrefix, 0};
    const W sai{"さいこう", "サイコー", kCommonPrefix, 0};
    // Example: お (1 mora) before カーサン accented 2 expects 1 + 2 = 3 over 5 morae; ダイ + トカイ, a flat
    // prefix before a short noun, expects LA + 1 = 2 + 1 = 3.
    const AccentCase cases[] = {
        {"お + flat noun", {o, {"ちゃ", "チャ", kNoun, 0}}, 0, 2},
        {"お + noun accented on its last mora", {o, {"べんと", "ベント", kNoun, 3}}, 0, 4},
        {"お + noun accented on its last but one", {o, {"べんと", "ベント", kNoun, 2}}, 0, 4},
        {"お + two-mora noun accented on its last", {o, {"はし", "ハシ", kNoun, 2}}, 2, 3},
        {"お + inner accent", {o, {"かあさん", "カーサン", kNoun, 2}}, 3, 5},
        {"flat prefix + short noun: LA + 1", {dai, {"とかい", "トカイ", kNoun, 1}}, 3, 5},
        {"flat prefix + long noun: its accent", {dai, {"とかいかい", "トカイカイ", kNoun, 2}}, 4, 7},
        {"flat prefix + long flat noun", {dai, {"とかいかい", "トカイカイ", kNoun, 0}}, 0, 7},
        {"long flat prefix + accented noun", {sai, {"とかい", "トカイ", kNoun, 1}}, 5, 7},
        {"flat prefix + short temporary word",
         {dai, {"えき", "エキ", kNoun, 1, kAutoMark, 0, 0, 0, false, kTemporaryId}},
         0,
         4},
        {"accented prefix + short noun: the prefix's accent",
         {{"だい", "ダイ", kCommonPrefix, 1}, {"じ", "ジ", kNoun, 1}},
         1,
         3},
    };
    for (const AccentCase& c : cases) ExpectLast(c);
}

TEST_F(AccentTest, AnAccentedPrefixBeforeAnotherPartOfSpeechIsAnAccentPhraseOfItsOwn) {
    // Unlike the noun cases above, a さ変名詞 after the accented だい splits off: だい gets mark 1, and じ
    // gets a one-mora phrase of its own.
    Combine({{"だい", "ダイ", kCommonPrefix, 1}, {"じ", "ジ", kSahenNoun, 1}});
    EXPECT_EQ(Fields(), (std::vector<std::tuple<int, int, int>>{{1, 2, 1}, {1, 1, 3}}));
}

TEST_F(AccentTest, SequentialVoicingAtACompoundJoin) {
    const W yama{"やま", "ヤマ", kNoun, 2};
    const int voicing = kAttrSequentialVoicing;
    struct Case {
        const char* name;
        std::vector<W> words;
        bool nasal;
        std::string reading;  // of the last word
    } cases[] = {
        {"カ becomes nasal ガ", {yama, {"かわ", "カワ", kNoun, 0, kAutoMark, 0, 0, voicing}}, true, "カ゜ワ"},
        {"カ becomes ガ without the nasal option",
         {yama, {"かわ", "カワ", kNoun, 0, kAutoMark, 0, 0, voicing}},
         false,
         "ガワ"},
        {"ハ becomes バ", {yama, {"はし", "ハシ", kNoun, 0, kAutoMark, 0, 0, voicing}}, true, "バシ"},
        {"no voicing attribute", {yama, {"かわ", "カワ", kNoun, 0}}, true, "カワ"},
        {"after a 形容動詞化 suffix",
         {{"けん", "ケン", kNoun, 1},
          {"てき", "テキ", kNaSuffix},
          {"かわ", "カワ", kNoun, 0, kAutoMark, 0, 0, voicing}},
         true,
         "カワ"},
        {"across an accent-phrase boundary",
         {{"あ", "アアアアアアアアアア"}, {"かわ", "カカカカカカカカカワ", kNoun, 0, kAutoMark, 0, 0, voicing}},
         true,
         "カカカカカカカカカワ"},
    };
    // Every case sets the nasal option itself, so no case depends on the one before it.
    for (const Case& c : cases) {
        ASSERT_EQ(SetAnalysisOption(kOptionNasal, c.nasal ? 1 : 0), 0);
        Combine(c.words);
        // Only the last word's reading is compared; the voicing attribute on that word asks for
        // the change, and the 形容動詞化 suffix case and the boundary case expect none.
        EXPECT_EQ(ReadingOf(*Last()), Reading(c.reading)) << c.name;
    }
}

TEST_F(AccentTest, OtherPairsOfWordClasses) {
    // The numeral cases set the fifth member, the mark. With 0, に and いち stay in one phrase,
    // giving 1 + 2 = 3; with 1, the phrase ends at に and いち keeps its own accent 2.
    const AccentCase cases[] = {
        // A flat 連体詞 joined to its noun: the noun's accent after it.
        {"この + noun", {{"この", "コノ", kAdnominal, 0}, {"ほん", "ホン", kNoun, 1}}, 3, 4},
        // Numerals in one accent phrase: the second's accent after the first.
        {"numeral + numeral", {{"に", "ニ", kNumeral, 1, 0}, {"いち", "イチ", kNumeral, 2}}, 3, 3},
        {"numeral + flat numeral", {{"に", "ニ", kNumeral, 1, 0}, {"さん", "サン", kNumeral, 0}}, 0, 3},
        {"numeral + numeral across a boundary", {{"に", "ニ", kNumeral, 1, 1}, {"いち", "イチ", kNumeral, 2}}, 2, 2},
        {"numeral, place word, numeral",
         {{"に", "ニ", kNumeral, 1}, {"ひゃく", "ヒャク", kPlaceWord, 2, 1}, {"いち", "イチ", kNumeral, 2}},
         5,
         5},
        // A particle after a particle: the nucleus on the first one when the phrase is flat.
        {"noun + に + は", {{"ともだち", "トモダチ", kNoun, 0}, {"に", "ニ", kNi}, {"は", "ワ", kWa}}, 5, 6},
    };
    for (const AccentCase& c : cases) ExpectLast(c);
}

TEST_F(AccentTest, ANounJoinedToItsVerb) {
    const int takesNoun = kAttrBit4;
    // The verb's kAttrBit4 draws ホン into the phrase of よむ: the counts run on from ホン's 2 morae to
    // 3 and 4, under accent 3.
    Combine({{"ほん", "ホン", kNoun, 1}, {"よ", "ヨ", kMaStem, 1, kAutoMark, 0, 0, takesNoun}, {"む", "ム", 217}});
    EXPECT_EQ(Fields(), (std::vector<std::tuple<int, int, int>>{{1, 2, 0}, {3, 3, 0}, {3, 4, 3}}));
    // A noun whose attribute keeps it apart starts an accent phrase of its own.
    Combine({{"ほん", "ホン", kNoun, 1, kAutoMark, 0, 0, kAttrBit2},
             {"よ", "ヨ", kMaStem, 1, kAutoMark, 0, 0, takesNoun},
             {"む", "ム", 217}});
    // With kAttrBit2 on the noun, ホン ends a phrase of its own (mark 1), and よむ starts again at 1
    // mora with the verb's accent 1.
    EXPECT_EQ(Fields(), (std::vector<std::tuple<int, int, int>>{{1, 2, 1}, {1, 1, 0}, {1, 2, 3}}));
}

TEST_F(AccentTest, EveryAccentPhraseCarriesItsOwnAccentAndLength) {
    // [橋が] [雨を] [見る]: three accent phrases.
    Combine({{"はし", "ハシ", kNoun, 2},
             {"が", "ガ", kGa},
             {"あめ", "アメ", kNoun, 1},
             {"を", "オ", kWo},
             {"み", "ミ", kIchidan, 1},
             {"る", "ル", kIchidanAdnominal}});
    // Mora counts restart after each mark 1 (はしが 2, 3; あめを 2, 3; みる 1, 2), and every word carries
    // its own phrase's accent.
    EXPECT_EQ(Fields(), (std::vector<std::tuple<int, int, int>>{
                            {2, 2, 0}, {2, 3, 1}, {1, 2, 0}, {1, 3, 1}, {1, 1, 0}, {1, 2, 3}}));
}

TEST_F(AccentTest, AVerbPhraseEndingOnAContinuativeMovesAFinalAccentBack) {
    // 本を 食べ|: the verb form ends the sentence accented on its last mora.
    Combine({{"ほん", "ホン"}, {"を", "オ", kWo}, {"たべ", "タベ", kIchidan, 2, 3}});
    // Mark 3 on たべ makes it the end of the chunk; its accent 2 on the last mora moves back to 1,
    // and the count covers only タベ's 2 morae.
    EXPECT_EQ(Last()->phraseAccent, 1);
    EXPECT_EQ(Last()->phraseMoraCount, 2);
}

}  // namespace
}  // namespace pelorin::analysis
