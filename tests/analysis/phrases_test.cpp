/*
 * Runs the phrase steps of the analysis over small word lists built by hand and checks what they
 * leave in chunk_: phrase surfaces, per-phrase marks, particle classes, dependency targets and
 * words rewritten in place. Each case calls Build again, so cases never share words. Cases that
 * need dictionary rules or particle masks call LoadDictionary before Build. The breath-group
 * helper runs BuildPhrases, JoinPhrases, FindDependencies and PlaceBreathGroups in that order, and
 * its pauses follow the targets set by FindDependencies. Words are W records: surface, reading,
 * then optional part of speech, accent, mark, attributes and a fixed dictionary identity; words
 * given with only two fields behave as plain nouns in these cases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/analysis_options.h"
#include "analysis/dictionary.h"
#include "analysis/phrase_steps.h"
#include "analysis/phrases.h"
#include "analysis/word_list_fixture.h"
#include "analysis/work_area.h"

namespace pelorin::analysis {
namespace {

using testing::kAutoMark;
using testing::kBaseDictionary2;
using testing::kPosBase;
using testing::W;

// Parts of speech the cases use.
constexpr int kNoun = 0, kSahenNoun = 1, kFamily = 5, kGiven = 6, kAdjI = 7, kNaNoun = 9, kAdnominal = 12;
// Part-of-speech codes as the fixture's word list stores them; the numbers are only compared,
// never decoded here.
constexpr int kKaStem = 16, kSaStem = 19, kMaStem = 23, kRaStem = 24, kIchidan = 15;
constexpr int kNumeral = 30, kPlaceWord = 288, kCounter = 284;
// Particle codes. Where a dictionary rule names a part of speech, the tests pass kPosBase plus one
// of these codes.
constexpr int kGa = 111, kDe = 112, kTo = 113, kNi = 114, kNo = 116, kHe = 117, kYori = 118, kWo = 119;
constexpr int kKara = 110, kMade = 157, kYa = 160, kWa = 125, kDake = 151, kQuoteTo = 145, kTe = 138;
constexpr int kKaAdnominal = 211, kMaAdnominal = 217, kRaAdnominal = 218, kIchidanAdnominal = 210;
constexpr int kKaContinuative = 186, kSaContinuative = 188, kMaContinuative = 192, kRaContinuative = 193;
constexpr int kSahenIrrealisShi = 173, kSahenAdnominal = 221, kPastIrrealis = 41, kDesuContinuative = 58;
constexpr int kAdjAdnominal = 259, kNaAdnominal = 271, kCommonSuffix = 277, kNameSuffix = 278;
constexpr int kPolitePrefix = 275, kPunctuation = 292, kFormalNounMono = 28, kFormalNounYou = 29;
constexpr int kNaContinuativeNi = 268;

class PhrasesTest : public testing::WordListTest {};

// Returns n copies of kana joined together; for n of zero or less the loop never runs and the
// result is empty. Used to build a phrase longer than the breath-group limit.
std::string Repeat(const std::string& kana, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += kana;
    return s;
}

// ---- cutting --------------------------------------------------------------------

struct CutCase {
    // Label printed with each failure, so a failing case in the loop can be found.
    const char* name;
    std::vector<W> words;
    // Expected phrase surfaces in order; each string is the concatenated surfaces of the words in
    // one phrase.
    std::vector<std::string> phrases;
};

// A fifth field of 3 on a word acts as a pause in these cases: "ほん" with it becomes a phrase of
// its own and "を" is left alone in the next phrase.
TEST_F(PhrasesTest, CutsPrefixesContentWordsAndFunctionWordsIntoPhrases) {
    const CutCase cases[] = {
        {"particle and verb ending",
         {{"ほん", "ホン"},
          {"を", "オ", kWo},
          {"か", "カ", kKaStem},
          {"く", "ク", kKaAdnominal},
          {"。", "", kPunctuation}},
         {"ほんを", "かく。"}},
        {"polite prefix",
         {{"お", "オ", kPolitePrefix},
          {"ちゃ", "チャ"},
          {"を", "オ", kWo},
          {"の", "ノ", kMaStem},
          {"む", "ム", kMaAdnominal}},
         {"おちゃを", "のむ"}},
        {"a numeral run keeps its inner boundaries",
         {{"に", "ニ", kNumeral, 1, 0},
          {"じゅう", "ジュー", kPlaceWord, 1, 1},
          {"さん", "サン", kNumeral, 0, 0},
          {"ぼん", "ボン", kCounter},
          {"が", "ガ", kGa}},
         {"にじゅうさんぼんが"}},
        {"a pause after the content part leaves the function words out",
         {{"ほん", "ホン", kNoun, 0, 3}, {"を", "オ", kWo}},
         {"ほん", "を"}},
        {"よう right after the content word is a function word",
         {{"この", "コノ", kAdnominal, 0, 0}, {"よう", "ヨー", kFormalNounYou}, {"に", "ニ", kNaContinuativeNi}},
         {"このように"}},
        {"a phrase without head after a marked particle",
         {{"そう", "ソー", 11},
          {"と", "ト", kQuoteTo, 0, 1},
          {"し", "シ", kSahenIrrealisShi},
          {"た", "タ", kPastIrrealis}},
         {"そうと", "した"}},
        {"a する ending after an 一段 stem starts a phrase",
         {{"たべ", "タベ", kIchidan, 2, 0}, {"し", "シ", kSahenIrrealisShi}, {"た", "タ", kPastIrrealis}},
         {"たべ", "した"}},
    };
    // Only CutPhrases runs here, so these cases show the raw cut before any joining, merging or
    // conversion of verb forms into nouns.
    for (const CutCase& c : cases) {
        Build(c.words);
        ASSERT_EQ(CutPhrases(chunk_), 0) << c.name;
        EXPECT_EQ(PhraseSurfaces(), Surfaces(c.phrases)) << c.name;
    }
}

TEST_F(PhrasesTest, CountsPrefixesContentAndFunctionWords) {
    // Worked count: the prefix お is one word; the content part is に, じゅう and さん (3 words, head に);
    // ぼん and が are the 2 function words, so the counter is counted as a function word. Morae are オ
    // 1, ニ 1, ジュー 2, サン 2, ボン 2, ガ 1, giving 9.
    Build({{"お", "オ", kPolitePrefix, 0, 0, 0, 0, 0, false, Fixed(3, 7)},
           {"に", "ニ", kNumeral, 1, 0},
           {"じゅう", "ジュー", kPlaceWord, 1, 1},
           {"さん", "サン", kNumeral},
           {"ぼん", "ボン", kCounter},
           {"が", "ガ", kGa}});
    ASSERT_EQ(CutPhrases(chunk_), 0);
    const auto phrases = Phrases();
    ASSERT_EQ(phrases.size(), 1u);
    const Phrase& p = *phrases[0];
    EXPECT_EQ(p.prefixCount, 1);
    EXPECT_EQ(p.head, WordAt(1));
    EXPECT_EQ(p.contentCount, 3);
    EXPECT_EQ(p.firstFunction, WordAt(4));
    EXPECT_EQ(p.functionCount, 2);
    EXPECT_EQ(p.moraCount, 1 + 1 + 2 + 2 + 2 + 1);
}

TEST_F(PhrasesTest, AnAdjectiveStemBeforeAVerbBecomesAFlatPrefix) {
    // たか is an adjective stem with no ending of its own, standing right before the verb stem な.
    Build({{"たか", "タカ", kAdjI, 2, 0}, {"な", "ナ", kRaStem, 1}, {"る", "ル", kRaAdnominal}});
    ASSERT_EQ(CutPhrases(chunk_), 0);
    ASSERT_EQ(Phrases().size(), 1u);
    EXPECT_EQ(Phrases()[0]->prefixCount, 1);
    EXPECT_EQ(Phrases()[0]->head, WordAt(1));
    // CutPhrases rewrites the stem in place: part of speech 274, accent 0, accent class 15, and it
    // becomes the phrase's one prefix, so the head moves to the verb stem.
    EXPECT_EQ(WordAt(0)->partOfSpeech, 274);
    EXPECT_EQ(WordAt(0)->accent, 0);
    EXPECT_EQ(WordAt(0)->accentClass, 15);
}

// ---- particle classification ----------------------------------------------------

struct ClassCase {
    const char* name;
    // code, kind, accentClass and topic are compared with the first phrase's particleCode,
    // particleKind, accentClass and topic.
    std::vector<W> words;  // the first phrase is checked
    int code, kind, accentClass, topic;
};

// The class comes from the last particle: a lone は sets topic 1 and classifies the phrase as が,
// while まで before は keeps kKindMade and still sets topic. へ falls into kKindNi like に, and の and や
// get codes of their own.
TEST_F(PhrasesTest, ClassifiesAPhraseByItsLastParticle) {
    const W noun{"ほん", "ホン"};
    const W verb{"か", "カ", kKaStem, 1};
    // Every case ends with another noun, so the checked phrase is never the last phrase of the
    // sentence.
    const W next{"えき", "エキ"};
    const ClassCase cases[] = {
        {"が", {noun, {"が", "ガ", kGa}, next}, 56, kKindGa, 1, 0},
        {"を", {noun, {"を", "オ", kWo}, next}, 56, kKindWo, 1, 0},
        {"に", {noun, {"に", "ニ", kNi}, next}, 56, kKindNi, 1, 0},
        {"へ", {noun, {"へ", "エ", kHe}, next}, 56, kKindNi, 1, 0},
        {"で", {noun, {"で", "デ", kDe}, next}, 56, kKindDe, 1, 0},
        {"と", {noun, {"と", "ト", kTo}, next}, 56, kKindTo, 1, 0},
        {"から", {noun, {"から", "カラ", kKara}, next}, 56, kKindKara, 1, 0},
        {"まで", {noun, {"まで", "マデ", kMade}, next}, 56, kKindMade, 1, 0},
        {"より", {noun, {"より", "ヨリ", kYori}, next}, 56, kKindYori, 1, 0},
        {"の", {noun, {"の", "ノ", kNo}, next}, 58, kKindNo, 1, 0},
        {"や", {noun, {"や", "ヤ", kYa}, next}, 2, kKindParallel, 1, 0},
        {"は alone", {noun, {"は", "ワ", kWa}, next}, 56, kKindGa, 1, 1},
        {"まで before は", {noun, {"まで", "マデ", kMade}, {"は", "ワ", kWa}, next}, 56, kKindMade, 1, 1},
        {"だけ", {noun, {"だけ", "ダケ", kDake}, next}, 56, kKindOther, 1, 0},
        {"bare noun", {noun, next}, 2, kKindBare, 1, 0},
        {"noun and suffix", {noun, {"たち", "タチ", kCommonSuffix}, next}, 2, kKindBare, 1, 0},
        {"suffix with offset flag before は",
         {noun, {"ちゅう", "チュー", kCommonSuffix, 0, kAutoMark, 0, 0, 0, true}, {"は", "ワ", kWa}, next},
         56,
         kKindOther,
         6,
         1},
        {"adnominal verb before a noun", {verb, {"く", "ク", kKaAdnominal}, next}, 2, kKindOther, 3, 0},
        {"verb at a pause", {verb, {"く", "ク", kKaAdnominal, 0, 3}}, 1, kKindOther, 3, 0},
        {"verb stem alone", {verb, next}, 8, kKindOther, 3, 0},
        {"verb with は", {verb, {"い", "イ", 199}, {"て", "テ", kTe}, {"は", "ワ", kWa}, next}, 56, kKindGa, 1, 1},
        {"連体詞", {{"この", "コノ", kAdnominal}, next}, 2, kKindOther, 7, 0},
        {"adjectival noun with な",
         {{"しずか", "シズカ", kNaNoun, 1}, {"な", "ナ", kNaAdnominal}, next},
         2,
         kKindOther,
         5,
         0},
        {"adjective before a noun",
         {{"たか", "タカ", kAdjI, 2}, {"い", "イ", kAdjAdnominal}, next},
         2,
         kKindOther,
         4,
         0},
        {"formal noun alone", {{"もの", "モノ", kFormalNounMono}, next}, 56, kKindNi, 1, 0},
        {"numeral before a pause", {{"みっつ", "ミッツ", kNumeral, 0, 3}, next}, 56, kKindOther, 6, 0},
        {"numeral in a sentence", {{"みっつ", "ミッツ", kNumeral}, next}, 2, kKindBare, 1, 0},
    };
    for (const ClassCase& c : cases) {
        Build(c.words);
        ASSERT_EQ(CutPhrases(chunk_), 0) << c.name;
        // chunk_.phrases points at the first phrase; only that phrase is compared.
        const Phrase& p = *chunk_.phrases;
        EXPECT_EQ(p.particleCode, c.code) << c.name;
        EXPECT_EQ(p.particleKind, c.kind) << c.name;
        EXPECT_EQ(p.accentClass, c.accentClass) << c.name;
        EXPECT_EQ(p.topic, c.topic) << c.name;
    }
}

// ---- compound verbs -------------------------------------------------------------

struct CompoundCase {
    const char* name;
    std::vector<W> words;
    std::vector<std::string> phrases;
    // The expected accent counts morae of the merged reading カキハジメ: a flat はじめ puts the nucleus on
    // the last mora, 5; an accented はじめ (2) adds the 2 morae of カキ, giving 4.
    int mergedAccent;  // accent of the first content word after the merge (-1: no merge)
};

TEST_F(PhrasesTest, MergesAContinuativeWithTheVerbAfterIt) {
    const W ki{"き", "キ", kKaContinuative};
    const W ru{"る", "ル", kIchidanAdnominal};
    const CompoundCase cases[] = {
        {"flat second verb: nucleus on the last mora",
         {{"か", "カ", kKaStem, 1}, ki, {"はじめ", "ハジメ", kIchidan, 0}, ru},
         {"かきはじめる"},
         5},
        {"accented second verb: first part + its accent",
         {{"か", "カ", kKaStem, 1}, ki, {"はじめ", "ハジメ", kIchidan, 2}, ru},
         {"かきはじめる"},
         4},
        {"first part of 11 morae stays apart",
         {{"か", "カカカカカカカカカカ", kKaStem, 1}, ki, {"はじめ", "ハジメ", kIchidan, 2}, ru},
         {"かき", "はじめる"},
         -1},
        {"a pause after the first part",
         {{"か", "カ", kKaStem, 1}, {"き", "キ", kKaContinuative, 0, 3}, {"はじめ", "ハジメ", kIchidan, 2}, ru},
         {"かき", "はじめる"},
         -1},
        {"second phrase with a prefix",
         {{"か", "カ", kKaStem, 1}, ki, {"お", "オ", kPolitePrefix, 0, 0}, {"はじめ", "ハジメ", kIchidan, 2}, ru},
         {"かき", "おはじめる"},
         -1},
    };
    // Unlike the cutting test, this runs the whole BuildPhrases, which performs the merge after
    // cutting.
    for (const CompoundCase& c : cases) {
        Build(c.words);
        ASSERT_EQ(BuildPhrases(chunk_), 0) << c.name;
        EXPECT_EQ(PhraseSurfaces(), Surfaces(c.phrases)) << c.name;
        if (c.mergedAccent < 0) continue;
        // After the merge か, き and はじめ are replaced by one temporary word, so る becomes the second
        // word of the list and the merged word's next.
        const Word& merged = *chunk_.phrases->head;
        EXPECT_EQ(DictionaryOf(merged.id), kTemporaryWords) << c.name;
        EXPECT_EQ(merged.partOfSpeech, kIchidan) << c.name;
        EXPECT_EQ(ReadingOf(merged), Reading("カキハジメ")) << c.name;
        EXPECT_EQ(merged.accent, c.mergedAccent) << c.name;
        EXPECT_EQ(merged.next, WordAt(1)) << c.name;
        EXPECT_EQ(WordAt(1)->partOfSpeech, kIchidanAdnominal) << c.name;
    }
}

// The merged word keeps the attribute bits of the second verb except sequential voicing:
// kAttrSequentialVoicing | kAttrBit4 becomes kAttrBit4 alone.
TEST_F(PhrasesTest, ACompoundVerbLosesSequentialVoicing) {
    Build({{"か", "カ", kKaStem, 1},
           {"き", "キ", kKaContinuative},
           {"はじめ", "ハジメ", kIchidan, 0, kAutoMark, 0, 0, kAttrSequentialVoicing | kAttrBit4},
           {"る", "ル", kIchidanAdnominal}});
    ASSERT_EQ(BuildPhrases(chunk_), 0);
    // chunk_.words is the first word of the list, which after the merge is the merged verb.
    EXPECT_EQ(chunk_.words->attributes, kAttrBit4);
}

// ---- verb forms used as nouns -----------------------------------------------------

TEST_F(PhrasesTest, AContinuativeBeforeがBecomesANoun) {
    // 帰りが遅い: かえ(る) + り is the noun かえり.
    Build({{"かえ", "カエ", kRaStem, 1},
           {"り", "リ", kRaContinuative},
           {"が", "ガ", kGa},
           {"おそ", "オソ", kAdjI, 2},
           {"い", "イ", kAdjAdnominal}});
    // BuildPhrases turns かえ + り into one temporary noun カエリ; が stays as the phrase's only function
    // word, so the phrase is classified as が.
    ASSERT_EQ(BuildPhrases(chunk_), 0);
    EXPECT_EQ(PhraseSurfaces(), Surfaces({"かえりが", "おそい"}));
    const Word& head = *chunk_.phrases->head;
    EXPECT_EQ(head.partOfSpeech, kNoun);
    EXPECT_EQ(head.accentClass, 1);
    EXPECT_EQ(DictionaryOf(head.id), kTemporaryWords);
    EXPECT_EQ(ReadingOf(head), Reading("カエリ"));
    EXPECT_EQ(head.accent, 1);  // かえ's accent, kept by り
    EXPECT_EQ(head.next->partOfSpeech, kGa);
    EXPECT_EQ(chunk_.phrases->functionCount, 1);
    EXPECT_EQ(chunk_.phrases->particleKind, kKindGa);
}

TEST_F(PhrasesTest, AVerbWhoseNounFormIsFlatGivesAFlatNoun) {
    // 呼び出しが: the stem carries the flat-noun attribute (呼び出し ヨビダシ),
    // so the noun is flat whatever the verb's own accent (ヨビダ'ス) gives.
    // Without it the combined accent stays (呼び出 3, kept by し).
    struct Case {
        int attributes;
        int accent;
    } cases[] = {{kAttrBit3, 0}, {0, 3}};
    // Both cases use the same words and differ only in the stem's attributes; with kAttrBit3 the
    // noun comes out flat, without it the stem's accent 3 is kept.
    for (const Case& c : cases) {
        Build({{"よびだ", "ヨビダ", kSaStem, 3, kAutoMark, 0, 0, c.attributes},
               {"し", "シ", kSaContinuative},
               {"が", "ガ", kGa}});
        ASSERT_EQ(BuildPhrases(chunk_), 0);
        const Word& head = *chunk_.phrases->head;
        EXPECT_EQ(head.partOfSpeech, kNoun) << c.attributes;
        EXPECT_EQ(ReadingOf(head), Reading("ヨビダシ")) << c.attributes;
        EXPECT_EQ(head.accent, c.accent) << c.attributes;
    }
}

// です is counted as a function word but is not a particle, so the phrase's particle kind stays
// kKindBare.
TEST_F(PhrasesTest, APoliteVerbFormBeforeですIsAFlatNoun) {
    // お話です
    Build({{"お", "オ", kPolitePrefix, 0, 0, 0, 0, 0, false, Fixed(3, 7)},
           {"はな", "ハナ", kSaStem, 2},
           {"し", "シ", kSaContinuative},
           {"です", "デス", kDesuContinuative}});
    ASSERT_EQ(BuildPhrases(chunk_), 0);
    const Phrase& p = *chunk_.phrases;
    EXPECT_EQ(p.head->partOfSpeech, kNoun);
    EXPECT_EQ(ReadingOf(*p.head), Reading("ハナシ"));
    EXPECT_EQ(p.head->accent, 0);
    EXPECT_EQ(p.accentClass, 1);
    EXPECT_EQ(p.particleKind, kKindBare);
    EXPECT_EQ(p.functionCount, 1);
    EXPECT_EQ(p.firstFunction->partOfSpeech, kDesuContinuative);
}

// phrase is checked against the phrases that BuildPhrases leaves; noun says whether that phrase's
// head should have become a temporary noun.
struct ContextCase {
    const char* name;
    std::vector<W> words;
    int phrase;  // index of the continuative phrase
    bool noun;
};

// mi carries a pause mark of 3; the "alone before a noun" case builds its own み without that mark.
TEST_F(PhrasesTest, TheNeighboursDecideWhetherAContinuativeIsANoun) {
    const W yo{"よ", "ヨ", kMaStem, 1};
    const W mi{"み", "ミ", kMaContinuative, 0, 3};  // 読み、
    const W kaku[] = {{"か", "カ", kKaStem, 1}, {"く", "ク", kKaAdnominal}};
    const ContextCase cases[] = {
        {"after を and before a verb", {{"ほん", "ホン"}, {"を", "オ", kWo}, yo, mi, kaku[0], kaku[1]}, 1, false},
        {"after の", {{"ほん", "ホン"}, {"の", "ノ", kNo}, yo, mi, kaku[0], kaku[1]}, 1, true},
        {"alone before a noun", {yo, {"み", "ミ", kMaContinuative}, {"かた", "カタ"}}, 0, true},
        {"alone before a verb", {yo, mi, kaku[0], kaku[1]}, 0, false},
        {"after a bare noun", {{"ほん", "ホン"}, yo, mi, kaku[0], kaku[1]}, 1, true},
        {"before a する ending",
         {{"ほん", "ホン"}, {"を", "オ", kWo}, yo, {"み", "ミ", kMaContinuative, 0, 1}, {"す", "ス", kSahenAdnominal}},
         1,
         true},
    };
    for (const ContextCase& c : cases) {
        Build(c.words);
        ASSERT_EQ(BuildPhrases(chunk_), 0) << c.name;
        const auto phrases = Phrases();
        ASSERT_GT(phrases.size(), static_cast<size_t>(c.phrase)) << c.name;
        const Word& head = *phrases[c.phrase]->head;
        // A converted head has part of speech kNoun or kSahenNoun, the two codes at or below
        // kSahenNoun, and its id lies in the temporary dictionary; an unconverted head fails both.
        EXPECT_EQ(head.partOfSpeech <= kSahenNoun, c.noun) << c.name;
        EXPECT_EQ(DictionaryOf(head.id) == kTemporaryWords, c.noun) << c.name;
    }
}

// よみ followed by する comes out as one phrase: the head becomes a さ変 noun marked kPhraseJoined, and
// the mora count is ヨ ミ ス ル, 4.
TEST_F(PhrasesTest, AContinuativeNounBeforeするBecomesOneさ変Phrase) {
    // 読みする: よ + み becomes the noun よみ, and the する phrase joins it.
    Build({{"よ", "ヨ", kMaStem, 1}, {"み", "ミ", kMaContinuative, 0, 1}, {"する", "スル", kSahenAdnominal}});
    ASSERT_EQ(BuildPhrases(chunk_), 0);
    ASSERT_EQ(PhraseSurfaces(), Surfaces({"よみする"}));
    const Phrase& p = *chunk_.phrases;
    EXPECT_EQ(p.head->partOfSpeech, kSahenNoun);
    EXPECT_EQ(p.head->phraseMark, kPhraseJoined);
    EXPECT_EQ(p.accentClass, 3);
    EXPECT_EQ(p.particleKind, kKindOther);
    EXPECT_EQ(p.particleCode, 2);
    EXPECT_EQ(p.functionCount, 1);
    EXPECT_EQ(p.moraCount, 4);
    EXPECT_EQ(p.number, 0);
}

// あか stands before a noun with no adjective ending and becomes a flat noun; たか is followed by its
// ending い and keeps part of speech and accent.
TEST_F(PhrasesTest, AnAdjectiveStemWithoutEndingBecomesAFlatNoun) {
    Build({{"あか", "アカ", kAdjI, 1},
           {"しんごう", "シンゴー"},
           {"たか", "タカ", kAdjI, 2},
           {"い", "イ", kAdjAdnominal},
           {"き", "キ"}});
    ASSERT_EQ(BuildPhrases(chunk_), 0);
    EXPECT_EQ(WordAt(0)->partOfSpeech, kNoun);
    EXPECT_EQ(WordAt(0)->accent, 0);
    EXPECT_EQ(WordAt(2)->partOfSpeech, kAdjI);  // has its ending
    EXPECT_EQ(WordAt(2)->accent, 2);
}

TEST_F(PhrasesTest, ABareNounJoinsAVerbThatTakesIt) {
    // The verb stem attribute that lets a preceding bare noun join its phrase.
    const int takesNoun = kAttrBit4;
    struct Case {
        const char* name;
        std::vector<W> words;
        // Compared with PhraseMarks()[0], the mark of the noun's phrase.
        int mark;  // of the noun phrase
    } cases[] = {
        {"bare noun",
         {{"ほん", "ホン"}, {"よ", "ヨ", kMaStem, 1, kAutoMark, 0, 0, takesNoun}, {"む", "ム", kMaAdnominal}},
         kPhraseJoined},
        {"noun with が",
         {{"ほん", "ホン"},
          {"が", "ガ", kGa},
          {"よ", "ヨ", kMaStem, 1, kAutoMark, 0, 0, takesNoun},
          {"む", "ム", kMaAdnominal}},
         kPhraseBoundary},
        {"verb without the attribute",
         {{"ほん", "ホン"}, {"よ", "ヨ", kMaStem, 1}, {"む", "ム", kMaAdnominal}},
         kPhraseBoundary},
        {"できる after an accented noun",
         {{"ほん", "ホン", kNoun, 1},
          {"でき", "デキ", kIchidan, 2, kAutoMark, 0, 0, takesNoun, false, Fixed(2, 2)},
          {"る", "ル", kIchidanAdnominal}},
         kPhraseBoundary},
        {"できる after a flat noun",
         {{"ほん", "ホン", kNoun, 0},
          {"でき", "デキ", kIchidan, 2, kAutoMark, 0, 0, takesNoun, false, Fixed(2, 2)},
          {"る", "ル", kIchidanAdnominal}},
         kPhraseJoined},
    };
    for (const Case& c : cases) {
        Build(c.words);
        ASSERT_EQ(BuildPhrases(chunk_), 0) << c.name;
        EXPECT_EQ(PhraseMarks()[0], c.mark) << c.name;
    }
}

// ---- accent phrases of noun runs ---------------------------------------------------

struct RunCase {
    const char* name;
    std::vector<W> words;
    // One mark per phrase: 0 joins the next phrase, 1 is a plain boundary, 2 keeps phrases apart
    // but unbreakable, and 3 ends a run at a pause or at the end.
    std::vector<int> marks;  // of every phrase
};

TEST_F(PhrasesTest, CutsNounRunsIntoAccentPhrasesByLength) {
    const W ten1{"あ", "アアアアアアアアアア"}, ten2{"い", "イイイイイイイイイイ"};
    const W five1{"う", "ウウウウウ"}, five2{"え", "エエエエエ"};
    const W six{"お", "オオオオオオ"};
    const W ga{"が", "ガ", kGa};
    // Length decides the join: two 5-mora nouns join, two 10-mora nouns do not, and three 6-mora
    // nouns join the first two only, so the third starts a new accent phrase.
    const RunCase cases[] = {
        {"two nouns of 10 morae", {ten1, ten2}, {1, 3}},
        {"two nouns of 5 morae", {five1, five2}, {0, 3}},
        {"a particle ends the run", {five1, five2, ga, six}, {0, 1, 3}},
        {"three nouns of 6 morae", {six, six, six}, {0, 1, 3}},
        {"a first noun over 16 morae", {{"か", "カカカカカカカカカカカカカカカカカ"}, five1, five2}, {1, 0, 3}},
        {"a pause ends the run", {five1, {"う", "ウウウウウ", kNoun, 0, 3}, five2}, {0, 3, 3}},
        {"family and given name", {{"やまだ", "ヤマダ", kFamily, 0}, {"たろう", "タロー", kGiven, 1}, ga}, {2, 3}},
        {"given name first", {{"たろう", "タロー", kGiven, 1}, {"やまだ", "ヤマダ", kFamily, 0}, ga}, {2, 3}},
        {"a name pair after a noun",
         {{"せんせい", "センセー"}, {"やまだ", "ヤマダ", kFamily, 0}, {"たろう", "タロー", kGiven, 1}, ga, six},
         {1, 2, 1, 3}},
        {"a name pair before a noun",
         {{"やまだ", "ヤマダ", kFamily, 0}, {"たろう", "タロー", kGiven, 1}, {"せんせい", "センセー"}, ga},
         {2, 1, 3}},
    };
    for (const RunCase& c : cases) {
        Build(c.words);
        ASSERT_EQ(BuildPhrases(chunk_), 0) << c.name;
        EXPECT_EQ(PhraseMarks(), c.marks) << c.name;
    }
}

// さん after the family name closes that phrase with a boundary, and the two 5-mora nouns after it
// join as in the plain run.
TEST_F(PhrasesTest, AFamilyNameWithさんEndsTheRun) {
    Build(
        {{"やまだ", "ヤマダ", kFamily, 0}, {"さん", "サン", kNameSuffix}, {"う", "ウウウウウ"}, {"え", "エエエエエ"}});
    ASSERT_EQ(BuildPhrases(chunk_), 0);
    EXPECT_EQ(PhraseMarks(), (std::vector<int>{1, 0, 3}));
}

// ---- phrase joining -----------------------------------------------------------------

struct JoinCase {
    const char* name;
    std::vector<W> words;
    std::vector<int> marks;
};

TEST_F(PhrasesTest, JoinsPhrasesThatLeanOnTheOneBefore) {
    const W hon{"ほん", "ホン"};
    const W ni{"に", "ニ", kNi};
    const W tsu{"つ", "ツ", kKaStem, 0, kAutoMark, 0, 0, 0, false, Fixed(2, 0)};
    const W i{"い", "イ", 199};
    const W te{"て", "テ", kTe};
    const W kaku[] = {{"か", "カ", kKaStem, 1}, {"く", "ク", kKaAdnominal}};
    // JoinPhrases runs after BuildPhrases and only changes marks; phrases with no joining rule
    // keep their boundary.
    const JoinCase cases[] = {
        // について (3 morae) joins the noun phrase before it.
        {"について", {hon, ni, tsu, i, te, kaku[0], kaku[1]}, {0, 1, 3}},
        // Strength 3 does not cover 4 morae: kept apart but unbreakable.
        {"について with a longer second phrase", {hon, ni, tsu, i, te, {"も", "モ", 126}, kaku[0], kaku[1]}, {2, 1, 3}},
        // ている: いる (2, 5) after て.
        {"ている",
         {kaku[0],
          {"い", "イ", 199},
          {"て", "テ", kTe, 0, 1},
          {"い", "イ", kIchidan, 0, kAutoMark, 0, 0, 0, false, Fixed(2, 5)},
          {"る", "ル", kIchidanAdnominal}},
         {0, 3}},
        // A flat 連体詞 before a noun: strength 5.
        {"この本",
         {{"この", "コノ", kAdnominal, 0}, {"ほん", "ホン", kNoun, 1}, {"を", "オ", kWo}, kaku[0], kaku[1]},
         {0, 1, 3}},
        {"an accented 連体詞", {{"あの", "アノ", kAdnominal, 1}, hon, {"を", "オ", kWo}, kaku[0], kaku[1]}, {2, 1, 3}},
        {"no rule", {hon, {"を", "オ", kWo}, kaku[0], kaku[1]}, {1, 3}},
    };
    // Each case rebuilds the words and runs both steps, since JoinPhrases reads the phrases
    // BuildPhrases made.
    for (const JoinCase& c : cases) {
        Build(c.words);
        ASSERT_EQ(BuildPhrases(chunk_), 0) << c.name;
        ASSERT_EQ(JoinPhrases(chunk_), 0) << c.name;
        EXPECT_EQ(PhraseMarks(), c.marks) << c.name;
    }
}

TEST_F(PhrasesTest, BoundaryRulesOfTheDictionaryKeepABoundary) {
    const uint32_t yo = Fixed(2, 6);
    // The dictionary number of the fixed entry for よ: the low 28 bits of the Fixed identity added
    // to kBaseDictionary2. Rules and masks are keyed on this number.
    const uint16_t yoNumber = static_cast<uint16_t>(kBaseDictionary2 + (yo & 0x0FFFFFFF));
    const std::vector<W> words = {{"ほん", "ホン"},
                                  {"が", "ガ", kGa},
                                  {"よ", "ヨ", kRaStem, 0, kAutoMark, 0, 0, 0, false, yo},
                                  {"る", "ル", kRaAdnominal}};
    struct Case {
        const char* name;
        std::vector<uint16_t> before, after;
        int mark;
    } cases[] = {
        {"が before よ", {static_cast<uint16_t>(kPosBase + kGa)}, {}, kPhraseBoundary2},
        {"が and the noun before it",
         {static_cast<uint16_t>(kPosBase + kGa), static_cast<uint16_t>(kPosBase + kNoun)},
         {},
         kPhraseBoundary2},
        {"る after the key", {}, {static_cast<uint16_t>(kPosBase + kRaAdnominal)}, kPhraseBoundary2},
        {"を before よ", {static_cast<uint16_t>(kPosBase + kWo)}, {}, kPhraseBoundary},
        {"a longer rule than the sentence",
         {static_cast<uint16_t>(kPosBase + kGa), static_cast<uint16_t>(kPosBase + kNoun),
          static_cast<uint16_t>(kPosBase + kNoun)},
         {},
         kPhraseBoundary},
    };
    for (const Case& c : cases) {
        // The dictionary is loaded before Build, so each case sees only its own rule.
        LoadDictionary({{yoNumber, c.before, c.after}}, {});
        Build(words);
        ASSERT_EQ(BuildPhrases(chunk_), 0) << c.name;
        ASSERT_EQ(JoinPhrases(chunk_), 0) << c.name;
        EXPECT_EQ(PhraseMarks()[0], c.mark) << c.name;
    }
}

// ---- dependencies -----------------------------------------------------------------

// Phrase index of every phrase's target, -1 for none.
std::vector<int> Targets(const std::vector<Phrase*>& phrases) {
    std::vector<int> out;
    // A phrase without a target maps to -1; otherwise the target's number field is used as its
    // index.
    for (const Phrase* p : phrases) out.push_back(p->target ? p->target->number : -1);
    return out;
}

struct DependencyCase {
    const char* name;
    std::vector<W> words;
    // One entry per phrase after JoinPhrases, giving the number of the phrase it modifies.
    std::vector<int> targets;
};

TEST_F(PhrasesTest, FindsWhatEachPhraseModifies) {
    const W yomu[] = {{"よ", "ヨ", kMaStem, 1}, {"む", "ム", kMaAdnominal}};
    const W iku[] = {{"い", "イ", kKaStem, 0}, {"く", "ク", kKaAdnominal}};
    const DependencyCase cases[] = {
        {"私が本を読む",
         {{"わたし", "ワタシ"}, {"が", "ガ", kGa}, {"ほん", "ホン"}, {"を", "オ", kWo}, yomu[0], yomu[1]},
         {2, 2, -1}},
        {"大きな東京駅に行く",
         {{"おおきな", "オーキナ", kAdnominal},
          {"とうきょう", "トーキョー"},
          {"えき", "エキ"},
          {"に", "ニ", kNi},
          iku[0],
          iku[1]},
         {2, 2, 3, -1}},
        {"東京から大阪まで行く",
         {{"とうきょう", "トーキョー"},
          {"から", "カラ", kKara},
          {"おおさか", "オーサカ"},
          {"まで", "マデ", kMade},
          iku[0],
          iku[1]},
         {1, 2, -1}},
        {"東京の大きな駅",
         {{"とうきょう", "トーキョー"}, {"の", "ノ", kNo}, {"おおきな", "オーキナ", kAdnominal}, {"えき", "エキ"}},
         {2, 2, -1}},
        {"the same kind twice: the nearer takes the verb",
         {{"ぞう", "ゾー"},
          {"が", "ガ", kGa},
          {"はな", "ハナ"},
          {"が", "ガ", kGa},
          {"なが", "ナガ", kAdjI, 2},
          {"い", "イ", kAdjAdnominal}},
         {-1, 2, -1}},
    };
    for (const DependencyCase& c : cases) {
        Build(c.words);
        ASSERT_EQ(BuildPhrases(chunk_), 0) << c.name;
        ASSERT_EQ(JoinPhrases(chunk_), 0) << c.name;
        ASSERT_EQ(FindDependencies(chunk_), 0) << c.name;
        EXPECT_EQ(Targets(Phrases()), c.targets) << c.name;
    }
}

TEST_F(PhrasesTest, AVerbTakesOnlyTheParticleKindsItsMaskAllows) {
    // 本を 読んで 寝る: with the dictionary's mask of 読 lacking を, 本を goes on to 寝る.
    const uint32_t yo = Fixed(2, 6);
    const uint16_t yoNumber = static_cast<uint16_t>(kBaseDictionary2 + (yo & 0x0FFFFFFF));
    // The phrases are ほんを, よんで and ねる; with the default mask ほんを targets よんで.
    const std::vector<W> words = {{"ほん", "ホン"},
                                  {"を", "オ", kWo},
                                  {"よ", "ヨ", kRaStem, 1, kAutoMark, 0, 0, 0, false, yo},
                                  {"ん", "ン", 206},
                                  {"で", "デ", 139},
                                  {"ね", "ネ", kIchidan, 1},
                                  {"る", "ル", kIchidanAdnominal}};
    struct Case {
        const char* name;
        std::vector<testing::ParticleMaskSpec> masks;
        std::vector<int> targets;
    } cases[] = {
        {"default mask", {}, {1, 2, -1}},
        {"mask without を", {{yoNumber, 0x01}}, {2, 2, -1}},
    };
    for (const Case& c : cases) {
        // Called with no boundary rules, so only the particle masks change between cases.
        LoadDictionary({}, c.masks);
        Build(words);
        ASSERT_EQ(BuildPhrases(chunk_), 0) << c.name;
        ASSERT_EQ(FindDependencies(chunk_), 0) << c.name;
        EXPECT_EQ(Targets(Phrases()), c.targets) << c.name;
    }
}

// ---- breath groups ------------------------------------------------------------------

class BreathGroupTest : public PhrasesTest {
protected:
    // A limit of 50 makes the 60-mora sentence below long enough to split while the shorter ones
    // stay under it.
    void SetUp() override {
        PhrasesTest::SetUp();
        // A fatal failure here ends SetUp, and gtest then skips the test body.
        ASSERT_EQ(SetPhraseLimitValue(50), 0);
    }
    // Runs the steps in the order PlaceBreathGroups needs, using EXPECT so marks are still
    // returned after a failing step.
    std::vector<int> Place(const std::vector<W>& words) {
        Build(words);
        EXPECT_EQ(BuildPhrases(chunk_), 0);
        EXPECT_EQ(JoinPhrases(chunk_), 0);
        EXPECT_EQ(FindDependencies(chunk_), 0);
        EXPECT_EQ(PlaceBreathGroups(chunk_), 0);
        return PhraseMarks();
    }
};

TEST_F(BreathGroupTest, ALongSentencePausesWhereAPhraseModifiesTheFarthest) {
    // 60 morae in six phrases of 10. The が phrase modifies the verb at the end
    // (40 morae away); the の phrase only the next noun.
    const std::vector<W> words = {
        {"あ", "アアアアアアアアア"},
        {"の", "ノ", kNo},
        {"い", "イイイイイイイイイ"},
        {"が", "ガ", kGa},
        {"う", "ウウウウウウウウウ"},
        {"に", "ニ", kNi},
        {"え", "エエエエエエエエエ"},
        {"を", "オ", kWo},
        {"お", "オオオオオオオオオ"},
        {"で", "デ", kDe},
        {"か", "カカカカカカカカカ", kKaStem, 1},
        {"く", "ク", kKaAdnominal},
        {"。", "", kPunctuation},
    };
    // Each phrase is 9 morae of noun plus one particle. The が phrase, index 1, reaches farthest,
    // so its mark becomes 4, a breath pause; the others keep their boundaries.
    EXPECT_EQ(Place(words), (std::vector<int>{1, 4, 1, 1, 1, 3}));
}

TEST_F(BreathGroupTest, ShortSentencesAndSinglePhrasesAreLeftAlone) {
    // About 30 morae, under the limit of 50, so no pause is placed.
    EXPECT_EQ(Place({{"い", "イイイイイイイイイ"},
                     {"が", "ガ", kGa},
                     {"え", "エエエエエエエエエ"},
                     {"を", "オ", kWo},
                     {"か", "カカカカカカカカ", kKaStem, 1},
                     {"く", "ク", kKaAdnominal}}),
              (std::vector<int>{1, 1, 3}));
    // One phrase of 60 morae cannot be split.
    EXPECT_EQ(Place({{"あ", Repeat("ア", 60)}, {"が", "ガ", kGa}}), (std::vector<int>{3}));
}

// The pause after よみ, mark 4 at index 1, comes from the continuative before a content word, not
// from length: the whole sentence is far under the limit.
TEST_F(BreathGroupTest, AContinuativeBeforeAContentWordPausesBriefly) {
    // 本を読み 手紙を書く: a short pause after 読み.
    EXPECT_EQ(Place({{"ほん", "ホン"},
                     {"を", "オ", kWo},
                     {"よ", "ヨ", kMaStem, 1},
                     {"み", "ミ", kMaContinuative},
                     {"てがみ", "テガミ"},
                     {"を", "オ", kWo},
                     {"か", "カ", kKaStem, 1},
                     {"く", "ク", kKaAdnominal}}),
              (std::vector<int>{1, 4, 1, 3}));
}

// ---- errors -----------------------------------------------------------------------

TEST_F(PhrasesTest, ExhaustedStorageIsReportedAndAnEmptyListHasNoPhrases) {
    Build({{"ほん", "ホン"}, {"を", "オ", kWo}, {"よ", "ヨ", kMaStem, 1}, {"む", "ム", kMaAdnominal}});
    // Takes records of size 8 until none is left, so the next step that needs storage fails.
    while (TakeRecord(8) != nullptr) {}
    EXPECT_EQ(BuildPhrases(chunk_), kStorageExhausted);

    // A verb form turned into a noun needs storage for its joined reading.
    Build({{"かえ", "カエ", kRaStem, 1}, {"り", "リ", kRaContinuative}, {"が", "ガ", kGa}});
    // Cutting runs before storage is drained, so the failure can only come from
    // TurnVerbFormsIntoNouns, which needs a record for the joined reading カエリ.
    ASSERT_EQ(CutPhrases(chunk_), 0);
    while (TakeRecord(8) != nullptr) {}
    EXPECT_EQ(TurnVerbFormsIntoNouns(chunk_), kStorageExhausted);

    // With no words BuildPhrases makes no phrase, and every later step returns 0 on the empty
    // list.
    Build({});
    EXPECT_EQ(BuildPhrases(chunk_), 0);
    EXPECT_EQ(chunk_.phrases, nullptr);
    EXPECT_EQ(JoinPhrases(chunk_), 0);
    EXPECT_EQ(FindDependencies(chunk_), 0);
    EXPECT_EQ(PlaceBreathGroups(chunk_), 0);
}

}  // namespace
}  // namespace pelorin::analysis
