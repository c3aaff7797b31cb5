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

Morae ReadingOf(const Word* w) {
    Morae m;
    for (int i = 0; w->reading && w->reading[i] != 0; ++i) m.push_back(w->reading[i]);
    return m;
}

class FillWordRecordTest : public RefineFixture {
protected:
    // A one-word list over the whole text, filled from the id.
    Word* FillOne(const std::string& text, uint32_t id, int pos) {
        SetText(text);
        Word* w = Append(0, chunk_.length, id, pos);
        EXPECT_EQ(FillWordRecord(chunk_, id, 0, chunk_.length, pos, w), kOk);
        return w;
    }
};

TEST_F(FillWordRecordTest, ReadsGreetingsAndParticlesAsTheyAreSaid) {
    struct Case {
        const char* text;
        int dictionary;
        const char* stored;  // empty: read from the kana
        int pos;
        const char* expected;
    };
    const Case cases[] = {
        {"こんにちは", 0, "コンニチハ", 0, "コンニチワ"},
        {"こんばんは", 0, "コンバンハ", 0, "コンバンワ"},
        {"こんにちはー", 0, "コンニチハー", 0, "コンニチワー"},  // the reading only starts so
        {"こんにちは", 0, "コンニチハ", 14, "コンニチハ"},       // the rule is for the noun
        {"では", 0, "デハ", 13, "デワ"},
        {"では", 0, "デハ", 0, "デハ"},
        {"は", 4, "", 125, "ワ"},
        {"へ", 4, "", 117, "エ"},
        {"を", 4, "", 119, "オ"},
        {"は", 0, "ハ", 0, "ハ"},  // 歯, a noun
        {"へ", 0, "ヘ", 0, "ヘ"},
    };
    std::vector<Entry> entries;
    for (const Case& c : cases) entries.push_back(AddWord(c.dictionary, c.text, c.stored, c.pos));
    Load();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Word* w = FillOne(cases[i].text, Id(entries[i]), cases[i].pos);
        EXPECT_EQ(ReadingOf(w), Kana(cases[i].expected)) << cases[i].text << " as " << cases[i].pos;
        EXPECT_EQ(w->moraCount, Kana(cases[i].expected).size()) << cases[i].text;
    }
}

TEST_F(FillWordRecordTest, KanaTextThatVoicesTheFirstMoraIsReadAsWritten) {
    const Entry kuchi = AddWord(0, "くち", "クチ", 0);
    const Entry hashi = AddWord(0, "はし", "ハシ", 0);
    Load();
    struct Case {
        const char* text;
        Entry word;
        const char* expected;
        bool voiced;
    };
    const Case cases[] = {
        {"ぐち", kuchi, "グチ", true},  // 愚痴 found as 口 through its voiceless form
        {"くち", kuchi, "クチ", false}, {"グチ", kuchi, "グチ", true},   // katakana as well
        {"ばし", hashi, "バシ", true},  {"ぱし", hashi, "ハシ", false},  // not the voiced form: left alone
        {"くち", hashi, "ハシ", false},                                  // another mora altogether
    };
    for (const Case& c : cases) {
        const Word* w = FillOne(c.text, Id(c.word), 0);
        EXPECT_EQ(ReadingOf(w), Kana(c.expected)) << c.text;
        EXPECT_EQ((w->flags & kWordVoicedByText) != 0, c.voiced) << c.text;
    }
}

TEST_F(FillWordRecordTest, NumeralsOfDictionaryFiveCarryTheirValue) {
    // Fixed entries 0..34 of dictionary 5, each a numeral with a surface of its own.
    std::vector<Entry> fixed;
    for (int n = 0; n <= 34; ++n) {
        fixed.push_back(AddWord(5, "あ", "", 30));
        EntryOf(fixed.back()).surface = {static_cast<uint16_t>(0x82A0 + n)};
        SetFixed(5, n, fixed.back());
    }
    const Entry loose = AddWord(5, "ん", "", 30);  // a numeral that no fixed entry names
    const Entry noun = AddWord(0, "かず", "カズ", 0);
    Load();
    struct Case {
        int entry;
        int value;
        bool kanji;
    };
    const Case cases[] = {
        {1, 0, false},  {10, 9, false}, {5, 4, false},   // ０ ９ ４
        {0, 0, true},   {32, 0, true},  {11, 1, true},   // 〇 零 一
        {27, 2, true},  {28, 2, true},  {20, 4, true},   // 二 弐 四
        {34, 4, true},  {17, 8, true},  {14, 9, true},   // 肆 捌 玖
        {23, 10, true}, {24, 10, true}, {30, 11, true},  // 拾 十 百
        {26, 12, true}, {25, 18, true}, {12, 19, true},  // 千 幾 何
    };
    for (const Case& c : cases) {
        const Word* w = FillOne("あ", Id(fixed[c.entry]), 30);
        EXPECT_EQ(w->digitValue, c.value) << "entry " << c.entry;
        EXPECT_EQ(w->kanjiNumeral, c.kanji) << "entry " << c.entry;
    }
    EXPECT_GT(FillOne("ん", Id(loose), 30)->digitValue, 9);
    EXPECT_GT(FillOne("かず", Id(noun), 0)->digitValue, 9);
    // A fixed numeral used as another part of speech is no digit either.
    EXPECT_GT(FillOne("あ", Id(fixed[3]), 0)->digitValue, 9);
}

TEST_F(FillWordRecordTest, TakesJoiningAndCounterFieldsFromTheRecord) {
    // Dictionary 3 record: final change in bits 11..15 of the first word,
    // joining kind and offset + 1 in bits 10..15 of the second, initial change,
    // flag and counter accent in bits 5..13 of the third.
    const Entry counter = AddWord(3, "本", "ホン", 284);
    EntryOf(counter).counterBits[0] = 6 << 11;
    EntryOf(counter).counterBits[1] = 4 << 10 | 2 << 13;
    EntryOf(counter).counterBits[2] = 2 << 5 | 1 << 9 | 3 << 10;
    const Entry prefix = AddWord(3, "御", "オ", 274);
    EntryOf(prefix).counterBits[1] = 2 << 10;  // the accent type of a prefix
    const Entry particle = AddWord(4, "が", "", 111);
    EntryOf(particle).joiningKind = 5;
    EntryOf(particle).accentOffset = 2;
    const Entry plain = AddWord(4, "の", "", 116);
    EntryOf(plain).joiningKind = 7;
    const Entry noun = AddWord(0, "いぬ", "イヌ", 0, 2);
    Load();

    const Word* w = FillOne("本", Id(counter), 284);
    EXPECT_EQ(w->joiningKind, 4);
    EXPECT_EQ(w->accentOffset, 1);
    EXPECT_TRUE(w->offsetFlag);
    EXPECT_EQ(w->finalChange, 6);
    EXPECT_EQ(w->initialChange, 2);
    EXPECT_TRUE(w->recordFlag);
    EXPECT_EQ(w->counterAccent, 3);

    w = FillOne("御", Id(prefix), 274);
    EXPECT_EQ(w->accent, 2);
    EXPECT_EQ(w->joiningKind, 0);
    EXPECT_FALSE(w->offsetFlag);

    w = FillOne("が", Id(particle), 111);
    EXPECT_EQ(w->joiningKind, 5);
    EXPECT_EQ(w->accentOffset, 2);
    EXPECT_TRUE(w->offsetFlag);

    w = FillOne("の", Id(plain), 116);
    EXPECT_EQ(w->joiningKind, 7);
    EXPECT_EQ(w->accentOffset, 0);
    EXPECT_FALSE(w->offsetFlag);

    w = FillOne("いぬ", Id(noun), 0);
    EXPECT_EQ(w->accent, 2);
    EXPECT_EQ(w->joiningKind, 0);
    EXPECT_FALSE(w->offsetFlag);
    EXPECT_FALSE(w->recordFlag);
}

TEST_F(FillWordRecordTest, AccentAttributesClassAndSignFlag) {
    const Entry voicing = AddWord(0, "かわ", "カワ", 0, 2, kFlagSequentialVoicing);
    const Entry unaccented = AddWord(0, "やま", "ヤマ", 0, 0x80, kFlagCostAttribute | kFlagKanaPreference);
    // A verb stem whose continuative form is a flat noun (呼び出し): the same
    // bit that pairs a word of dictionary 1.
    const Entry flatNoun = AddWord(2, "よびだ", "ヨビダ", 19, 3, kFlagFlatNoun | kFlagSequentialVoicing);
    // A common noun that also stands as an adverb (現在), and a place name
    // whose same bit is the pairing attribute.
    const Entry alone = AddWord(1, "いま", "イマ", 0, 1, kFlagStandsAlone);
    const Entry place = AddWord(1, "みなと", "ミナト", 5, 0, kFlagPairing);
    AddChar("「", "", 0, true);
    AddChar("ー", "ー");
    testing::PartOfSpeechSpec noun;
    noun.compareClass = 1;
    SetPartOfSpeech(0, noun);
    Load();

    const Word* stem = FillOne("よびだ", Id(flatNoun), 19);
    EXPECT_EQ(stem->accent, 3);
    EXPECT_EQ(stem->attributes, kAttrSequentialVoicing | kAttrBit3);
    EXPECT_EQ(FillOne("いま", Id(alone), 0)->attributes, kAttrBit2);
    EXPECT_EQ(FillOne("みなと", Id(place), 5)->attributes, 0);
    EXPECT_FALSE(IsPairingPlace(Id(alone)));
    EXPECT_TRUE(IsPairingPlace(Id(place)));

    const Word* w = FillOne("かわ", Id(voicing), 0);
    EXPECT_EQ(w->accent, 2);
    EXPECT_EQ(w->attributes, kAttrSequentialVoicing);
    EXPECT_EQ(w->accentClass, 1);
    EXPECT_FALSE(w->signNotRead);

    w = FillOne("やま", Id(unaccented), 0);
    EXPECT_EQ(w->accent, 0);      // no accent in the dictionary: flat
    EXPECT_EQ(w->attributes, 0);  // the other flags are no attributes of the word

    w = FillOne("「", CharId(0x8175), 295);
    EXPECT_TRUE(w->signNotRead);
    EXPECT_EQ(w->moraCount, 0);
    w = FillOne("ー", CharId(0x815B), 295);
    EXPECT_FALSE(w->signNotRead);
    EXPECT_EQ(ReadingOf(w), Kana("ー"));
}

TEST_F(FillWordRecordTest, EmptyWorkAreaGivesStorageExhausted) {
    const Entry noun = AddWord(0, "いぬ", "イヌ", 0);
    Load();
    SetText("いぬ");
    Word* w = Append(0, 2, Id(noun), 0);
    while (TakeRecord(8) != nullptr) {}
    EXPECT_EQ(FillWordRecord(chunk_, Id(noun), 0, 2, 0, w), kStorageExhausted);
}

// ---- phrase marks ----------------------------------------------------------------

TEST(PhraseBoundary, MarkBetweenTwoPartsOfSpeech) {
    struct Case {
        int a, b;
        int mark;
    };
    const Case cases[] = {
        {274, 0, 0},  {276, 30, 0},                  // after a prefix: joined
        {0, 28, 0},   {9, 29, 0},                    // before a formal noun
        {111, 83, 1}, {125, 93, 1},  {160, 71, 1},   // a particle before an auxiliary verb
        {138, 83, 0},                                // ... but not a conjunctive one
        {1, 196, 0},  {280, 172, 0}, {0, 196, 1},    // する after a さ変 noun or suffix, else a new phrase
        {26, 250, 1}, {0, 171, 1},   {15, 248, 1},   // 来る
        {0, 294, 1},  {0, 297, 1},   {111, 295, 1},  // signs, single characters, phrases
        {30, 0, 0},   {31, 1, 0},    {288, 3, 0},    // a numeral before a noun
        {30, 4, 1},   {7, 16, 0},    {8, 27, 0},     // an adjective before a verb
        {9, 16, 1},   {0, 111, 0},   {16, 186, 0},  {0, 277, 0}, {0, 292, 0},  // function words
        {0, 0, 1},    {11, 15, 1},   {111, 0, 1},                              // content words
    };
    for (const Case& c : cases) {
        Word a, b;
        a.partOfSpeech = static_cast<uint16_t>(c.a);
        b.partOfSpeech = static_cast<uint16_t>(c.b);
        a.next = &b;
        b.prev = &a;
        EXPECT_EQ(PhraseBoundary(&a), c.mark) << c.a << " before " << c.b;
        EXPECT_EQ(a.phraseMark, c.mark);
    }
}

TEST(PhraseBoundary, PlaceInTheListAndPausesAlreadySet) {
    Word noun, sign, particle;
    noun.partOfSpeech = 0;
    sign.partOfSpeech = 293;
    particle.partOfSpeech = 111;
    // The last word ends in a pause.
    EXPECT_EQ(PhraseBoundary(&noun), kPhrasePause);
    // A transparent sign is joined; the word before it looks past it.
    noun.next = &sign;
    sign.next = &particle;
    EXPECT_EQ(PhraseBoundary(&sign), kPhraseJoined);
    EXPECT_EQ(PhraseBoundary(&noun), kPhraseJoined);
    // Nothing but transparent signs after the word: read as before a content word.
    sign.next = nullptr;
    EXPECT_EQ(PhraseBoundary(&noun), kPhraseBoundary);
    // A boundary keeps a pause the word has; a join replaces it.
    Word next;
    next.partOfSpeech = 0;
    noun.next = &next;
    noun.phraseMark = kPhrasePause2;
    EXPECT_EQ(PhraseBoundary(&noun), kPhrasePause2);
    next.partOfSpeech = 111;
    EXPECT_EQ(PhraseBoundary(&noun), kPhraseJoined);
    // Components of a dictionary phrase stay joined.
    next.partOfSpeech = 0;
    noun.flags = kWordJoinedInPhrase;
    EXPECT_EQ(PhraseBoundary(&noun), kPhraseJoined);
}

}  // namespace
}  // namespace pelorin::analysis
