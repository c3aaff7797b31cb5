// The parts of the analysis driver that stand alone: input conversion, the
// work-area layout and the closing of the symbol string.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "analysis/analysis_options.h"
#include "analysis/dic_image_builder.h"
#include "analysis/dictionary.h"
#include "analysis/input_conversion.h"
#include "analysis/symbol_finish.h"
#include "analysis/work_area.h"

namespace pelorin::analysis {
namespace {

using testing::CharSpec;
using testing::Codes;
using testing::DictionaryImage;
using testing::Units;

class InputConversionTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<CharSpec> chars;
        for (uint16_t c : Codes("　アガパヴウカハ゛゜ＡＺａ０－’”￥‘￣！。「」、・ー")) chars.push_back({c, {5}});
        image_ = DictionaryImage::Minimal().Set(7, testing::BuildCharTable(chars)).Build();
        ASSERT_EQ(LoadSystemDictionary(image_.data(), static_cast<uint32_t>(image_.size()), nullptr, 0), 0);
    }
    void TearDown() override { UnloadDictionaries(); }

    static Units Convert(const std::string& bytes) {
        Units out(bytes.size() + 1);
        const int n = ConvertInput(bytes.c_str(), out.data());
        out.resize(static_cast<size_t>(n));
        return out;
    }

    testing::Bytes image_;
};

TEST_F(InputConversionTest, EveryByteBecomesOneFullWidthCharacter) {
    struct Case {
        std::string input;  // Shift-JIS bytes
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"AZaz0", "ＡＺａ　０"},       // ｚ has no record in this table: a space
        {"-'\"\\`~!", "－’”￥‘￣！"},  // the ASCII choices of the conversion
        {"\xB6\xDE", "ガ"},            // ｶ + ﾞ joins
        {"\xCA\xDF", "パ"},            // ﾊ + ﾟ joins
        {"\xB3\xDE", "ヴ"},            // ｳ + ﾞ gives ヴ
        {"\xDE\xB1\xDF", "゛ア゜"},    // marks with nothing to join stay signs
        {"\xA1\xA2\xA3\xA4\xA5\xB0", "。「」、・ー"},
        {"\x01\x7F", "　　"},          // controls
        {"\x83\x41\x82", "ア　"},      // a lead byte at the end
        {"\x80\x41\xFF\x41", "　　"},  // pairs the table does not know
    };
    for (const Case& c : cases) EXPECT_EQ(Convert(c.input), Codes(c.expected)) << c.expected;
}

TEST(WorkAreaTest, RegionsFollowTheSizeOfTheArea) {
    alignas(8) static uint8_t area[0x20000];
    ASSERT_EQ(LayoutWorkArea(area, sizeof area, 15, 16), 0);
    // 87 380 bytes for the first region, less 36 + 19 + 19 bytes of scratch
    // buffers (87 306), rounded down to 64.
    EXPECT_EQ(TextBufferSize(), 87296u);
    EXPECT_EQ(LayoutWorkArea(area + 1, sizeof area - 4, 15, 16), -5);  // misaligned
    // On a 4-byte boundary that is no 8-byte one, records still get 8-byte
    // addresses: the text buffer starts 4 bytes in.
    ASSERT_EQ(LayoutWorkArea(area + 4, sizeof area - 4, 15, 16), 0);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(TextBuffer()) % 8, 0u);
    ClearRecords(3);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(TakeRecord(12)) % 8, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(TakeHighRecord(12)) % 8, 0u);
    EXPECT_EQ(LayoutWorkArea(area, 2048, 15, 16), -5);        // regions not over 1024
    EXPECT_EQ(LayoutWorkArea(area, sizeof area, 0, 16), -6);  // no maxima
    ForgetWorkArea();
}

TEST(WorkAreaTest, RecordsFromBothEndsFailWhenTheyWouldCross) {
    alignas(8) static uint8_t area[6 * 1024];
    ASSERT_EQ(LayoutWorkArea(area, sizeof area, 4, 4), 0);
    ClearRecords(100);
    const uint32_t free = FreeRecordBytes();
    EXPECT_EQ(free % 8, 0u);
    void* low = TakeRecord(1);
    void* high = TakeHighRecord(9);
    ASSERT_NE(low, nullptr);
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(FreeRecordBytes(), free - 8 - 16);
    EXPECT_EQ(TakeRecord(FreeRecordBytes() + 1), nullptr);
    const uint32_t mark = RecordMark();
    EXPECT_NE(TakeRecord(FreeRecordBytes()), nullptr);
    EXPECT_EQ(TakeHighRecord(1), nullptr);
    RewindRecords(mark);
    EXPECT_NE(TakeHighRecord(1), nullptr);
    ForgetWorkArea();
}

TEST(WorkAreaTest, RecordsAreEightByteAlignedInAFourByteAlignedArea) {
    alignas(8) static uint8_t area[6 * 1024 + 4];
    ASSERT_EQ(LayoutWorkArea(area + 4, 6 * 1024, 4, 4), 0);
    ClearRecords(3);
    for (void* p : {TakeRecord(5), TakeRecord(8), TakeHighRecord(3), TakeHighRecord(16)}) {
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 8, 0u);
    }
    ForgetWorkArea();
}

TEST(SymbolFinishTest, ChunkEndingsReplaceTheSentenceEnd) {
    struct Case {
        const char* symbols;
        ChunkEnding ending;
        bool secondStyle;
        const char* expected;
    };
    const Case cases[] = {
        {"\xB1.", kEndingComma, false, "\xB1|"},       {"\xB1.", kEndingComma, true, "\xB1|_"},
        {"\xB1.", kEndingPeriod, false, "\xB1."},      {"\xB1.", kEndingQuestion, false, "\xB1?"},
        {"\xB1.", kEndingExclamation, false, "\xB1."}, {"\xB1.", kEndingExclamation, true, "\xB1!"},
        {"\xB1.", kEndingNone, false, "\xB1"},
    };
    for (const Case& c : cases) {
        char buffer[16];
        std::strcpy(buffer, c.symbols);
        const int n = WriteChunkEnding(buffer, static_cast<int>(std::strlen(buffer)), c.ending, c.secondStyle);
        EXPECT_STREQ(buffer, c.expected);
        EXPECT_EQ(n, static_cast<int>(std::strlen(c.expected)));
    }
    EXPECT_EQ(EndingOf(0x8141), kEndingComma);
    EXPECT_EQ(EndingOf(0x8144), kEndingPeriod);
    EXPECT_EQ(EndingOf(0x8145), kEndingNone);  // ・
}

TEST(SymbolFinishTest, TheStringIsClosedAndCleanedUp) {
    struct Case {
        const char* symbols;
        const char* expected;
    };
    const Case cases[] = {
        {"\xB1", "\xB1."},  // ｱ → ｱ.
        {"\xB1?", "\xB1?"},
        {"\xB1|/|.", "\xB1."},  // marks before the end go
        {"\xB1|_", "\xB1."},
        {"\xB1|2.", "\xB1."},  // a pause with its level before the end
        {"\xB1|B12.",
         "\xB1"
         "B12."},                            // a pause before a B token
        {"\xDD\xB0\xB1.", "\xDD\xB1."},      // ﾝｰ
        {"\xDD'\xB0.", "\xDD'."},            // ﾝ'ｰ
        {"\xB1\xB0.", "\xB1\xB0."},          // ｱｰ stays
        {"\x82\xDD\xB0.", "\x82\xDD\xB0."},  // a double-byte character ending in 0xDD is not ﾝ
        {".\xBA\xDD\xCF\xB1.", "\xBA\xDD\xCF\xB1."},
        {"|\xB1.", "\xB1."},
        {"", "."},
    };
    for (const Case& c : cases) {
        char buffer[32];
        std::strcpy(buffer, c.symbols);
        const int n = FinishSymbolString(buffer, static_cast<int>(std::strlen(buffer)));
        EXPECT_STREQ(buffer, c.expected) << c.symbols;
        EXPECT_EQ(n, static_cast<int>(std::strlen(c.expected)));
    }
}

}  // namespace
}  // namespace pelorin::analysis
