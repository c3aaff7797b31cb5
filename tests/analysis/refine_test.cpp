/*
 * Tests RefineWordList, and FixUnknownWords at the edges, on word lists built by hand over a small
 * fixture dictionary. Each test adds its words, loads once, then for each case sets the text and
 * appends words with their alternatives the way the lattice would leave them. It runs refinement
 * and checks the chosen ids, parts of speech, spans, readings, mora counts, phrase marks and
 * links. Every SetText starts a fresh list over the same loaded dictionary.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/dictionary.h"
#include "analysis/refine.h"
#include "analysis/refine_fixture.h"
#include "analysis/work_area.h"

namespace pelorin::analysis {
namespace {

using testing::Entry;
using testing::Kana;
using testing::Morae;
using testing::RefineFixture;

// Stores endingPos - kFoldedEndingBase in the id's folded-ending field at kFoldedEndingShift;
// WithoutFoldedEndings takes it off again.
uint32_t WithEnding(uint32_t id, int endingPos) {
    return id | static_cast<uint32_t>(endingPos - kFoldedEndingBase) << kFoldedEndingShift;
}

using RefineTest = RefineFixture;

// A name suffix (278) or place suffix (279) listed first gives way to a name alternative: a proper
// noun (4) or given name (6) for 様, and only a place name (5) for 市. When no such name is present,
// or the suffix is not first, the first alternative stays.
TEST_F(RefineTest, NameAndPlaceSuffixesGiveWayToTheNameItself) {
    const Entry nameSuffix = AddWord(3, "様", "サマ", 278);
    const Entry common = AddWord(0, "様", "ヨー", 0);
    const Entry proper = AddWord(1, "様", "ヨー", 4);
    const Entry given = AddWord(1, "様", "サマ", 6);
    const Entry placeSuffix = AddWord(3, "市", "シ", 279);
    const Entry place = AddWord(1, "市", "イチ", 5);
    const Entry placeLike = AddWord(1, "市", "シ", 4);
    Load();
    struct Case {
        const char* text;
        std::vector<Entry> alternatives;
        Entry expected;
        int pos;
    };
    const Case cases[] = {
        {"様", {nameSuffix, common, proper, given}, proper, 4},
        {"様", {nameSuffix, given}, given, 6},
        {"様", {nameSuffix, common}, nameSuffix, 278},  // no name among them
        {"市", {placeSuffix, placeLike, place}, place, 5},
        {"市", {placeSuffix, placeLike}, placeSuffix, 279},  // only a family or place name (5) will do
        {"様", {common, nameSuffix, proper}, common, 0},     // the suffix is not first
    };
    for (const Case& c : cases) {
        SetText(c.text);
        std::vector<uint32_t> ids;
        for (const Entry& e : c.alternatives) ids.push_back(Id(e));
        Append(0, 1, ids);
        ASSERT_EQ(RefineWordList(chunk_), kOk);
        EXPECT_EQ(chunk_.words->id, Id(c.expected)) << c.text;
        EXPECT_EQ(chunk_.words->partOfSpeech, c.pos) << c.text;
    }
}

// Fixed entries 26, 27 and 28 of dictionary 3 are checked. A place name flagged kFlagPairing turns
// 町 from マチ to チョウ and 村 from ムラ to ソン. An unflagged place leaves マチ. When the suffix's first
// alternative is not the fixed entry 27 word, the place keeps its first alternative, the noun.
TEST_F(RefineTest, PlaceNameBeforeMachiOrMuraChoosesBothReadings) {
    const Entry machi = AddWord(3, "町", "マチ", 279);
    const Entry chou = AddWord(3, "町", "チョウ", 279);
    const Entry mura = AddWord(3, "村", "ムラ", 279);
    const Entry son = AddWord(3, "村", "ソン", 279);
    // Slots 0 to 28 are all filled with machi first, so the list is long enough for the three
    // overrides after it.
    for (int n = 0; n <= 28; ++n) SetFixed(3, n, machi);
    SetFixed(3, 26, chou);
    SetFixed(3, 27, mura);
    SetFixed(3, 28, son);
    const Entry noun = AddWord(0, "大阪", "ダイハン", 0);
    const Entry paired = AddWord(1, "大阪", "オオサカ", 5, 0x80, kFlagPairing);
    const Entry unpaired = AddWord(1, "大阪", "オーザカ", 5);
    Load();
    struct Case {
        const char* text;
        Entry place;
        std::vector<Entry> suffix;
        Entry expectedPlace;
        const char* expectedSuffix;
    };
    const Case cases[] = {
        {"大阪町", paired, {machi, chou}, paired, "チョー"},
        {"大阪町", unpaired, {machi, chou}, unpaired, "マチ"},
        {"大阪村", paired, {mura, son}, paired, "ソン"},
        {"大阪村", paired, {son, mura}, noun, "ソン"},  // the suffix's first reading is not (3, 27): no change
    };
    for (const Case& c : cases) {
        SetText(c.text);
        Append(0, 2, {Id(noun), Id(c.place)});
        Append(2, 1, {Id(c.suffix[0]), Id(c.suffix[1])});
        ASSERT_EQ(RefineWordList(chunk_), kOk);
        EXPECT_EQ(Ids()[0], Id(c.expectedPlace)) << c.text;
        EXPECT_EQ(Readings()[1], Kana(c.expectedSuffix)) << c.text;
    }
}

// A stem whose id carries folded-ending bits is split into the stem and one word per ending. With
// the potential bit, the potential word depends on the stem's class: 16 gives け (93), 24 gives れ
// (100), 15 gives え (101), and ending 210 gives る.
TEST_F(RefineTest, FoldedEndingsBecomeWordsOfTheirOwn) {
    const Entry kaku = AddWord(2, "書", "カ", 16);
    const Entry toru = AddWord(2, "東", "ト", 24);
    const Entry ichidan = AddWord(2, "東", "ミ", 15);
    AddWord(4, "け", "", 93);
    AddWord(4, "れ", "", 100);
    AddWord(4, "え", "", 101);
    AddWord(4, "る", "", 210);
    AddWord(4, "い", "", 199);
    AddWord(4, "いっ", "", 200);
    const Entry ta = AddWord(4, "た", "", 42);
    Load();
    struct Case {
        const char* text;
        uint32_t stem;
        int wordLength;  // characters the lattice's word covers
        std::vector<Span> spans;
        std::vector<const char*> readings;
    };
    const Case cases[] = {
        {"書ける",
         WithEnding(Id(kaku), 210) | kFoldedPotentialBit,
         3,
         {{0, 1, 16}, {1, 1, 93}, {2, 1, 210}},
         {"カ", "ケ", "ル"}},
        {"東れる",
         WithEnding(Id(toru), 210) | kFoldedPotentialBit,
         3,
         {{0, 1, 24}, {1, 1, 100}, {2, 1, 210}},
         {"ト", "レ", "ル"}},
        {"東える",
         WithEnding(Id(ichidan), 210) | kFoldedPotentialBit,
         3,
         {{0, 1, 15}, {1, 1, 101}, {2, 1, 210}},
         {"ミ", "エ", "ル"}},
        {"書いた", WithEnding(Id(kaku), 199), 2, {{0, 1, 16}, {1, 1, 199}, {2, 1, 42}}, {"カ", "イ", "タ"}},
        // An ending longer than what is left stays with the stem.
        {"書いた", WithEnding(Id(kaku), 200), 2, {{0, 2, 16}, {2, 1, 42}}, {"カ", "タ"}},
    };
    for (const Case& c : cases) {
        SetText(c.text);
        Append(0, c.wordLength, c.stem, WordPos(WithoutFoldedEndings(c.stem)));
        // A た word follows only when the stem's word ends before the text does.
        if (c.wordLength < chunk_.length) Append(c.wordLength, 1, {Id(ta)});
        ASSERT_EQ(RefineWordList(chunk_), kOk);
        EXPECT_EQ(Spans(), c.spans) << c.text;
        std::vector<Morae> expected;
        for (const char* r : c.readings) expected.push_back(Kana(r));
        EXPECT_EQ(Readings(), expected) << c.text;
        // After splitting, no word keeps any folded bits.
        for (uint32_t id : Ids()) EXPECT_EQ(id & kFoldedBitsMask, 0u) << c.text;
        ExpectLinked();
    }
    // Endings folded into the word's id stay when a reading without them is chosen.
    SetText("書けた");
    // With two alternatives and the potential bit, the 書 reading is chosen and its け still becomes
    // a word of its own.
    Word* verb = Append(0, 2, {Id(kaku), Id(toru)});
    verb->id |= kFoldedPotentialBit;
    Append(2, 1, {Id(ta)});
    ASSERT_EQ(RefineWordList(chunk_), kOk);
    EXPECT_EQ(Spans(), (std::vector<Span>{{0, 1, 16}, {1, 1, 93}, {2, 1, 42}}));
}

// The suffix after a noun sets the noun's class. For example, a class 3 noun becomes 0 before 277,
// classes up to 3 become 5 before 278 or 279, and a class 16 word is left alone.
TEST_F(RefineTest, SuffixesAdjustTheNounBeforeThem) {
    const Entry noun = AddWord(0, "いぬ", "イヌ", 0);
    struct Case {
        int noun, suffix, expected;
    };
    const Case cases[] = {
        {3, 277, 0}, {0, 277, 0},                 // 普通名詞接尾語: a title noun becomes common
        {0, 278, 5}, {3, 279, 5},   {4, 278, 4},  // name and place suffixes: nouns up to 3 become names
        {0, 280, 1}, {6, 280, 1},                 // さ変化接尾語
        {0, 283, 3},                              // 呼称名詞化接尾語
        {0, 284, 0}, {16, 280, 16},               // a counter; not a noun
    };
    std::vector<Entry> suffixes;
    // Every case gets its own suffix word with the same surface, so suffixes[i] belongs to
    // cases[i].
    for (const Case& c : cases) suffixes.push_back(AddWord(3, "様", "サマ", c.suffix));
    Load();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SetText("いぬ様");
        Append(0, 2, Id(noun), cases[i].noun);
        Append(2, 1, {Id(suffixes[i])});
        ASSERT_EQ(RefineWordList(chunk_), kOk);
        EXPECT_EQ(chunk_.words->partOfSpeech, cases[i].expected) << cases[i].noun << " before " << cases[i].suffix;
    }
}

// A phrase becomes one word per component, each with its own reading. The first is marked
// kPhraseJoined and the last kPhrasePause. A phrase whose single component covers only five of its
// six characters is refused.
TEST_F(RefineTest, DictionaryPhrasesBecomeTheirJoinedComponents) {
    const Entry tokyo = AddWord(0, "とうきょう", "トウキョウ", 5);
    const Entry daigaku = AddWord(0, "だいがく", "ダイガク", 0);
    const Entry phrase = AddPhrase("とうきょうだいがく", {tokyo, daigaku});
    const Entry broken = AddPhrase("とうきょうと", {tokyo});
    Load();
    SetText("とうきょうだいがく");
    Append(0, 9, {Id(phrase)});
    ASSERT_EQ(RefineWordList(chunk_), kOk);
    EXPECT_EQ(Spans(), (std::vector<Span>{{0, 5, 5}, {5, 4, 0}}));
    EXPECT_EQ(Readings(), (std::vector<Morae>{Kana("トーキョー"), Kana("ダイガク")}));
    const std::vector<Word*> words = ListWords();
    EXPECT_EQ(words[0]->phraseMark, kPhraseJoined);  // two nouns, yet one phrase
    EXPECT_EQ(words[1]->phraseMark, kPhrasePause);
    ExpectLinked();

    SetText("とうきょうと");
    Append(0, 6, {Id(broken)});
    EXPECT_EQ(RefineWordList(chunk_), kRefused);
}

TEST_F(RefineTest, HonorificPrefixReadsGoBeforeTheCharactersOwnReading) {
    // Character readings: 飯 ハン, 花 カ, 出 シュツ, 一 イチ, 茶 ドム (made up
    // for the ム rule).
    AddChar("飯", "ハン", 1);
    AddChar("花", "カ", 1);
    AddChar("出", "シュツ", 1);
    AddChar("一", "イチ", 1);
    AddChar("茶", "ドム", 1);
    const Entry go = AddWord(3, "御", "ゴ", 275, 1);
    const Entry o = AddWord(3, "御", "オ", 275, 1);
    const Entry on = AddWord(3, "御", "オン", 275, 1);
    // Slots 0 to 8 all name オン, then slot 6 is set to ゴ and slot 7 to オ.
    for (int n = 0; n <= 8; ++n) SetFixed(3, n, on);
    SetFixed(3, 6, go);
    SetFixed(3, 7, o);
    const Entry meshi = AddWord(0, "飯", "ハン", 0);
    const Entry hana = AddWord(0, "花", "ハナ", 0, 2);
    const Entry shukka = AddWord(0, "出", "シュッカ", 1);
    const Entry itsu = AddWord(0, "一", "イツ", 0);
    const Entry dobu = AddWord(0, "茶", "ドブ", 0);
    const Entry hanako = AddWord(1, "花子", "ハナコ", 6);
    const Entry kana = AddWord(0, "あ", "ア", 0);
    Load();
    struct Case {
        const char* text;
        Entry prefix;
        Entry next;
        Entry expected;
        const char* reading;
    };
    // 御 becomes ゴ when the next word's reading begins with that character's reading or with a
    // listed variant (ツ as ッ, チ as ツ, ム as ブ). It becomes オ when it does not, as with 花 ハナ against
    // カ, or when no kanji follows. A given name or a kana-written ご is left as found.
    const Case cases[] = {
        {"御飯", o, meshi, go, "ゴ"},       {"御花", go, hana, o, "オ"},
        {"御出", o, shukka, go, "ゴ"},       // シュツ as シュッ
        {"御一", o, itsu, go, "ゴ"},         // イチ as イツ
        {"御茶", on, dobu, go, "ゴ"},        // ドム as ドブ
        {"御あ", go, kana, o, "オ"},         // no kanji after it
        {"御花子", on, hanako, on, "オン"},  // before a given name: as found
        {"ご飯", o, meshi, o, "オ"},         // written in kana: as found
    };
    for (const Case& c : cases) {
        SetText(c.text);
        Append(0, 1, {Id(c.prefix)});
        Append(1, chunk_.length - 1, {Id(c.next)});
        ASSERT_EQ(RefineWordList(chunk_), kOk);
        const Word* prefix = chunk_.words;
        EXPECT_EQ(prefix->id, Id(c.expected)) << c.text;
        EXPECT_EQ(Readings()[0], Kana(c.reading)) << c.text;
        // The mora count follows the chosen reading, for example 2 for オン.
        EXPECT_EQ(prefix->moraCount, Kana(c.reading).size()) << c.text;
    }
    // The reading is one flat mora.
    SetText("御花");
    Append(0, 1, {Id(on)});
    Append(1, 1, {Id(hana)});
    ASSERT_EQ(RefineWordList(chunk_), kOk);
    EXPECT_EQ(chunk_.words->moraCount, 1);
    EXPECT_EQ(chunk_.words->accent, 0);
    EXPECT_EQ(chunk_.words->phraseMark, kPhraseJoined);
}

TEST_F(RefineTest, ResultCodesForAnEmptyListExhaustedStorageAndWordsPastTheText) {
    const Entry kaku = AddWord(2, "書", "カ", 16);
    AddWord(4, "け", "", 93);
    const Entry noun = AddWord(0, "いぬ", "イヌ", 0);
    Load();
    SetText("いぬ");
    // An empty list gives kOk from both stages.
    EXPECT_EQ(RefineWordList(chunk_), kOk);  // no words
    EXPECT_EQ(FixUnknownWords(chunk_), kOk);

    // A word the lattice placed past the end of the text is filled from its id alone.
    Append(0, 2, {Id(noun)});
    // This word starts at 5 in a two-character text, so its reading comes only from its id: カ,
    // with no ending split off.
    Append(5, 3, {Id(kaku) | kFoldedPotentialBit});
    ASSERT_EQ(RefineWordList(chunk_), kOk);
    EXPECT_EQ(Readings()[1], Kana("カ"));
    EXPECT_EQ(FixUnknownWords(chunk_), kOk);

    // No room left for a reading or for the word an ending becomes.
    SetText("書け");
    Append(0, 2, {Id(kaku) | kFoldedPotentialBit});
    // Records are taken until none are left, so refinement has no room for a reading or for the け
    // word and must report kStorageExhausted.
    while (TakeRecord(8) != nullptr) {}
    EXPECT_EQ(RefineWordList(chunk_), kStorageExhausted);
}

}  // namespace
}  // namespace pelorin::analysis
