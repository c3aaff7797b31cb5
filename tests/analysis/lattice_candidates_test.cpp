// What the lattice finds at a position besides plain dictionary words:
// reading annotations, capitals, Latin words, kana runs read by reading,
// repeated patterns, katakana words and the single character.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/analysis_options.h"
#include "analysis/char_table.h"
#include "analysis/dictionary.h"
#include "analysis/dictionary_search.h"
#include "analysis/lattice_fixture.h"
#include "analysis/temporary_words.h"

namespace pelorin::analysis {
namespace {

using testing::Morae;
using Group = std::tuple<int, int, uint32_t>;  // part of speech, length, first id

class CandidateTest : public LatticeFixture {
protected:
    std::vector<Group> GroupsAt(const std::string& text, int position) {
        CandidateSet set;
        EXPECT_EQ(Collect(text, position, &set), kOk);
        std::vector<Group> out;
        for (int i = 0; i < set.count; ++i)
            out.emplace_back(set.groups[i].partOfSpeech, set.groups[i].length, set.groups[i].ids[0]);
        return out;
    }
    // The temporary words among the groups, as (part of speech, length).
    std::vector<std::pair<int, int>> TemporaryAt(const std::string& text, int position) {
        std::vector<std::pair<int, int>> out;
        for (const auto& [pos, length, id] : GroupsAt(text, position))
            if (DictionaryOf(id) == kTemporaryWords) out.emplace_back(pos, length);
        return out;
    }
    // The reading as stored, before the long-vowel rule of WordReading.
    static Morae StoredReading(uint32_t id) {
        const uint8_t* reading = nullptr;
        if (!TemporaryWordInfo(id, nullptr, nullptr, &reading, nullptr, nullptr)) return {};
        Morae m;
        for (int i = 0; reading[i] != 0; ++i) m.push_back(reading[i]);
        return m;
    }
    static Morae ReadingOf(uint32_t id) {
        uint8_t buffer[64];
        const int n = WordReading(id, sizeof buffer, buffer);
        return n < 0 ? Morae{} : Morae(buffer, buffer + n);
    }
    // Every id of the groups of one length at the position.
    std::vector<uint32_t> IdsAt(const std::string& text, int position, int length) {
        CandidateSet set;
        EXPECT_EQ(Collect(text, position, &set), kOk);
        std::vector<uint32_t> ids;
        for (int i = 0; i < set.count; ++i)
            for (int k = 0; k < set.groups[i].idCount && set.groups[i].length == length; ++k)
                ids.push_back(set.groups[i].ids[k]);
        return ids;
    }
    // The first temporary word at the position, kNoWord when none.
    uint32_t TemporaryIdAt(const std::string& text, int position, int length) {
        for (const auto& [pos, len, id] : GroupsAt(text, position))
            if (DictionaryOf(id) == kTemporaryWords && len == length) return id;
        return kNoWord;
    }
    void AddLetters() {
        AddCharacter("Ａ", "エー");
        AddCharacter("Ｂ", "ビー");
        AddCharacter("Ｃ", "シー");
        AddCharacter("ｄ", "ディー");
        AddCharacter("ｅ", "イー");
        AddCharacter("ｆ", "エフ");
    }
};

TEST_F(CandidateTest, ReadingAnnotationsBecomeWordsWhenFuriganaIsOn) {
    Load();
    ASSERT_EQ(Build("【明日；あした】"), kOk);
    auto words = Words();
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].length, 8);
    EXPECT_EQ(DictionaryOf(words[0].id), kTemporaryWords);
    EXPECT_EQ(ReadingOf(words[0].id), Kana("アシタ"));
    EXPECT_EQ(WordAccent(words[0].id), 0);
    // The written part alone is a temporary word too, read the same.
    SearchCursor cursor;
    int length = 0;
    const testing::Units written = testing::Codes("明日");
    const uint32_t part = SurfaceSearchFirst(&cursor, kTemporaryWords, written.data(), 2, &length);
    ASSERT_NE(part, kNoWord);
    EXPECT_EQ(length, 2);
    EXPECT_EQ(ReadingOf(part), Kana("アシタ"));

    ClearTemporaryWords();
    ASSERT_EQ(SetAnalysisOption(kOptionFurigana, 0), 0);
    ASSERT_EQ(Build("【明日；あした】"), kOk);
    EXPECT_EQ(TemporaryWordCount(), 0);
    words = Words();
    ASSERT_GT(words.size(), 1u);
    EXPECT_EQ(words[0].length, 1);
}

TEST_F(CandidateTest, AnnotationAccentsMarksAndRefusals) {
    Load();
    struct Case {
        const char* text;
        bool made;
        int partOfSpeech;
        int accent;
        Morae reading;
    };
    const Case cases[] = {
        {"【明日；あ’した】", true, 0, 1, Kana("アシタ")},
        {"【明日；あした’】", true, 0, 3, Kana("アシタ")},
        {"【明日；ちょっと／まって】", true, 297, 129, {}},
        {"【明日】", false, 0, 0, {}},        // no separator
        {"【明日；】", false, 0, 0, {}},      // empty reading
        {"【明日；明日】", false, 0, 0, {}},  // a reading that is not kana
        {"【明日；あした", false, 0, 0, {}},  // no closing bracket
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ClearTemporaryWords();
        GroupsAt(c.text, 0);
        ASSERT_EQ(TemporaryWordCount(), c.made ? 2 : 0);
        if (!c.made) continue;
        const uint32_t whole = MakeWordId(kTemporaryWords, 1);
        EXPECT_EQ(WordPos(whole), c.partOfSpeech);
        EXPECT_EQ(WordAccent(whole), c.accent);
        if (!c.reading.empty()) {
            EXPECT_EQ(ReadingOf(whole), c.reading);
        }
    }
    // The reading keeps its phrase marks: ／ is the boundary mark 250.
    ClearTemporaryWords();
    GroupsAt("【明日；ちょっと／まって】", 0);
    const uint8_t* reading = nullptr;
    ASSERT_TRUE(TemporaryWordInfo(MakeWordId(kTemporaryWords, 1), nullptr, nullptr, &reading, nullptr, nullptr));
    Morae expected = Kana("チョット");
    expected.push_back(250);
    for (uint8_t m : Kana("マッテ")) expected.push_back(m);
    EXPECT_EQ(Morae(reading, reading + expected.size()), expected);
}

TEST_F(CandidateTest, CapitalRunsAreSpelledLetterByLetter) {
    AddLetters();
    Load();
    struct Case {
        const char* text;
        std::vector<std::pair<int, int>> temporary;  // part of speech, length
    };
    const Case cases[] = {
        {"ＡＢＣ", {{4, 3}}}, {"ＡＢＣｄｅｆ", {{4, 2}, {4, 3}}},  // Ｃｄｅｆ may be a word of its own
        {"ＡＢｄ", {{4, 2}}}, {"Ａｂｃ", {}},
        {"Ａ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ClearTemporaryWords();
        EXPECT_EQ(TemporaryAt(c.text, 0), c.temporary);
    }
    ClearTemporaryWords();
    const uint32_t abc = TemporaryIdAt("ＡＢＣ", 0, 3);
    ASSERT_NE(abc, kNoWord);
    EXPECT_EQ(ReadingOf(abc), Kana("エービーシー"));
    EXPECT_EQ(WordAccent(abc), 5);  // the first mora of the last letter
    ClearTemporaryWords();
    EXPECT_TRUE(TemporaryAt("ＢＣ", 1).empty());  // not the start of the run
}

TEST_F(CandidateTest, LettersAreReadOneByOneWhenReadAlphaIsZero) {
    AddLetters();
    AddWord(0, "ａｂｃ", Kana("エービーシー"), 0);
    latinTables = true;
    Load();
    ASSERT_EQ(SetAnalysisOption(kOptionReadAlpha, 0), 0);
    EXPECT_EQ(GroupsAt("ａｂｃ", 0), (std::vector<Group>{{295, 1, kCharWordBase + 0x8281}}));
    EXPECT_EQ(TemporaryWordCount(), 0);
    ASSERT_EQ(SetAnalysisOption(kOptionReadAlpha, 8), 0);
    EXPECT_EQ(GroupsAt("ａｂｃ", 0), (std::vector<Group>{{0, 3, IdOf(0, 0)}, {295, 1, kCharWordBase + 0x8281}}));
}

TEST_F(CandidateTest, LatinWordsByFoldedCapitalsAndRomaji) {
    AddWord(0, "ｍｏｎ", Kana("ゲツヨウ"), 0);
    AddWord(0, "花", Kana("サクラ"), 0);
    AddWord(0, "漢字", Kana("キネン"), 1);
    AddWord(1, "山田", Kana("キンエン"), 1);
    Load();
    ASSERT_EQ(AnalysisOption(kOptionReadAlpha), 9);  // no section 13
    struct Case {
        const char* text;
        int position;
        std::vector<uint32_t> ids;  // dictionary words found for the whole run
        bool temporary;             // a romaji temporary word
    };
    const Case cases[] = {
        {"Ｍｏｎ", 0, {IdOf(0, 0)}, false},
        {"ＭＯＮ", 0, {IdOf(0, 0)}, false},
        {"ｓａｋｕｒａ", 0, {IdOf(0, 1)}, false},
        {"ｋｉｎｅｎ", 0, {IdOf(0, 2), IdOf(1, 0)}, false},  // キネン, and キンエン with the first n as ン
        {"ｈａｎａ", 0, {}, true},
        {"ｓａｋｕｒａ", 1, {}, false},  // inside a run of small letters
        {"ｘｙｚ", 0, {}, false},        // not romaji
        {"ｈａ", 0, {}, false},          // too short
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ClearTemporaryWords();
        std::vector<uint32_t> ids;
        bool temporary = false;
        const int run = static_cast<int>(testing::Codes(c.text).size()) - c.position;
        for (uint32_t id : IdsAt(c.text, c.position, run)) {
            if (DictionaryOf(id) == kTemporaryWords) {
                temporary = true;
            } else {
                ids.push_back(id);
            }
        }
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(temporary, c.temporary);
    }
    ClearTemporaryWords();
    const uint32_t hana = TemporaryIdAt("ｈａｎａ", 0, 4);
    EXPECT_EQ(ReadingOf(hana), Kana("ハナ"));
    ASSERT_EQ(SetAnalysisOption(kOptionReadAlpha, 8), 0);
    ClearTemporaryWords();
    EXPECT_TRUE(TemporaryAt("ｈａｎａ", 0).empty());
}

TEST_F(CandidateTest, KanaRunsAreSearchedByReading) {
    AddWord(0, "寿司", Kana("スシ"), 0).flags = kFlagSequentialVoicing;
    AddWord(0, "葉", Kana("ハ"), 0);
    AddWord(1, "太", Kana("キャク"), 0);
    AddWord(3, "－", Kana("スシ"), 294);  // a sign with a reading is found by its surface only
    Load();
    struct Case {
        const char* text;
        std::vector<std::pair<uint32_t, int>> found;  // id, characters
    };
    const Case cases[] = {
        {"すしだ", {{IdOf(0, 0), 2}}},   {"ずしだ", {{IdOf(0, 0), 2}}},  // sequential voicing: ス read ズ
        {"はだ", {{IdOf(0, 1), 1}}},     {"ばだ", {}},                   // 葉 does not take voicing
        {"きゃくだ", {{IdOf(1, 0), 3}}},                                 // two morae over three characters
        {"スシ", {{IdOf(0, 0), 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::pair<uint32_t, int>> found;
        for (const auto& [pos, length, id] : GroupsAt(c.text, 0))
            if (DictionaryOf(id) <= 1 || pos == 294) found.emplace_back(id, length);
        EXPECT_EQ(found, c.found);
    }
    // A caller split point ends the run.
    SetText("すしだ", {1});
    CandidateSet set;
    ASSERT_EQ(CollectCandidates(chunk_, 0, &set), kOk);
    for (int i = 0; i < set.count; ++i) EXPECT_NE(set.groups[i].ids[0], IdOf(0, 0));
}

TEST_F(CandidateTest, RepeatedPatternsAndKatakanaWords) {
    AddWord(0, "ぴかぴか", Kana("ピカピカ"), 9);
    Load();
    struct Case {
        const char* text;
        int length;  // of the temporary word, 0 for none
        int partOfSpeech;
        int accent;
        const char* reading;
    };
    const Case cases[] = {
        {"ころころ", 4, 11, 1, "コロコロ"},
        {"ころころに", 4, 11, 0, "コロコロ"},
        {"きゃあきゃあ", 6, 11, 1, "キャアキャア"},
        {"はっきりと", 4, 11, 3, "ハッキリ"},
        {"ぴかぴか", 0, 0, 0, ""},  // a word of that length is there already
        {"ころこ", 0, 0, 0, ""},    // three morae
        {"っこっこ", 0, 0, 0, ""},  // cannot start a word
        {"テレビだ", 3, 0, 1, "テレビ"},
        {"コロコロ", 4, 11, 1, "コロコロ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ClearTemporaryWords();
        std::vector<std::pair<int, int>> expected;
        if (c.length > 0) expected.emplace_back(c.partOfSpeech, c.length);
        const auto temporary = TemporaryAt(c.text, 0);
        // コロコロ is both a pattern and a katakana run.
        if (std::string(c.text) == "コロコロ") expected.emplace_back(0, 4);
        EXPECT_EQ(temporary, expected);
        if (c.length == 0) continue;
        const uint32_t id = MakeWordId(kTemporaryWords, 1);
        EXPECT_EQ(WordAccent(id), c.accent);
        EXPECT_EQ(StoredReading(id), Kana(c.reading));
    }
    ClearTemporaryWords();
    EXPECT_TRUE(TemporaryAt("テレビ", 1).empty());  // inside the katakana run
}

TEST_F(CandidateTest, DictionariesAreSearchedInTheirOrderAndTheCharacterLast) {
    AddWord(kUserDictionary, "東", Kana("ア"), 5);
    AddWord(0, "東", Kana("イ"), 9);
    AddWord(1, "東", Kana("ウ"), 10);
    AddWord(2, "東", Kana("エ"), 7);
    AddWord(3, "東", {}, 280);
    nameChars = {{0x938C, {{9}}}};
    names = {{{9}, 1}};
    Load();
    const std::vector<Group> expected = {{5, 1, IdOf(kUserDictionary, 0)},   {9, 1, IdOf(0, 0)}, {10, 1, IdOf(1, 0)},
                                         {6, 1, MakeWordId(kGivenNames, 0)}, {7, 1, IdOf(2, 0)}, {280, 1, IdOf(3, 0)}};
    EXPECT_EQ(GroupsAt("東", 0), expected);  // part of speech 5 is a noun: no single character
}

}  // namespace
}  // namespace pelorin::analysis
