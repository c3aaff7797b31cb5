// The word lattice over small synthetic dictionaries: costs, best path,
// stretches, folded endings, alternatives and the limits.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/char_table.h"
#include "analysis/dictionary.h"
#include "analysis/lattice_costs.h"
#include "analysis/lattice_fixture.h"
#include "analysis/work_area.h"

namespace pelorin::analysis {
namespace {

using Spans = std::vector<std::string>;

class LatticeTest : public LatticeFixture {};

// 東京都 cut by word and connection costs. Every noun at the chunk start costs
// 50 (it may follow punctuation), a noun after a noun 10, a suffix after a
// noun 0; nouns cost 40.
TEST_F(LatticeTest, CheapestPathWinsByWordAndConnectionCosts) {
    struct Case {
        const char* name;
        int tsuPartOfSpeech;  // 都: a noun, or a place suffix (joins a noun at cost 0)
        int adjustedWord;     // index of the word whose cost is adjusted, -1 none
        int units;            // adjustment in units of 5
        Spans expected;
    };
    const Case cases[] = {
        {"a tie keeps the path found first", 0, -1, 0, {"0+1", "1+2"}},
        {"a cheaper word", 0, 2, -1, {"0+2", "2+1"}},
        {"a dearer word", 0, 4, 1, {"0+2", "2+1"}},
        {"a cheaper connection", 279, -1, 0, {"0+2", "2+1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        LatticeFixture::SetUp();
        AddWord(0, "東", Kana("ヒガシ"), 0);
        AddWord(0, "京", Kana("キョウ"), 0);
        AddWord(0, "東京", Kana("トウキョウ"), 0);
        AddWord(0, "都", Kana("ト"), c.tsuPartOfSpeech);
        AddWord(0, "京都", Kana("キョウト"), 0);
        if (c.adjustedWord >= 0) AdjustCost(0, c.adjustedWord, c.units);
        Load();
        ASSERT_EQ(Build("東京都"), kOk);
        EXPECT_EQ(WordSpans(), c.expected);
    }
}

// Two groups of one length at a position: the later one pays its place.
TEST_F(LatticeTest, LaterGroupOfTheSameLengthPaysItsPlace) {
    for (int baseCost : {39, 38}) {
        SCOPED_TRACE(baseCost);
        TearDown();
        LatticeFixture::SetUp();
        AddWord(0, "東京", Kana("トウキョウ"), 0);
        AddWord(1, "東京", Kana("アズマキョウ"), 5);
        parts[5].baseCost = static_cast<uint8_t>(baseCost);
        Load();
        ASSERT_EQ(Build("東京"), kOk);
        const auto words = Words();
        ASSERT_EQ(words.size(), 1u);
        // 39 + 1 ties with 40 (the first group stays); 38 + 1 is cheaper.
        EXPECT_EQ(words[0].id, baseCost == 39 ? IdOf(0, 0) : IdOf(1, 0));
    }
}

TEST_F(LatticeTest, UserWordsWinAndGroupsLedBySystemWords) {
    AddWord(0, "東京", Kana("トウキョウ"), 0);
    AddWord(kUserDictionary, "東京", Kana("トーキョー"), 0);
    AddWord(0, "大阪", Kana("オオサカ"), 0);
    AddWord(kUserDictionary, "大阪", Kana("オーサカ"), 4);
    AdjustCost(0, 1, -6);  // 大阪 costs 10 as a system word, the user's 5
    Load();
    ASSERT_EQ(Build("東京大阪"), kOk);
    const auto words = Words();
    ASSERT_EQ(words.size(), 2u);
    // Same part of speech: one group, the user's word first (the reading the
    // user registered for this very span), the system word beside it.
    EXPECT_EQ(words[0].id, IdOf(kUserDictionary, 0));
    EXPECT_EQ(words[0].alternatives, (std::vector<uint32_t>{IdOf(kUserDictionary, 0), IdOf(0, 0)}));
    // Another part of speech: the user word at cost 5 beats the system word.
    EXPECT_EQ(words[1].id, IdOf(kUserDictionary, 1));
    EXPECT_EQ(words[1].partOfSpeech, 4);
}

TEST_F(LatticeTest, UnknownCharacterIsReadByItself) {
    AddCharacter("明", "メイ", 1);
    AddWord(0, "東京", Kana("トウキョウ"), 0);
    Load();
    ASSERT_EQ(Build("東京明"), kOk);
    const auto words = Words();
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[1].id, kCharWordBase + 0x96BE);
    EXPECT_EQ(words[1].partOfSpeech, 295);
    // A digit without a dictionary word has no fallback: no path.
    EXPECT_EQ(Build("東京１"), kNoPath);
    EXPECT_EQ(chunk_.words, nullptr);
}

// 「ました」: no word may start at its し. Without the rule ま|した (100)
// would beat まし|た (130); with it した is only linked as the last resort
// (connection 50) and まし|た wins.
TEST_F(LatticeTest, NoWordStartsAtTheShiOfMashita) {
    AddWord(0, "ま", Kana("マ"), 0);
    AddWord(0, "し", Kana("シ"), 0);
    AddWord(0, "した", Kana("シタ"), 0);
    AddWord(0, "た", Kana("タ"), 0);
    AddWord(4, "まし", {}, 62);
    AddWord(4, "た", {}, 42);
    parts[62] = {11, kContent, kContent, 10};
    parts[42] = {11, kContent, kContent, 10};
    AdjustCost(0, 2, -8);
    AdjustCost(4, 0, 10);
    Load();
    ASSERT_EQ(Build("ました"), kOk);
    EXPECT_EQ(WordSpans(), (Spans{"0+2", "2+1"}));
    ASSERT_EQ(Build("まっした"), kOk);  // elsewhere した is an ordinary word
    const auto words = Words();
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words.back().id, IdOf(0, 2));
}

// Endings fold into the word before them: a potential ending into a verb
// (bit 23), an inflection ending into any word (bits 16..22), also when the
// ending opens a new stretch. Adjective endings and か変 endings stay words.
TEST_F(LatticeTest, EndingsFoldIntoTheWordBeforeThem) {
    AddWord(2, "書", Kana("カ"), 16);
    AddWord(2, "見", Kana("ミ"), 15);
    AddWord(2, "良", Kana("ヨ"), 7);
    AddWord(4, "け", {}, 93);
    AddWord(4, "る", {}, 210);
    AddWord(4, "く", {}, 211);
    AddWord(4, "い", {}, 259);
    AddWord(4, "こ", {}, 171);
    AddWord(0, "東京", Kana("トウキョウ"), 0);
    parts[211].rightClass = kPotential;  // another verb ending may follow く
    Load();
    struct Case {
        const char* text;
        Spans spans;
        uint32_t firstFolded;
    };
    const uint32_t ru = (210u - 160u) << 16;
    const Case cases[] = {
        {"書ける", {"0+3"}, kFoldedPotentialBit | ru},
        {"書く", {"0+2"}, (211u - 160u) << 16},
        {"書くる", {"0+2", "2+1"}, (211u - 160u) << 16},  // one inflection ending per word
        {"見る", {"0+2"}, ru},                            // る opens the second stretch
        {"良い", {"0+1", "1+1"}, 0},
        {"書こ", {"0+1", "1+1"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(Build(c.text), kOk);
        EXPECT_EQ(WordSpans(), c.spans);
        const auto words = Words();
        ASSERT_FALSE(words.empty());
        EXPECT_EQ(words[0].id & kFoldedBitsMask, c.firstFolded);
        EXPECT_EQ(FoldedEndingPartOfSpeech(words[0].id) != 0, (c.firstFolded & kFoldedEndingMask) != 0);
    }
}

// A node that no candidate may follow still leads on: the last candidate is
// linked at connection cost 50. Not so at the chunk start.
TEST_F(LatticeTest, LastCandidateKeepsAPathGoing) {
    AddWord(0, "東京", Kana("トウキョウ"), 0);
    AddWord(0, "都", Kana("ト"), 5);
    parts[5].leftClass = kVerb;  // 都 follows verb stems only
    Load();
    ASSERT_EQ(Build("東京都"), kOk);
    EXPECT_EQ(WordSpans(), (Spans{"0+2", "2+1"}));
    EXPECT_EQ(Build("都"), kNoPath);
}

// A phrase of dictionary 11 is a group of its own, and connects like its
// first component on the left and like its last one on the right: 東京書
// made of 東京 + 書 follows a particle and takes the ending く; made of an
// ending + 東京 it does neither.
TEST_F(LatticeTest, PhrasesConnectThroughTheirComponents) {
    AddWord(0, "東京", Kana("トウキョウ"), 0);
    AddWord(2, "書", Kana("カ"), 16);
    AddWord(4, "く", {}, 211);
    Load();
    testing::WordSpec endsInVerb, endsInNoun;
    endsInVerb.surface = endsInNoun.surface = testing::Codes("東京書");
    endsInVerb.components = {IdOf(0, 0), IdOf(2, 0)};
    endsInNoun.components = {IdOf(4, 0), IdOf(0, 0)};
    phrases = {endsInVerb, endsInNoun};
    Load();
    SetText("東京書く");
    CandidateSet set;
    ASSERT_EQ(CollectCandidates(chunk_, 0, &set), kOk);
    std::vector<uint32_t> phraseGroups;
    for (int i = 0; i < set.count; ++i)
        if (set.groups[i].partOfSpeech == 296) phraseGroups.push_back(set.groups[i].ids[0]);
    const uint32_t first = MakeWordId(kPhraseDictionary, 0), second = MakeWordId(kPhraseDictionary, 1);
    ASSERT_EQ(phraseGroups, (std::vector<uint32_t>{first, second}));
    int toClass = 0;
    for (int i = 0; i < set.count; ++i) {
        if (set.groups[i].ids[0] == first) {
            EXPECT_EQ(GroupConnectionCost(chunk_, 0, set.groups[i], kParticle, &toClass), 0);  // as 東京
            EXPECT_EQ(toClass, kVerb);                                                         // as 書
        } else if (set.groups[i].ids[0] == second) {
            EXPECT_EQ(GroupConnectionCost(chunk_, 0, set.groups[i], kParticle, &toClass), kNotConnectable);
            EXPECT_EQ(toClass, kContent);
        }
    }
    ASSERT_EQ(Build("東京書く"), kOk);
    const auto words = Words();
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].id, first | ((211u - 160u) << 16));
}

TEST_F(LatticeTest, HomographsAndOtherPathsBecomeAlternatives) {
    struct Case {
        const char* name;
        int otherPos;    // part of speech of the other 東京
        int otherClass;  // its compare class
        int bestClass;   // compare class of the best 東京 (part of speech 0)
        bool added;
    };
    const Case cases[] = {
        {"same class", 4, 1, 1, true},     {"another class", 11, 20, 1, false}, {"15 against 16", 11, 16, 15, true},
        {"1 against 15", 11, 15, 1, true}, {"15 against 4", 11, 4, 15, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        LatticeFixture::SetUp();
        AddWord(0, "東京", Kana("トウキョウ"), 0);
        AddWord(0, "東京", Kana("ヒガシキョウ"), 0);  // a homograph: same group
        AddWord(1, "東京", Kana("アズマ"), c.otherPos);
        parts[0].compareClass = static_cast<uint8_t>(c.bestClass);
        parts[c.otherPos].compareClass = static_cast<uint8_t>(c.otherClass);
        parts[c.otherPos].rightClass = kContent;
        parts[c.otherPos].leftClass = kContent;
        parts[c.otherPos].baseCost = 60;
        Load();
        ASSERT_EQ(Build("東京"), kOk);
        const auto words = Words();
        ASSERT_EQ(words.size(), 1u);
        std::vector<uint32_t> expected = {IdOf(0, 0), IdOf(0, 1)};
        if (c.added) expected.push_back(IdOf(1, 0));
        EXPECT_EQ(words[0].alternatives, expected);
    }
}

// An alternative counts only when the word before it agrees with the best
// path. 東|京|都 is the best path; 京 read as 13 is followed only by 都 read
// as 14 unless a 14 may follow the 京 of the best path as well.
TEST_F(LatticeTest, AlternativesNeedTheSameWordBefore) {
    for (bool afterBest : {false, true}) {
        SCOPED_TRACE(afterBest);
        TearDown();
        LatticeFixture::SetUp();
        AddWord(0, "東", Kana("ヒガシ"), 9);
        AddWord(0, "京", Kana("キョウ"), 10);
        AddWord(0, "京", Kana("ミヤコ"), 13);
        AddWord(0, "都", Kana("ト"), 11);
        AddWord(0, "都", Kana("ミヤコ"), 14);
        parts[13].rightClass = kPotential;
        parts[13].baseCost = 60;
        parts[14].leftClass = kVerb;
        parts[295].compareClass = 30;  // single characters stay out of the lists
        if (afterBest) matrix[kContent][kVerb] = 3;
        Load();
        ASSERT_EQ(Build("東京都"), kOk);
        ASSERT_EQ(WordSpans(), (Spans{"0+1", "1+1", "2+1"}));
        const auto words = Words();
        EXPECT_EQ(words[1].alternatives, (std::vector<uint32_t>{IdOf(0, 1), IdOf(0, 2)}));
        std::vector<uint32_t> expected = {IdOf(0, 3)};
        if (afterBest) expected.push_back(IdOf(0, 4));
        EXPECT_EQ(words[2].alternatives, expected);
    }
}

TEST_F(LatticeTest, WordsCarrySplitPointsAndMarkedSigns) {
    AddCharacter("」", "カギ", 1);
    AddCharacter("「", "カギ", 0);
    AddWord(0, "東京", Kana("トウキョウ"), 0);
    AddWord(3, "「", {}, 293);
    AddWord(3, "」", {}, 293);
    Load();
    ASSERT_EQ(Build("「東京」東京「東京", {1}), kOk);
    const auto words = Words();
    ASSERT_EQ(WordSpans(), (Spans{"0+1", "1+2", "3+1", "4+2", "6+1", "7+2"}));
    EXPECT_EQ(words[1].flags, kWordAfterSplitPoint);
    EXPECT_EQ(words[3].flags, kWordAfterMarkedSign);  // after 」 (attribute 1)
    EXPECT_EQ(words[5].flags, 0);                     // after 「 (attribute 0)
}

// Stretches give their lattice back: a chunk whose whole lattice would not
// fit the work area is read stretch by stretch; the words stay, the upward
// end of the record heap is where it was.
TEST_F(LatticeTest, StretchesGiveTheirRecordsBack) {
    AddWord(0, "東京", Kana("トウキョウ"), 0);
    AddWord(0, "東", Kana("ヒガシ"), 0);
    AddWord(0, "京", Kana("キョウ"), 0);
    AddWord(0, "都", Kana("ト"), 0);
    Load(0x1000);
    std::string text;
    for (int i = 0; i < 10; ++i) text += "東京都";
    const uint32_t mark = RecordMark();
    ASSERT_EQ(Build(text), kOk);
    EXPECT_EQ(RecordMark(), mark);
    EXPECT_EQ(Words().size(), 20u);
    for (int i = 0; i < 20; ++i) text += "東京都";
    EXPECT_EQ(Build(text), kStorageExhausted);  // 90 words do not fit at all
}

// More homophones or groups than a position has room for: the first ten ids
// of a group and the first hundred groups are kept, the chunk is still read.
TEST_F(LatticeTest, IdsAndGroupsBeyondTheRoomAtAPositionAreLeftOut) {
    struct Case {
        int words;
        bool samePartOfSpeech;
        int alternatives;  // of the word read at the position; -1: not looked at
    };
    const Case cases[] = {{10, true, 10}, {11, true, 10}, {30, true, 10}, {100, false, -1}, {101, false, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        TearDown();
        LatticeFixture::SetUp();
        for (int i = 0; i < c.words; ++i) {
            const int pos = c.samePartOfSpeech ? 0 : i;
            AddWord(0, "東", {static_cast<uint8_t>(70 + i % 5), static_cast<uint8_t>(5 + i / 5)}, pos);
        }
        Load();
        // 単漢字 joins the hundred groups when none of them is a noun of one character.
        ASSERT_EQ(Build("東"), kOk);
        ASSERT_FALSE(Words().empty());
        if (c.alternatives >= 0) {
            EXPECT_EQ(Words()[0].alternatives.size(), static_cast<size_t>(c.alternatives));
        }
    }
}

// ---- the cost rules, one by one ----------------------------------------------

class LatticeCostTest : public LatticeFixture {
protected:
    CandidateGroup Group(int partOfSpeech, int length, uint32_t id = 0x10000000) {
        CandidateGroup g{};
        g.ids[0] = id;
        g.idCount = 1;
        g.partOfSpeech = static_cast<uint16_t>(partOfSpeech);
        g.length = static_cast<uint8_t>(length);
        return g;
    }
};

TEST_F(LatticeCostTest, ConnectionCostsAtTheStartAndForSpecialParts) {
    parts[120] = {10, kParticle, kVerb, 10};  // a particle that follows verbs only
    Load();
    SetText("東あア");
    struct Case {
        const char* name;
        int pos;
        int position;
        int fromClass;
        int cost;
        int toClass;
    };
    const Case cases[] = {
        {"noun at the start: may follow punctuation", 0, 0, kStartClass, 50, kContent},
        {"particle at the start: follows a noun, not punctuation", 110, 0, kStartClass, 100, kParticle},
        {"suffix at the start", 277, 0, kStartClass, 10, kContent},
        {"follows neither noun class", 120, 0, kStartClass, kNotConnectable, kParticle},
        {"single kanji at the start", 295, 0, kStartClass, 50, kContent},
        {"single kanji after a particle: as a noun", 295, 0, kParticle, 0, kContent},
        {"single hiragana", 295, 1, kParticle, 50, kContent},
        {"single katakana", 295, 2, kVerb, 50, kContent},
        {"transparent sign keeps the class", 293, 0, kVerb, 0, kVerb},
        {"matrix 10", 0, 0, kContent, 10, kContent},
        {"matrix not connectable", 0, 0, kVerb, kNotConnectable, kContent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CandidateGroup g = Group(c.pos, 1);
        int toClass = -2;
        EXPECT_EQ(GroupConnectionCost(chunk_, c.position, g, c.fromClass, &toClass), c.cost);
        EXPECT_EQ(toClass, c.toClass);
    }
}

TEST_F(LatticeCostTest, WordCosts) {
    AddWord(0, "東", Kana("ヒガシ"), 0).flags = kFlagCostAttribute;
    AddWord(0, "京", Kana("キョウ"), 0);
    AddWord(kUserDictionary, "東", Kana("アズマ"), 0);
    AdjustCost(0, 1, -3);
    parts[15].baseCost = 30;
    parts[6].baseCost = 20;
    parts[278].baseCost = 7;
    nameChars = {{0x88EA, {{6, 51}}}, {0x8E81, {{51}}}, {0x89D4, {{70, 69}}}, {0x8E71, {{19}}}, {0x9363, {{50}}}};
    names = {{{6, 51, 51}, 0}, {{70, 69, 19}, 1}, {{70, 69, 19, 50}, 1}};
    Load();
    SetText("一氏花子田");
    struct Case {
        const char* name;
        CandidateGroup group;
        int position;
        int cost;
    };
    CandidateGroup temporary = Group(0, 3, 0x70000001);
    CandidateGroup user = Group(0, 1, IdOf(kUserDictionary, 0));
    CandidateGroup fallback = Group(0, 1, IdOf(0, 0));
    fallback.afterDictionarySearch = true;
    CandidateGroup unmarked = Group(0, 1, IdOf(0, 1));
    unmarked.afterDictionarySearch = true;
    const Case cases[] = {
        {"base cost", Group(0, 1, IdOf(0, 0)), 0, 40},
        {"temporary word: 40 a character less 60", temporary, 0, 40 + 120 - 60},
        {"user word: 5 in all", user, 0, 5},
        {"one-character 一段 stem", Group(15, 1), 0, 30 + 55},
        {"two-character 一段 stem", Group(15, 2), 0, 30},
        {"found by reading, written so", fallback, 0, 40},
        {"found by reading, not written so; listed cost", unmarked, 0, 40 + 75 - 15},
        {"name with a numeral and 氏", Group(6, 2, MakeWordId(kGivenNames, 0)), 0, 20 + 50 + 50 + 7 + 0},
        {"two-kanji name", Group(6, 2, MakeWordId(kGivenNames, 1)), 2, 20},
        {"three-kanji name", Group(6, 3, MakeWordId(kGivenNames, 2)), 2, 20 + 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GroupWordCost(chunk_, c.position, c.group), c.cost);
    }
}

TEST_F(LatticeCostTest, ForbiddenCandidates) {
    Load();
    struct Case {
        const char* name;
        const char* text;
        int position;
        int pos;
        int length;
        PrecedingWord before, beforeThat;
        bool forbidden;
    };
    const PrecedingWord none;
    const PrecedingWord kanjiNoun{0, 0, 1};
    const PrecedingWord single{295, 0, 1};
    const PrecedingWord twoCharNoun{0, 0, 2};
    const PrecedingWord particle{150, 0, 1};
    const PrecedingWord verb{16, 0, 1};
    const Case cases[] = {
        {"one-character noun after one", "東京都", 1, 0, 1, kanjiNoun, none, true},
        {"after a single character", "東京都", 1, 15, 1, single, none, true},
        {"a suffix after one", "東京都", 1, 284, 1, kanjiNoun, none, true},
        {"unless a noun came before that", "東京都", 2, 0, 1, kanjiNoun, kanjiNoun, false},
        {"or an adverbial particle", "東京都", 2, 0, 1, kanjiNoun, particle, false},
        {"a two-character candidate", "東京都", 1, 0, 2, kanjiNoun, none, false},
        {"after a two-character noun", "東京都", 2, 0, 1, twoCharNoun, none, false},
        {"after a verb stem", "東京都", 1, 0, 1, verb, none, false},
        {"name suffix 278 is allowed", "東京都", 1, 278, 1, kanjiNoun, none, false},
        {"adjectival noun at ました", "ました", 0, 9, 2, none, none, true},
        {"noun at ました", "ました", 0, 0, 2, none, none, false},
        {"anything at the し of ました", "ました", 1, 136, 1, none, none, true},
        {"し elsewhere", "ましだ", 1, 136, 1, none, none, false},
        {"noun は between kanji", "東は京", 1, 0, 1, none, none, true},
        {"particle は between kanji", "東は京", 1, 125, 1, none, none, false},
        {"adjectival-noun ending に", "東に京", 1, 268, 1, none, none, false},
        {"は after kana", "あは京", 1, 0, 1, none, none, false},
        {"は before a sign", "東は。", 1, 0, 1, none, none, false},
        {"は at the start", "は京", 0, 0, 1, none, none, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetText(c.text);
        EXPECT_EQ(IsForbidden(chunk_, c.position, Group(c.pos, c.length), c.before, c.beforeThat), c.forbidden);
    }
}

TEST_F(LatticeCostTest, SuffixesCostMoreAtSplitPointsAndAfterMarkedSigns) {
    AddCharacter("」", "カギ", 1);
    AddCharacter("「", "カギ", 0);
    Load();
    const PrecedingWord closing{293, 1, 1};
    const PrecedingWord opening{293, 0, 1};
    SetText("「」都都", {3});
    EXPECT_EQ(SuffixPenalty(chunk_, 2, Group(284, 1), closing), 75);
    EXPECT_EQ(SuffixPenalty(chunk_, 2, Group(284, 1), opening), 0);
    EXPECT_EQ(SuffixPenalty(chunk_, 3, Group(291, 1), PrecedingWord{}), 75);
    EXPECT_EQ(SuffixPenalty(chunk_, 3, Group(0, 1), PrecedingWord{}), 0);
}

}  // namespace
}  // namespace pelorin::analysis
