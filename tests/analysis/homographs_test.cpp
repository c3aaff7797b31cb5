#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/dictionary.h"
#include "analysis/homographs.h"
#include "analysis/refine_fixture.h"

namespace pelorin::analysis {
namespace {

using testing::Entry;
using testing::ItemAny;
using testing::ItemPos;
using testing::ItemWord;
using testing::RefineFixture;

constexpr int kEndingRenyouKi = 186;  // か行五段語尾連用き

uint32_t WithEnding(uint32_t id, int endingPos) {
    return id | static_cast<uint32_t>(endingPos - kFoldedEndingBase) << kFoldedEndingShift;
}

class HomographTest : public RefineFixture {
protected:
    // 方 read ホウ (first) or カタ, and words to put around it.
    void AddWords() {
        hou_ = AddWord(0, "方", "ホウ", 0);
        kata_ = AddWord(0, "方", "カタ", 0);
        filler_ = AddWord(0, "あ", "ア", 0);
        marker_ = AddWord(0, "いぬ", "イヌ", 0);
        verb_ = AddWord(2, "書", "カ", 16);
        ki_ = AddWord(4, "き", "", kEndingRenyouKi);
        particle_ = AddWord(4, "が", "", 111);
    }

    // A list of one-character words over a text of as many characters; "W"
    // stands for 方 with its two readings.
    void BuildList(const std::vector<uint32_t>& ids) {
        std::string text;
        for (size_t i = 0; i < ids.size(); ++i) text += "あ";
        SetText(text);
        for (size_t i = 0; i < ids.size(); ++i) {
            if (ids[i] == kAmbiguous) Append(static_cast<int>(i), 1, {Id(hou_), Id(kata_)});
            else Append(static_cast<int>(i), 1, {ids[i]});
        }
    }

    // The reading chosen for each 方: 'K' カタ, 'H' ホウ.
    std::string Chosen() const {
        std::string s;
        for (const Word* w : ListWords()) {
            EXPECT_EQ(w->alternativeCount, 1);
            EXPECT_EQ(w->alternatives, nullptr);
            if (w->id == Id(kata_)) s += 'K';
            else if (w->id == Id(hou_)) s += 'H';
        }
        return s;
    }

    static constexpr uint32_t kAmbiguous = 0xFFFFFFFF;
    Entry hou_, kata_, filler_, marker_, verb_, ki_, particle_;
};

TEST_F(HomographTest, CooccurrenceCountsWordsWithinSevenEitherSide) {
    AddWords();
    AddRule(kata_, false, 0, {ItemWord(marker_)});
    Load();
    const uint32_t f = Id(filler_), m = Id(marker_), w = kAmbiguous;
    struct Case {
        std::vector<uint32_t> list;
        const char* expected;
    };
    const Case cases[] = {
        {{w, m}, "K"},
        {{w, f, f, f, f, f, f, m}, "K"},     // seven words on: in reach (and the window closes there)
        {{w, f, f, f, f, f, f, f, m}, "H"},  // eight: the window closed before it
        {{m, f, f, f, f, f, f, w}, "K"},
        {{m, f, f, f, f, f, f, f, w}, "H"},
        {{w, f, f}, "H"},  // no marker: the first alternative
        // Two ambiguous words six apart share one window; the marker reaches
        // only one of them.
        {{w, f, f, f, f, f, w, f, f, f, f, f, f, m}, "HK"},
        {{w, f, f, f, f, f, w, f, m}, "HK"},
        {{m, f, w, f, f, f, f, f, w}, "KH"},
    };
    for (const Case& c : cases) {
        BuildList(c.list);
        SelectHomographs(chunk_);
        EXPECT_EQ(Chosen(), c.expected) << "case of " << c.list.size() << " words";
    }
}

TEST_F(HomographTest, CooccurrencePatternsMatchPartOfSpeechAdjustedBySuffixOrFoldedEnding) {
    AddWords();
    const Entry nameSuffix = AddWord(3, "氏", "シ", 278);
    // Three rules of one word: a particle, the continuative ending of a か行
    // verb, a family or place name near カタ.
    AddRule(kata_, false, 0, {ItemPos(111)});
    AddRule(kata_, false, 0, {ItemPos(kEndingRenyouKi)});
    AddRule(kata_, false, 0, {ItemPos(5)});
    Load();
    const uint32_t f = Id(filler_), w = kAmbiguous;
    struct Case {
        std::vector<uint32_t> list;
        const char* expected;
    };
    const Case cases[] = {
        {{w, Id(particle_)}, "K"},
        {{WithEnding(Id(verb_), kEndingRenyouKi), f, w}, "K"},
        {{WithEnding(Id(verb_), 199), f, w}, "H"},  // another ending
        {{Id(verb_), f, w}, "H"},
        {{Id(marker_), Id(nameSuffix), w}, "K"},  // a noun before 氏 counts as a name
        {{Id(marker_), f, w}, "H"},
    };
    for (const Case& c : cases) {
        BuildList(c.list);
        SelectHomographs(chunk_);
        EXPECT_EQ(Chosen(), c.expected) << "case of " << c.list.size() << " words";
    }
}

TEST_F(HomographTest, SequenceRulesLayTheirItemsAroundTheWord) {
    AddWords();
    // カタ after a continuative form (書き方), as the dictionary states it.
    AddRule(kata_, true, 1, {ItemPos(kEndingRenyouKi), ItemWord(kata_)});
    Load();
    const uint32_t f = Id(filler_), w = kAmbiguous;
    struct Case {
        std::vector<uint32_t> list;
        const char* expected;
    };
    const Case cases[] = {
        {{WithEnding(Id(verb_), kEndingRenyouKi), w}, "K"},  // the ending folded into the stem
        {{Id(verb_), Id(ki_), w}, "K"},                      // the ending as a word of its own
        {{Id(verb_), w}, "H"},
        {{WithEnding(Id(verb_), kEndingRenyouKi), f, w}, "H"},
        {{w}, "H"},  // the sequence would start before the first word
    };
    for (const Case& c : cases) {
        BuildList(c.list);
        SelectHomographs(chunk_);
        EXPECT_EQ(Chosen(), c.expected) << "case of " << c.list.size() << " words";
    }
}

TEST_F(HomographTest, SequenceIdItemsWildcardsAndTheWordsLastPlace) {
    AddWords();
    // The ending's representative word as the first item (書き方 with the
    // ending folded into 書), and a sequence with a wildcard and a word last.
    AddRule(kata_, true, 1, {ItemWord(ki_), ItemWord(kata_)});
    AddRule(kata_, true, 0, {ItemWord(kata_), ItemAny(), ItemWord(marker_)});
    Load();
    const uint32_t f = Id(filler_), m = Id(marker_), w = kAmbiguous;
    struct Case {
        std::vector<uint32_t> list;
        const char* expected;
    };
    const Case cases[] = {
        {{WithEnding(Id(verb_), kEndingRenyouKi), w}, "K"},
        {{WithEnding(Id(verb_), 199), w}, "H"},
        {{Id(ki_), w}, "K"},
        {{w, f, m}, "K"},
        {{w, Id(particle_), m}, "K"},
        {{w, f, WithEnding(m, kEndingRenyouKi)}, "K"},  // the last place compares without endings
        {{w, m, f}, "H"},
        {{w, f, f, m}, "H"},
        {{w, f}, "H"},  // the sequence would run past the last word
        {{f, w, f}, "H"},
    };
    for (const Case& c : cases) {
        BuildList(c.list);
        SelectHomographs(chunk_);
        EXPECT_EQ(Chosen(), c.expected) << "case of " << c.list.size() << " words";
    }
}

TEST_F(HomographTest, WindowStaysBelowAThousandCombinations) {
    // Each ambiguous word reads P first and Q last; Q followed by the marker
    // scores, so every word that is resolved in the window takes Q. A word that
    // has to leave the window before it is resolved keeps P.
    const Entry p = AddWord(0, "かみ", "カミ", 0);
    const Entry r = AddWord(0, "かみ", "シン", 0);
    const Entry q = AddWord(0, "かみ", "ジン", 0);
    const Entry marker = AddWord(0, "いぬ", "イヌ", 0);
    const Entry filler = AddWord(0, "あ", "ア", 0);
    AddRule(q, true, 0, {ItemWord(q), ItemWord(marker)});
    Load();
    struct Case {
        int alternatives;
        int words;
        int plain;      // words without alternatives after each: the marker, then fillers
        int keptFirst;  // words settled on P
    };
    const Case cases[] = {
        {2, 9, 1, 0},                  // 512 combinations
        {2, 10, 1, 1},                 // 1024 would be too many: the first word leaves the window
        {2, 12, 1, 3}, {2, 10, 6, 1},  // still one window
        {2, 10, 7, 0},                 // seven plain words close each window: ten windows of two
        {3, 6, 1, 0},                  // 729
        {3, 7, 1, 1},                  // 2187
    };
    for (const Case& c : cases) {
        const int stride = 1 + c.plain;
        std::string text;
        for (int i = 0; i < stride * c.words; ++i) text += "あ";
        SetText(text);
        for (int i = 0; i < c.words; ++i) {
            if (c.alternatives == 2) Append(stride * i, 1, {Id(p), Id(q)});
            else Append(stride * i, 1, {Id(p), Id(r), Id(q)});
            Append(stride * i + 1, 1, {Id(marker)});
            for (int k = 2; k < stride; ++k) Append(stride * i + k, 1, {Id(filler)});
        }
        SelectHomographs(chunk_);
        const std::vector<Word*> words = ListWords();
        for (int i = 0; i < c.words; ++i)
            EXPECT_EQ(words[stride * i]->id, Id(i < c.keptFirst ? p : q))
                << c.alternatives << " alternatives, " << c.words << " words, " << c.plain << " apart: word " << i;
    }
}

TEST_F(HomographTest, WordsWithoutRulesTakeTheFirstOrTheKanaPreferredAlternative) {
    const Entry first = AddWord(0, "はし", "ハシ", 0, 1);
    const Entry kana = AddWord(0, "はし", "ハシ", 0, 2, kFlagKanaPreference);
    const Entry other = AddWord(0, "はし", "ハジ", 0, 0);
    Load();
    struct Case {
        const char* text;
        std::vector<uint32_t> alternatives;
        uint32_t expected;
    };
    const Case cases[] = {
        {"はし", {Id(first), Id(kana)}, Id(kana)},
        {"ハシ", {Id(other), Id(first), Id(kana)}, Id(kana)},
        {"はし", {Id(first), Id(other)}, Id(first)},  // no kana preference: the first
        {"東京", {Id(first), Id(kana)}, Id(first)},   // written in kanji
    };
    for (const Case& c : cases) {
        SetText(c.text);
        Append(0, 2, c.alternatives);
        SelectHomographs(chunk_);
        EXPECT_EQ(chunk_.words->id, c.expected) << c.text;
        EXPECT_EQ(chunk_.words->alternativeCount, 1);
    }
}

TEST_F(HomographTest, PlaceNameBeforeAPairedSuffixFollowsItsPairingAttribute) {
    // Two readings of a place name of dictionary 1 (one paired with チョウ), a
    // rule that never matches puts them in a window.
    const Entry machi = AddWord(3, "町", "マチ", 279);
    const Entry chou = AddWord(3, "町", "チョウ", 279);
    const Entry paired = AddWord(1, "大阪", "オオサカ", 5, 0x80, kFlagPairing);
    const Entry unpaired = AddWord(1, "大阪", "オーザカ", 5);
    const Entry other = AddWord(3, "日", "ニチ", 284);
    const Entry absent = AddWord(0, "いぬ", "イヌ", 0);
    for (int n = 0; n <= 28; ++n) SetFixed(3, n, other);
    SetFixed(3, 25, machi);
    SetFixed(3, 26, chou);
    AddRule(paired, false, 0, {ItemWord(absent)});
    Load();
    struct Case {
        Entry suffix;
        std::vector<Entry> alternatives;
        Entry expected;
    };
    const Case cases[] = {
        {machi, {paired, unpaired}, unpaired},
        {chou, {unpaired, paired}, paired},
        {other, {paired, unpaired}, paired},
    };
    for (const Case& c : cases) {
        SetText("大阪町");
        Append(0, 2, {Id(c.alternatives[0]), Id(c.alternatives[1])});
        Append(2, 1, {Id(c.suffix)});
        SelectHomographs(chunk_);
        EXPECT_EQ(chunk_.words->id, Id(c.expected));
    }
}

}  // namespace
}  // namespace pelorin::analysis
