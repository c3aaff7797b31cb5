// Input conversion, the delimiter table, in-text commands and both segmenters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frame/beep_cache.h"
#include "frame/delimiters.h"
#include "frame/engine_state.h"
#include "frame/intext_command.h"
#include "frame/segmenter.h"
#include "frame/sign_table.h"
#include "frame/text_convert.h"
#include "pelorin.h"
#include "support/data_folder.h"
#include "support/sjis.h"
#include "support/wav_image.h"

namespace pelorin {
namespace {

using testing::DataFolder;
using testing::Sjis;
using testing::Utf8;

// The two bytes that conversion writes for a CRLF pair, as the first case below shows. A lone CR
// writes nothing, so "\r\r" converts to an empty text.
const std::string kLineFeed = "\xFC\xFC";

// One input byte can widen to one two-byte full-width character, so 2n bytes plus a NUL is enough
// for any input. For example, "ABC" gets a 7-byte buffer and comes back as 6 bytes.
// ConvertInputText returns the number of bytes it wrote, and resize trims the buffer to exactly
// that.
std::string Convert(const std::string& input) {
    std::string out(2 * input.size() + 1, '\0');
    out.resize(ConvertInputText(input.c_str(), out.data()));
    return out;
}

// Single-byte ASCII and half-width kana come out as two-byte full-width characters. A following
// sound mark merges into the kana only where the cases show a combined form (ｶﾞ gives ガ).
// Otherwise the mark stays a separate full-width mark. Two-byte pairs with a valid trail byte pass
// through unchanged.
TEST(InputConversion, WidensDropsAndCombines) {
    struct Case {
        std::string input;
        std::string expected;
    } cases[] = {
        {"ABC\r\nDEF", Sjis("ＡＢＣ") + kLineFeed + Sjis("ＤＥＦ")},
        {"<VS5> a~\\'\"", Sjis("＜ＶＳ５＞　ａ￣￥’”")},
        {"\xB6\xDE", Sjis("ガ")},            // ｶﾞ
        {"\xCA\xDF\xCD\xDE", Sjis("パベ")},  // ﾊﾟﾍﾞ
        {"\xDE", Sjis("゛")},                // a mark with nothing before it
        {"\xB3\xDE", Sjis("ウ゛")},          // ｳ takes no voiced mark here
        {"\xB6\xDF", Sjis("カ゜")},          // ｶ takes no semi-voiced mark
        {"\xA1\xA2\xB0\xDD", Sjis("。「ーン")},
        {"\t\r\x7F"
         "A",
         Sjis("Ａ")},  // control characters vanish
        {Sjis("漢字"), Sjis("漢字")},
        {"\x82\x20"
         "A",
         Sjis("Ａ")},  // bad trail byte: the pair is dropped
        {"\x80"
         "AB",
         Sjis("Ｂ")},           // 0x80 swallows the next byte
        {"A\x82", Sjis("Ａ")},  // a lead byte at the end ends the text
        {"\r\r", ""},
    };
    // The raw input is streamed on failure so a failing case can be told apart from the others.
    for (const Case& c : cases) EXPECT_EQ(Convert(c.input), c.expected) << c.input;
}

// Add takes the text, an emotion value and a flag. Match returns the entry found at the given
// position, and the longer entry wins. At offset 0, "。。。" (emotion 2) wins over "。". At offset 2,
// only "。。あ" remains, so the single "。" with emotion -1 is found. The second Add of "。" with
// emotion 3 leaves the count at 2 and the emotion at -1.
TEST(DelimiterTable, SortsLongestFirstAndIgnoresDuplicates) {
    DelimiterTable table;
    ASSERT_TRUE(table.Add(Sjis("。").c_str(), -1, true));
    ASSERT_TRUE(table.Add(Sjis("。。。").c_str(), 2, false));
    ASSERT_TRUE(table.Add(Sjis("。").c_str(), 3, false));  // same text: unchanged
    EXPECT_EQ(table.Count(), 2);
    const std::string text = Sjis("。。。あ");
    ASSERT_NE(table.Match(text.c_str()), nullptr);
    EXPECT_EQ(table.Match(text.c_str())->emotion, 2);
    EXPECT_EQ(table.Match(text.c_str() + 2)->emotion, -1);
    table.Remove(Sjis("。").c_str());
    EXPECT_EQ(table.Match(text.c_str() + 2), nullptr);
    // std::to_string gives a new text for each i, so every Add here grows the table until it
    // reaches kCapacity. The next distinct text is then refused.
    for (int i = 0; table.Count() < DelimiterTable::kCapacity; ++i) {
        ASSERT_TRUE(table.Add(std::to_string(i).c_str(), -1, true));
    }
    EXPECT_FALSE(table.Add("full", -1, true));
}

TEST(DelimiterTable, RefusesAnEmptyText) {
    DelimiterTable table;
    EXPECT_FALSE(table.Add("", 1, true));
    EXPECT_EQ(table.Count(), 0);
    // With nothing added, no text matches, including any ordinary two-byte character.
    EXPECT_EQ(table.Match("\x82\xA0"), nullptr);
}

// A segmenter run over one converted text, segment by segment.
class Segmenting : public ::testing::Test {
protected:
    // The delimiter table takes its on/off switches from the parameter block, so ApplyFlags must
    // run after working_ is set and again after any change to it. The beep predicate accepts only
    // validBeep_. That value starts at -1, so no beep number is valid until a test sets one.
    void SetUp() override {
        working_ = DefaultParams();
        delimiters_.ApplyFlags(working_);
        context_ = SegmentContext{&delimiters_, &levels_, [this](int n) { return n == validBeep_; }};
    }
    void Set(const std::string& utf8) {
        // The text goes through the same conversion as library input: UTF-8 to Shift JIS, then
        // ConvertInputText. The cursor restarts at its first byte.
        text_ = Convert(Sjis(utf8));
        cursor_ = text_.c_str();
    }
    // The next segment's text in UTF-8.
    std::string Next(int limit = kSegmentLimit) {
        // The segmenter writes into buffer_. With the default limit, segments come out at 400
        // bytes at most, as LongTextIsCutAtTheLimit shows, and the 436-byte buffer leaves room
        // beyond that.
        segment_.text = buffer_;
        CutTextSegment(cursor_, limit, working_, context_, &segment_);
        // Moving the cursor to cursorAfter lets repeated calls walk the text segment by segment.
        cursor_ = segment_.cursorAfter;
        // The segment is read by its length, not up to a NUL.
        return Utf8(std::string(segment_.text, segment_.length));
    }
    bool AtEnd() const { return *cursor_ == '\0'; }

    ParamBlock working_;
    DelimiterTable delimiters_;
    LevelTables levels_ = Levels();
    SegmentContext context_;
    int validBeep_ = -1;
    std::string text_;
    const char* cursor_ = nullptr;
    char buffer_[436];
    Segment segment_;
};

TEST_F(Segmenting, EndsAtDelimitersWithTheEndPause) {
    Set("はい。いいえ！");
    EXPECT_EQ(Next(), "はい。");
    EXPECT_EQ(segment_.pauseMs, 600);
    EXPECT_EQ(Next(), "いいえ！");
    EXPECT_EQ(segment_.pauseMs, 600);
    EXPECT_TRUE(AtEnd());
}

TEST_F(Segmenting, LineFeedsReadOnOrEndTheSegment) {
    Set("ABC\r\nDEF");
    EXPECT_EQ(Next(), "ＡＢＣＤＥＦ");
    // In this test, turning on the switch at offset 6 is what makes line feeds end segments. The
    // text is set again because the first pass used up the cursor.
    working_.value[kDelimiterFirst + 6] = 1;
    delimiters_.ApplyFlags(working_);
    Set("ABC\r\nDEF");
    EXPECT_EQ(Next(), "ＡＢＣ");
    EXPECT_EQ(Next(), "ＤＥＦ");
    EXPECT_TRUE(AtEnd());
}

TEST_F(Segmenting, LongTextIsCutAtTheLimit) {
    std::string text;
    // Each "あ" is two bytes in Shift JIS. So the 400-byte cuts land on character boundaries and
    // give 400 + 400 + 200 bytes.
    for (int i = 0; i < 500; ++i) text += "あ";  // 1000 bytes, no delimiter
    Set(text);
    std::vector<size_t> lengths;
    while (!AtEnd()) {
        Next();
        lengths.push_back(segment_.length);
    }
    EXPECT_EQ(lengths, (std::vector<size_t>{400, 400, 200}));
    // The last piece ends at the end of the text, not at a delimiter, so it gets no pause.
    EXPECT_EQ(segment_.pauseMs, 0);
}

TEST_F(Segmenting, ParameterCommandsEndTheSegmentAndApplyAfterIt) {
    Set("はやく＜ＶＳ９＞もっと＜ＶＳ１０＞まで");
    EXPECT_EQ(Next(), "はやく");
    EXPECT_EQ(segment_.pending.code, kCmdSpeed);
    // The command ends the segment but is only recorded in pending. The speed stays at its default
    // until the caller applies it.
    EXPECT_EQ(working_.value[kSpeed], 5);
    ApplyPendingCommand(segment_.pending, working_);
    EXPECT_EQ(working_.value[kSpeed], 9);
    // ApplyPendingCommand clears the command it has applied, so the next segment starts with
    // nothing pending.
    EXPECT_EQ(segment_.pending.code, kCmdNone);
    EXPECT_EQ(Next(), "もっと＜ＶＳ１０＞まで");  // out of range: read as text
}

TEST_F(Segmenting, DelimiterSwitchActsWithinTheSegment) {
    Set("あ＜ＴＬ１，１＞い、う");
    // The switch acts as soon as it is read. So the "、" later in the same segment already ends it,
    // and the tag itself is left out of the text.
    EXPECT_EQ(Next(), "あい、");
    EXPECT_EQ(working_.value[kDelimiterFirst + 1], 1);
    EXPECT_EQ(Next(), "う");
}

TEST_F(Segmenting, EndPauseAndOneTimePause) {
    Set("あ＜ＶＬ０＞い。う＜ＶＡ９＞え");
    EXPECT_EQ(Next(), "あい。");
    // The one-time pause ＜ＶＡ９＞ also ends a segment. It goes straight into pauseMs (2500 here)
    // instead of being left pending.
    EXPECT_EQ(segment_.pauseMs, 100);  // end pause level 0, set inside the segment
    EXPECT_EQ(Next(), "う");
    EXPECT_EQ(segment_.pauseMs, 2500);
    EXPECT_EQ(segment_.pending.code, kCmdNone);
    EXPECT_EQ(Next(), "え");
}

TEST_F(Segmenting, CommandsOffReadTagsAsText) {
    // With command reading off, tags are widened like any other text and stay in the segment.
    working_.value[kCommand] = 0;
    Set("あ<VS5>い");
    EXPECT_EQ(Next(), "あ＜ＶＳ５＞い");
}

TEST_F(Segmenting, BeepStartsASegmentOfItsOwn) {
    validBeep_ = 3;
    Set("あ＜ＶＢ３＞い＜ＶＢ４＞");
    // The valid beep ends the text before it. That text comes back first, with nothing pending.
    EXPECT_EQ(Next(), "あ");
    EXPECT_EQ(segment_.pending.code, kCmdNone);
    // The beep then comes back as an empty segment whose pending command carries the beep number.
    EXPECT_EQ(Next(), "");
    EXPECT_EQ(segment_.pending.code, kCmdBeep);
    EXPECT_EQ(segment_.pending.value, 3);
    EXPECT_EQ(Next(), "い＜ＶＢ４＞");  // beep 4 is not valid: text
}

// The length is the byte count of the tag: two bytes per full-width character. For example,
// "＜ＴＳ９，１＞" has 7 characters, so 14 bytes. The "あ" appended below shows that parsing stops at "＞".
// A "？" in place of a group number gives that character's two-byte code as the value.
TEST(InTextCommands, FormsAndLengths) {
    struct Case {
        const char* tag;
        int code;
        int value;
        int value2;
        int length;
    } cases[] = {
        {"＜ＴＴ０＞", kCmdReadTime, 0, 0, 10},
        {"＜ＴＡ２＞", kCmdReadAlpha, 2, 0, 10},
        {"＜ＴＳ９，１＞", kCmdReadSign, 9, 1, 14},
        {"＜ＴＳ？，０＞", kCmdReadSign, 0x8148, 0, 14},
        {"＜ＴＬ７，１＞", kCmdDelimiter, 7, 1, 14},
        {"＜ＶＫ４２＞", kCmdKind, 42, 0, 12},
        {"＜ＶＫ７＞", kCmdKind, 7, 0, 10},
        {"＜↑３＞", kCmdRise, 3, 0, 8},
        {"＜↓０＞", kCmdFall, 0, 0, 8},
        {"＜ＶＮ１＞", kCmdNasal, 1, 0, 10},
    };
    for (const Case& c : cases) {
        InTextCommand command;
        const std::string text = Sjis(c.tag) + Sjis("あ");
        // The beep predicate refuses every number here. None of these forms depends on it.
        ASSERT_TRUE(ParseInTextCommand(
            text.c_str(), [](int) { return false; }, &command))
            << c.tag;
        EXPECT_EQ(command.code, c.code) << c.tag;
        EXPECT_EQ(command.value, c.value) << c.tag;
        EXPECT_EQ(command.value2, c.value2) << c.tag;
        EXPECT_EQ(command.length, c.length) << c.tag;
    }
    // These are refused, in order, for: a time value out of range, no closing "＞", an empty second
    // value, a three-digit kind, sign group 10, a non-sign character, delimiter 8, an unknown
    // letter, no digits and no opening "＜". The predicate accepts every beep, so no refusal comes
    // from beep checks.
    for (const char* notACommand : {"＜ＴＴ２＞", "＜ＶＳ５", "＜ＶＳ５，＞", "＜ＶＫ１２３＞", "＜ＴＳ１０，１＞",
                                    "＜ＴＳあ，１＞", "＜ＴＬ８，１＞", "＜ＶＸ１＞", "＜ＶＳ＞", "ＶＳ５＞"}) {
        InTextCommand command;
        EXPECT_FALSE(ParseInTextCommand(
            Sjis(notACommand).c_str(), [](int) { return true; }, &command))
            << notACommand;
    }
    // Digit runs far longer than any number are text, in every form that
    // reads a number (the value must not overflow on the way).
    std::string nines;
    // There are 40 full-width nines, which is 80 bytes. The runs test the speed, kind, second
    // delimiter value and first sign value positions.
    for (int i = 0; i < 40; ++i) nines += Sjis("９");
    for (const std::string& longRun :
         {Sjis("＜ＶＳ") + nines + Sjis("＞"), Sjis("＜ＶＫ") + nines + Sjis("＞"),
          Sjis("＜ＴＬ１，") + nines + Sjis("＞"), Sjis("＜ＴＳ") + nines + Sjis("，１＞")}) {
        InTextCommand command;
        EXPECT_FALSE(ParseInTextCommand(
            longRun.c_str(), [](int) { return true; }, &command))
            << Utf8(longRun);
    }
}

TEST(InTextCommands, SignCommandSwitchesASignOrAGroup) {
    ParamBlock working = DefaultParams();
    InTextCommand command{kCmdReadSign, 9, 1, 14};
    // A group number with value 1 switches that group on. After this, the test expects 39 of the
    // kSignCount switches to be on.
    ApplyPendingCommand(command, working);
    int on = 0;
    for (int i = 0; i < kSignCount; ++i) on += working.value[kReadSignFirst + i];
    EXPECT_EQ(on, 39);
    command = InTextCommand{kCmdReadSign, 0x8148, 0, 14};
    // A sign character instead of a group number switches only that sign. FindSign maps its code
    // to the sign's slot.
    ApplyPendingCommand(command, working);
    EXPECT_EQ(working.value[kReadSignFirst + FindSign(0x8148)], 0);
}

TEST(SymbolSegmenter, SentencesWithTheirLevelDigit) {
    const LevelTables levels = Levels();
    const ParamBlock working = DefaultParams();
    char buffer[436];
    Segment segment;
    segment.text = buffer;
    const std::string symbols = Sjis("'ｺﾝﾆﾁﾜ.2ｹﾞﾝｷ?");
    // The leading "'" does not reach the segment. The first segment runs through "." and the level
    // digit after it, and is read back as a C string.
    CutSymbolSegment(symbols.c_str(), 400, working, levels, &segment);
    EXPECT_EQ(Utf8(segment.text), "ｺﾝﾆﾁﾜ.2");
    EXPECT_EQ(segment.pauseMs, 600);
    CutSymbolSegment(segment.cursorAfter, 400, working, levels, &segment);
    EXPECT_EQ(Utf8(segment.text), "ｹﾞﾝｷ?");
    CutSymbolSegment(segment.cursorAfter, 400, working, levels, &segment);
    // At the end of the input, a call gives an empty segment.
    EXPECT_EQ(segment.length, 0);

    const std::string open(399, '\xB1');  // ｱ x 399, no terminator
    CutSymbolSegment(open.c_str(), 400, working, levels, &segment);
    // Input with no sentence end is taken whole up to the NUL, as long as it stays within the
    // limit.
    EXPECT_EQ(segment.length, 399);
    EXPECT_EQ(*segment.cursorAfter, '\0');

    const std::string longer(450, '\xB1');
    CutSymbolSegment(longer.c_str(), 400, working, levels, &segment);
    // Over the limit, the text is cut at 400 bytes and a "." is appended as byte 400, making 401.
    // That is one reason the buffer is larger than the limit. The cursor resumes at the cut, and
    // the cut segment has no pause.
    EXPECT_EQ(segment.length, 401);
    EXPECT_EQ(segment.text[400], '.');
    EXPECT_EQ(segment.cursorAfter, longer.c_str() + 400);
    EXPECT_EQ(segment.pauseMs, 0);
}

// A WAV file image with the given format fields and `dataBytes` of silence.
std::vector<std::uint8_t> Wav(int channels, int rate, int bits, int dataBytes) {
    // The WAV file carries dataBytes zero bytes as its data.
    return testing::WavImage(channels, rate, bits, std::vector<std::uint8_t>(static_cast<std::size_t>(dataBytes), 0));
}

TEST(DataFolderFiles, BeepsAndDelimiterFileThroughStartUp) {
    DataFolder folder;
    folder.WriteMinimal();
    folder.Write("plbeep01.wav", Wav(1, 22050, 16, 400), false);
    folder.Write("plbeep02.wav", Wav(2, 22050, 16, 400), false);  // stereo
    folder.Write("plbeep03.wav", Wav(1, 44100, 16, 400), false);  // rate not supported
    std::vector<std::uint8_t> truncated = Wav(1, 8000, 8, 40);
    // Byte 43 is the top byte of the little-endian data length in a 44-byte canonical header.
    // Setting it makes the stated length far exceed the file.
    truncated[43] = 0x7F;  // data length far past the file
    folder.Write("plbeep04.wav", truncated, false);
    const std::string deli = Sjis("…\tJOY\t1\n！\tANGER\t0\n\n・\tSORROW\t1\n");
    folder.Write("pldeli.txt", std::vector<std::uint8_t>(deli.begin(), deli.end()), false);

    int size = 0;
    // PLWorkBufSize scans the folder and must succeed before PLInitLib. PLInitLib is given a
    // buffer of exactly the reported size.
    ASSERT_EQ(PLWorkBufSize(folder.Path().c_str(), 1, 100, &size), PL_OK);
    std::vector<unsigned char> buffer(size);
    ASSERT_EQ(PLInitLib(buffer.data()), PL_OK);

    BeepSound beep;
    ASSERT_TRUE(ReadBeep(1, &beep));
    EXPECT_EQ(beep.rate, 22050);
    EXPECT_EQ(beep.bits, 16);
    EXPECT_EQ(beep.length, 400);
    // Numbers 2, 3 and 4 were refused for channels, rate and length, and 5 has no file. The next
    // call shows these failures leave beep 1 readable.
    for (int invalid : {2, 3, 4, 5}) EXPECT_FALSE(ReadBeep(invalid, &beep)) << invalid;
    EXPECT_TRUE(ReadBeep(1, &beep));

    // The file adds its first line; "！" keeps its built-in entry; the empty
    // line ends the file.
    const DelimiterTable& table = Engine().delimiters;
    const std::string text = Sjis("…！・");
    ASSERT_NE(table.Match(text.c_str()), nullptr);
    // "…" was added from the file's JOY line, and the test expects emotion 2 for it. The ANGER
    // line for "！" is ignored, so "！" keeps emotion -1.
    EXPECT_EQ(table.Match(text.c_str())->emotion, 2);
    EXPECT_EQ(table.Match(text.c_str() + 2)->emotion, -1);
    EXPECT_EQ(table.Match(text.c_str() + 4), nullptr);
    PLTermLib();
}

// A delimiter file line whose text converts to nothing (here a DEL byte) is
// refused and ends the file; no request then stalls on a match of no length.
TEST(DataFolderFiles, DelimiterThatConvertsToNothingEndsTheFile) {
    DataFolder folder;
    folder.WriteMinimal();
    const std::string deli = Sjis("…\tJOY\t1\n\x7F\tANGER\t1\n・\tSORROW\t1\n");
    folder.Write("pldeli.txt", std::vector<std::uint8_t>(deli.begin(), deli.end()), false);
    int size = 0;
    ASSERT_EQ(PLWorkBufSize(folder.Path().c_str(), 1, 100, &size), PL_OK);
    std::vector<unsigned char> buffer(size);
    ASSERT_EQ(PLInitLib(buffer.data()), PL_OK);

    const DelimiterTable& table = Engine().delimiters;
    // No entry may have an empty text. An empty entry would match with no length and would never
    // move the cursor.
    for (int i = 0; i < table.Count(); ++i) EXPECT_NE(table.Entry(i).text[0], '\0') << "entry " << i;
    const std::string text = Sjis("…・ＡＢ");
    ASSERT_NE(table.Match(text.c_str()), nullptr);
    EXPECT_EQ(table.Match(text.c_str() + 2), nullptr);
    // The refused line ends the file, so the "・" line after it is never read.
    ASSERT_EQ(table.Match(text.c_str() + 4), nullptr);

    // Pauses only: every segment moves the cursor and the request ends.
    ASSERT_EQ(PLTextPreset(0, "<VA1><VA2>"), PL_OK);
    std::vector<unsigned char> out(200000);
    int wavSize = 0, endFlag = 0;
    // The output buffer is large enough for both pauses. So the single call finishes the request
    // (endFlag 1) with some wave data from the pauses.
    ASSERT_EQ(PLWaveOut(0, out.data(), static_cast<int>(out.size()), &wavSize, &endFlag), PL_OK);
    EXPECT_EQ(endFlag, 1);
    EXPECT_GT(wavSize, 0);
    PLTermLib();
}

}  // namespace
}  // namespace pelorin
