// Which words the word dictionaries keep: candidate groups that must not
// overflow, and the most useful words first.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>

#include "edict.h"
#include "encoding.h"
#include "frequency.h"
#include "mora.h"
#include "selection.h"

namespace dicbuild {
namespace {

Word MakeTestWord(const std::string& surface, const std::string& kana, int pos, int cost = 0) {
    static SjisEncoder encoder;
    Word w;
    EXPECT_TRUE(encoder.Encode(surface, w.surface));
    EXPECT_TRUE(KanaToMora(kana, w.reading));
    w.pos = static_cast<std::uint16_t>(pos);
    w.cost = cost;
    return w;
}

TEST(GroupLimit, WordsOfOnePartOfSpeechMeetByReadingOrByWriting) {
    GroupLimit groups(3);
    for (const char* s : {"市", "死", "詩"}) {
        ASSERT_TRUE(groups.Fits(MakeTestWord(s, "シ", 0)));
        groups.Add(MakeTestWord(s, "シ", 0));
    }
    EXPECT_FALSE(groups.Fits(MakeTestWord("詞", "シ", 0)));     // a fourth シ noun
    EXPECT_TRUE(groups.Fits(MakeTestWord("師", "シ", 277)));    // another part of speech
    EXPECT_TRUE(groups.Fits(MakeTestWord("四季", "シキ", 0)));  // another reading

    GroupLimit written(2);
    written.Add(MakeTestWord("生", "ナマ", 0));
    written.Add(MakeTestWord("生", "セイ", 0));
    EXPECT_FALSE(written.Fits(MakeTestWord("生", "キ", 0)));  // a third 生 noun
    EXPECT_TRUE(written.Fits(MakeTestWord("生", "ショウ", 1)));
}

TEST(GroupLimit, VoicingWordsAlsoMeetTheVoicedReading) {
    // じ is searched as ジ and, for words that take sequential voicing, as シ.
    GroupLimit groups(2);
    groups.Add(MakeTestWord("字", "ジ", 0));
    Word voicing = MakeTestWord("支", "シ", 0);
    voicing.rendaku = true;
    ASSERT_TRUE(groups.Fits(voicing));
    groups.Add(voicing);
    EXPECT_FALSE(groups.Fits(MakeTestWord("痔", "ジ", 0)));  // ジ holds 字 and 支
    EXPECT_TRUE(groups.Fits(MakeTestWord("氏", "シ", 0)));   // シ holds 支 only
    // ア has no voiced form: the word stays in its own group.
    Word plain = MakeTestWord("亜", "ア", 0);
    plain.rendaku = true;
    groups.Add(plain);
    EXPECT_TRUE(groups.Fits(MakeTestWord("阿", "ア", 0)));
}

TEST(TakeMostUseful, KeepsTheBestFittingWordsAndEveryFixedOne) {
    WordList words{MakeTestWord("詩", "シ", 0, 30),   MakeTestWord("市", "シ", 0, 10),
                   MakeTestWord("死", "シ", 0, 20),   MakeTestWord("山", "ヤマ", 0, 40),
                   MakeTestWord("川", "カワ", 0, 50), MakeTestWord("海", "ウミ", 0, 60),
                   MakeTestWord("紙", "シ", 0, 90)};
    words.back().fixedSlots.push_back(3);
    GroupLimit groups(2);
    WordList rest = TakeMostUseful(words, 4, groups);
    // The fixed 紙 takes one シ place, 市 the other; 死 and 詩 do not fit; 紙 keeps a
    // place of the four, so 海 is the one too many.
    ASSERT_EQ(words.size(), 4u);
    std::vector<int> costs;
    for (const Word& w : words) costs.push_back(w.cost);
    EXPECT_EQ(costs, (std::vector<int>{10, 40, 50, 90}));
    std::vector<int> restCosts;
    for (const Word& w : rest) restCosts.push_back(w.cost);
    EXPECT_EQ(restCosts, (std::vector<int>{20, 30, 60}));
}

TEST(WordFrequency, LinesGiveCountsByLemmaSpellingAndReading) {
    WordFrequency frequency;
    EXPECT_TRUE(frequency.AddLine("16412\t出力\tシュツリョク\t1093"));
    EXPECT_TRUE(frequency.AddLine("25\t。\t\t57773"));               // signs have no reading
    EXPECT_TRUE(frequency.AddLine("16412\t出力\tシュツリョク\t7"));  // listed twice: added up
    EXPECT_EQ(frequency.Count("16412", "出力", "シュツリョク"), 1100);
    EXPECT_EQ(frequency.Count("25", "。", ""), 57773);
    EXPECT_EQ(frequency.Count("16412", "出力", "デジカラ"), 0);
    EXPECT_EQ(frequency.Count("16413", "出力", "シュツリョク"), 0);
    EXPECT_TRUE(frequency.AddLine("1\ta\tア\t2147483647"));
    EXPECT_TRUE(frequency.AddLine("1\ta\tア\t5"));
    EXPECT_EQ(frequency.Count("1", "a", "ア"), 2147483647);  // stays at the top of the range
    for (const char* bad :
         {"16412\t出力\tシュツリョク", "16412\t出力\tシュツリョク\t", "\t出力\tシュツリョク\t3",
          "16412\t出力\tシュツリョク\t-3", "16412\t出力\tシュツリョク\t3x", "16412 出力 シュツリョク 3"})
        EXPECT_FALSE(frequency.AddLine(bad)) << bad;
    EXPECT_EQ(frequency.Words(), 3u);
}

TEST(WordFrequency, AFileThatCannotBeReadOrIsMalformedIsAnError) {
    EXPECT_THROW(WordFrequency::Read("/no/such/word-frequency.tsv"), std::runtime_error);
    const std::string path = ::testing::TempDir() + "bad-word-frequency.tsv";
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("1\t書く\tカク\t3\nnot a line\n", f);
    std::fclose(f);
    EXPECT_THROW(WordFrequency::Read(path), std::runtime_error);
    std::remove(path.c_str());
}

TEST(Edict, MarkedHeadwordsWithTheirReadingsInKatakana) {
    std::istringstream lines(
        "来週 [らいしゅう] /(n-adv,n-t) next week/(P)/\n"
        "真夏日 [まなつび] /(n) midsummer day/\n"          // not marked
        "ファイル /(n) file/(P)/\n"                        // katakana: its own reading
        "お気に入り [おきにいり] /(exp) favourite/(P)/\n"  // kanji and hiragana
        "のみ /(prt) only/(P)/\n"                          // hiragana alone: left out
        "no-space-at-all/(P)/\n"
        "壊れ [こわれ /(n) no closing bracket/(P)/\n");
    const Edict words = Edict::Parse(lines);
    EXPECT_TRUE(words.Contains("来週", "ライシュウ"));
    EXPECT_FALSE(words.Contains("来週", "ライシュー"));  // the written reading, as UniDic's kana field
    EXPECT_FALSE(words.Contains("真夏日", "マナツビ"));
    EXPECT_TRUE(words.Contains("ファイル", "ファイル"));
    EXPECT_TRUE(words.Contains("お気に入り", "オキニイリ"));
    EXPECT_FALSE(words.Contains("のみ", "ノミ"));
    EXPECT_EQ(words.Size(), 3u);
    EXPECT_EQ(HiraganaToKatakana("ぁゔゕゖa漢ー"), "ァヴヵヶa漢ー");
}

TEST(Edict, CompoundsTellWhetherAWordIsVoicedAtTheirEnd) {
    std::istringstream lines(
        "新年会 [しんねんかい] /(n) New Year's party/(P)/\n"
        "運動会 [うんどうかい] /(n) sports day/(P)/\n"
        "ごみ箱 [ごみばこ] /(n) rubbish bin/(P)/\n"
        "本箱 [ほんばこ] /(n) bookcase/\n"
        "箱 [はこ] /(n) box/(P)/\n"  // the word itself is no compound
        "会 [かい] /(n) meeting/(P)/\n");
    const Edict edict = Edict::Parse(lines);
    const Edict::Voicing box = edict.CompoundVoicing("箱", "ハコ"), meeting = edict.CompoundVoicing("会", "カイ");
    EXPECT_EQ(box.plain, 0);
    EXPECT_EQ(box.voiced, 2);
    EXPECT_EQ(meeting.plain, 2);
    EXPECT_EQ(meeting.voiced, 0);
    const struct {
        const char* kana;
        const char* voiced;
    } cases[] = {{"カイ", "ガイ"},     {"ハコ", "バコ"}, {"ホン", "ボン"}, {"チ", "ヂ"},
                 {"ツツミ", "ヅツミ"}, {"トリ", "ドリ"}, {"ガイ", ""},     {"バコ", ""},
                 {"ッ", ""},           {"アオ", ""},     {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(VoicedFirstMora(c.kana), c.voiced) << c.kana;
}

TEST(Edict, TheFileIsReadAsEucJp) {
    EXPECT_THROW(Edict::Read("/no/such/edict"), std::runtime_error);
    const std::string path = ::testing::TempDir() + "edict-sample";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // 来週 [らいしゅう] in EUC-JP, then a byte that is no EUC-JP at all.
    std::fputs("\xCD\xE8\xBD\xB5 [\xA4\xE9\xA4\xA4\xA4\xB7\xA4\xE5\xA4\xA6] /(n) next week/(P)/\n\xFF\n", f);
    std::fclose(f);
    EXPECT_TRUE(Edict::Read(path).Contains("来週", "ライシュウ"));
    std::remove(path.c_str());
}

TEST(TakeMostUseful, CorpusCountComesBeforeCost) {
    WordList words{MakeTestWord("市", "シ", 0, 10), MakeTestWord("詩", "シ", 0, 30), MakeTestWord("死", "シ", 0, 20)};
    words[1].count = 5;  // 詩 was seen in the corpus, the others not
    words[2].count = 1;
    GroupLimit groups(2);
    WordList rest = TakeMostUseful(words, 10, groups);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].cost, 30);
    EXPECT_EQ(words[1].cost, 20);
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].cost, 10);
}

TEST(WordOrder, DictionaryOneTakesEdictBeforeRareNames) {
    Word seenName = MakeTestWord("田中", "タナカ", 5, 900),
         frequentPlace = MakeTestWord("東京", "トウキョウ", 5, -3000),
         rareName = MakeTestWord("田仲", "タナカ", 5, -900), common = MakeTestWord("整数", "セイスウ", 0, 2000),
         seenCommon = MakeTestWord("終了", "シュウリョウ", 1, 3000);
    seenName.count = 2;
    seenCommon.count = 7;
    WordList words{rareName, common, frequentPlace, seenName, seenCommon};
    GroupLimit groups;
    WordList rest = TakeMostUseful(words, 4, groups, NamesAfterCommonWords);
    std::vector<int> costs;
    for (const Word& w : words) costs.push_back(w.cost);
    // Seen in the corpus first (終了, 田中), then 東京 and 整数 by cost; 田仲 waits.
    EXPECT_EQ(costs, (std::vector<int>{3000, 900, -3000, 2000}));
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].cost, -900);
}

TEST(WordOrder, TableWordsKeepTheirOrderAndTheirPlaceAmongHomographs) {
    // The table's 日 ニチ and 日 カ (table order by cost) before the lexicon's
    // 日 ジツ, whatever the counts; without the table rule the counts decide.
    Word nichi = MakeTestWord("日", "ニチ", 284, -100), ka = MakeTestWord("日", "カ", 284, -99);
    nichi.fromTable = ka.fromTable = true;
    Word lexiconNichi = MakeTestWord("日", "ニチ", 284, 500), jitsu = MakeTestWord("日", "ジツ", 277, 0);
    lexiconNichi.count = 40;
    jitsu.count = 90;
    WordList words{jitsu, lexiconNichi, ka, nichi};
    RemoveDuplicates(words);  // the lexicon's 日 ニチ merges into the table's, count and all
    ASSERT_EQ(words.size(), 3u);
    SortBySurface(words, true);
    std::vector<std::string> order;
    for (const Word& w : words) order.push_back(ReadingText(w.reading) + (w.fromTable ? "/table" : ""));
    EXPECT_EQ(order, (std::vector<std::string>{"ニチ/table", "カ/table", "ジツ"}));
    EXPECT_EQ(words[0].count, 40);
    SortBySurface(words);
    EXPECT_EQ(ReadingText(words[0].reading), "ジツ");  // the most counted
}

}  // namespace
}  // namespace dicbuild
