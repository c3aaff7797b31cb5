// The source text as the word functions read and write it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/sjis.h"
#include "userdic/source_file.h"

namespace pelorin::userdic {
namespace {

using testing::Sjis;
using testing::Utf8;

// Copies the converted headword and reading into the fixed arrays without a terminator byte. Every
// other field keeps UserWord's defaults, as the expected line in the first test shows.
UserWord Word(const std::string& headword, const std::string& reading, int number = 1) {
    UserWord w;
    const std::string h = Sjis(headword), r = Sjis(reading);
    std::memcpy(w.headword, h.data(), h.size());
    std::memcpy(w.reading, r.data(), r.size());
    w.wordNumber = number;
    return w;
}

std::string Line(const std::string& headword, const std::string& reading, int number = 1) {
    // Formats one word as a complete source line ending in CR LF.
    return FormatWordLine(Word(headword, reading, number));
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    // Only the first match is replaced. A missing pattern fails the test and leaves the text
    // unchanged.
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(SourceFile, WordLineHasTheTwentyThreeFieldsInTheirFormat) {
    UserWord w = Word("京都", "キョウト", 7);
    w.partOfSpeech = kProperNoun;
    w.accent = 1;
    w.wordFlag2 = true;
    w.codeA = 22;  // C12
    w.codeB = 8;   // H10
    w.value15 = -3;
    w.text21 = "x";
    // The 23 fields are tab-separated. Ranks print as two digits, the word number as u plus eight
    // digits, and booleans as t or f. Fields 20 to 23 follow field 19 even when empty, such as the
    // empty text20 before text21's x.
    EXPECT_EQ(Utf8(FormatWordLine(w)),
              "京都\t01\tキョウト\t01\tu00000007\t固有名詞\t1\tf\t0\tf\tt\tf\tf\tf\t-3\t0\tC12\tH10\t0\t\tx\t\t\r\n");
}

TEST(SourceFile, OnlyTheNumberLineGivesAnEmptyListWithThatNextNumber) {
    WordList list;
    // A source with only the number line parses, and that number becomes nextWordNumber.
    ASSERT_TRUE(ParseSourceText("# u00000042\r\n", &list).ok());
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.nextWordNumber, 42);
}

TEST(SourceFile, HeadwordsThatNormaliseAlikeAreOneWordAndTheFirstLineWins) {
    WordList list;
    // 廻る and 回る normalise alike. The first line's word is kept, with its headword in normal form
    // and its own reading マワル.
    const std::string text = "# u00000003\r\n" + Line("廻る", "マワル", 1) + Line("回る", "カイル", 2);
    ASSERT_TRUE(ParseSourceText(text, &list).ok());
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(Utf8(list.At(0).headword), "回る");
    EXPECT_EQ(Utf8(list.At(0).reading), "マワル");
}

TEST(SourceFile, FieldsTwentyToTwentyThreeMayBeMissingAndEmptyOnesShiftTheRest) {
    const std::string line = Line("京都", "キョウト");
    // Cutting the four empty text fields off leaves 19 fields, which still parse.
    const std::string nineteen = Replace(line, "\t0\t\t\t\t\r\n", "\t0\r\n");
    WordList list;
    ASSERT_TRUE(ParseSourceText(nineteen, &list).ok());
    EXPECT_EQ(list.At(0).text20, "");
    EXPECT_EQ(list.At(0).text23, "");

    // An empty field 20 before a non-empty 21: the text moves up to 20.
    WordList shifted;
    ASSERT_TRUE(ParseSourceText(Replace(line, "\t0\t\t\t\t\r\n", "\t0\t\tb\t\t\r\n"), &shifted).ok());
    EXPECT_EQ(shifted.At(0).text20, "b");
    EXPECT_EQ(shifted.At(0).text21, "");
}

TEST(SourceFile, RefusesBadLinesAndKeepsTheWordsBefore) {
    const std::string good = Line("京都", "キョウト");
    const std::string ku = Sjis("固有名詞");
    // The line loses its four trailing text fields and its CR LF, then text20 is padded with x up
    // to the limit.
    std::string atLimit = Replace(Line("東京", "トーキョー"), "\t0\t\t\t\t\r\n", "\t0\t\t\t\t");
    atLimit += std::string(kMaxLineBytes - atLimit.size(), 'x') + "\r\n";  // 1007 bytes and the line end
    std::string overLimit = atLimit;
    // One more x before the CR LF puts the line one byte over the limit.
    overLimit.insert(overLimit.size() - 2, "x");
    struct Case {
        const char* name;
        std::string line;
        SourceError error;
    };
    const Case table[] = {
        {"eighteen fields", Replace(good, "\tA1\tD0\t0\t", "\tA1\tD0\t"), SourceError::kMissingField},
        {"twenty-four fields", Replace(good, "\t0\t\t\t\t\r\n", "\t0\ta\tb\tc\td\te\r\n"), SourceError::kTooManyFields},
        {"unknown part of speech", Replace(good, Sjis("普通名詞"), ku + "x"), SourceError::kUnknownPartOfSpeech},
        {"unknown code A", Replace(good, "\tA1\t", "\tA9\t"), SourceError::kUnknownCode},
        {"unknown code B", Replace(good, "\tD0\t", "\td0\t"), SourceError::kUnknownCode},
        {"single-byte headword", Replace(good, Sjis("京都"), Sjis("京都") + "k"), SourceError::kBadHeadword},
        {"headword of 16 characters", Replace(good, Sjis("京都"), Sjis("京都京都京都京都京都京都京都京都")),
         SourceError::kBadHeadword},
        {"stray byte in the reading", Replace(good, Sjis("キョウト"), Sjis("キョウト") + "\x83"),
         SourceError::kBadReading},
        {"reading not kana", Replace(good, Sjis("キョウト"), Sjis("キョウ都")), SourceError::kBadReading},
        {"accent mark left in the reading", Replace(good, Sjis("キョウト"), Sjis("キョ’ウト")),
         SourceError::kBadReading},
        {"phrase marks in a noun", Replace(good, Sjis("キョウト"), Sjis("キョ／ウト")), SourceError::kBadReading},
        {"a line of 1008 bytes", overLimit, SourceError::kLineTooLong},
        {"a zero byte in a text field", Replace(good, "\t0\t\t\t\t\r\n", std::string("\t0\ta\0b\r\n", 8)),
         SourceError::kZeroByte},
        {"cut short", good.substr(0, good.size() - 5), SourceError::kCutShort},
    };
    for (const Case& c : table) {
        WordList list;
        const SourceResult result = ParseSourceText("# u00000009\r\n" + Line("東", "ヒガシ") + c.line, &list);
        EXPECT_EQ(result.error, c.error) << c.name;
        EXPECT_EQ(result.line, 3) << c.name;
        EXPECT_EQ(list.Count(), 1) << c.name;  // the word before the bad line
    }
    WordList list;
    EXPECT_TRUE(ParseSourceText(atLimit, &list).ok());
    // The equation reduces to the line without its CR LF being exactly kMaxLineBytes long, so a
    // line at the limit is accepted.
    EXPECT_EQ(list.At(0).text20.size(), kMaxLineBytes - (atLimit.size() - 2 - list.At(0).text20.size()));
}

TEST(SourceFile, AWordLineThatWouldGrowBeyondTheLimitWhenWrittenBackIsRefused) {
    // "u7" and rank "1" are written back as "u00000007" and "01".
    std::string line = Replace(Replace(Line("東京", "トーキョー"), "\tu00000001\t", "\tu7\t"), "\t01\t", "\t1\t");
    line = Replace(line, "\t0\t\t\t\t\r\n", "\t0\t");
    // The line is padded to the limit as read, but writing it back would add 8 bytes: 7 for the
    // word number and 1 for the rank.
    line += std::string(kMaxLineBytes - line.size(), 'x') + "\r\n";
    WordList list;
    EXPECT_EQ(ParseSourceText(line, &list).error, SourceError::kLineTooLong);
}

TEST(SourceFile, AnyRunOfLineEndsEndsALine) {
    const std::string a = Replace(Line("東", "ヒガシ"), "\r\n", "\n");
    const std::string b = Replace(Line("京", "キョウ"), "\r\n", "\r");
    const std::string c = Replace(Line("都", "ト"), "\r\n", "\r\n\r\n\n");
    WordList list;
    // The number line ends in a lone CR, and the words end in LF, in CR, and in the run CR LF CR
    // LF LF. No empty lines come from the run, so there are three words.
    ASSERT_TRUE(ParseSourceText("# u00000004\r" + a + b + c, &list).ok());
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.nextWordNumber, 4);
}

TEST(SourceFile, WritingAndReadingBackKeepsEveryField) {
    WordList list;
    UserWord w = Word("唐揚弁当", "カラアゲベントー", 2);
    w.surfaceRank = 3;
    w.readingRank = 12;
    w.partOfSpeech = kVerbKaGeminate;
    w.accent = 5;
    w.flag8 = w.wordFlag1 = w.flag13 = true;
    w.value9 = -9;
    w.value15 = 15;
    w.value16 = 16;
    w.codeA = 15;  // C5
    w.codeB = 11;  // X3
    w.value19 = 19;
    w.text20 = "t20";
    w.text21 = "t21";
    w.text22 = "t22";
    w.text23 = "t23";
    // Append takes ownership through the unique_ptr.
    list.Append(std::make_unique<UserWord>(w));
    // A phrase keeps its accent mark and phrase mark in the stored reading, while a noun's stored
    // reading must be free of marks.
    UserWord phrase = Word("一言", "カラ’アゲ／ベントー", 1);
    phrase.partOfSpeech = kPhrase;
    // Phrases carry kPhraseAccent rather than a mora count.
    phrase.accent = kPhraseAccent;
    list.Append(std::make_unique<UserWord>(phrase));
    list.nextWordNumber = 3;

    const std::string text = FormatSourceText(list);
    WordList back;
    ASSERT_TRUE(ParseSourceText(text, &back).ok());
    // Formatting the parsed list reproduces the text byte for byte.
    EXPECT_EQ(FormatSourceText(back), text);
    ASSERT_EQ(back.Count(), 2);
    const UserWord& r = back.At(0);
    EXPECT_EQ(r.surfaceRank, 3);
    EXPECT_EQ(r.readingRank, 12);
    EXPECT_EQ(r.wordNumber, 2);
    EXPECT_EQ(r.partOfSpeech, kVerbKaGeminate);
    EXPECT_TRUE(r.flag8 && r.wordFlag1 && r.flag13);
    EXPECT_FALSE(r.wordFlag2 || r.flag12 || r.flag14);
    EXPECT_EQ(r.value9, -9);
    EXPECT_EQ(r.codeA, 15);
    EXPECT_EQ(r.codeB, 11);
    EXPECT_EQ(r.text23, "t23");

    // An empty list formats to nothing, not even a number line.
    EXPECT_EQ(FormatSourceText(WordList{}), "");
}

}  // namespace
}  // namespace pelorin::userdic
