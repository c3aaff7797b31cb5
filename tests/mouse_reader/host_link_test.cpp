// The bytes of the host link: description packets, settings records, the
// highlight message's parameters and the host window on the command line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "mouse_reader/core/host_link.h"

namespace kanavo::mouse {
namespace {

uint32_t Le32At(const std::vector<uint8_t>& bytes, std::size_t offset) {
    return bytes[offset] | (bytes[offset + 1] << 8) | (bytes[offset + 2] << 16) |
           (static_cast<uint32_t>(bytes[offset + 3]) << 24);
}

// Whether every byte from `from` to the end is zero.
bool ZeroFrom(const std::vector<uint8_t>& bytes, std::size_t from) {
    for (std::size_t i = from; i < bytes.size(); ++i) {
        if (bytes[i] != 0) return false;
    }
    return true;
}

TEST(SpeechPacket, LayoutOfAShortText) {
    const std::string text = "OK\x82\xCC\x83\x7B\x83\x5E\x83\x93";  // OKのボタン
    const std::vector<uint8_t> packet = BuildSpeechPacket(text, kKindDisabled);
    ASSERT_EQ(packet.size(), 262152u);
    EXPECT_EQ(Le32At(packet, 0), 0u);
    EXPECT_EQ(Le32At(packet, 4), 0x01020020u);
    EXPECT_EQ(std::memcmp(packet.data() + 8, text.data(), text.size()), 0);
    EXPECT_TRUE(ZeroFrom(packet, 8 + text.size()));
}

// Texts that do not fit keep 262 143 bytes and the terminating zero; a
// double-byte character that the limit would cut is left out whole.
TEST(SpeechPacket, LongTextsAreCutAtACharacter) {
    struct Case {
        std::string text;
        std::size_t kept;
    };
    const std::string ascii(300000, 'a');
    std::string straddling(262142, 'a');
    straddling += "\x82\xA0\x82\xA0";  // あ at bytes 262142-262143: its trail byte would be the zero
    std::string fitting(262141, 'a');
    fitting += "\x82\xA0\x82\xA0";  // あ at bytes 262141-262142 fits
    const Case cases[] = {
        {std::string(262143, 'a'), 262143}, {ascii, 262143}, {straddling, 262142}, {fitting, 262143}, {"", 0},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> packet = BuildSpeechPacket(c.text, kKindEnabled);
        ASSERT_EQ(packet.size(), kPacketSize);
        EXPECT_EQ(Le32At(packet, 4), kKindEnabled);
        EXPECT_EQ(std::memcmp(packet.data() + 8, c.text.data(), c.kept), 0) << c.kept;
        EXPECT_TRUE(ZeroFrom(packet, 8 + c.kept)) << c.text.size() << " bytes keep " << c.kept;
    }
}

TEST(SettingsRecord, OnlySixteenBytesCarrySettings) {
    const uint8_t record[17] = {0xEE, 0xEE, 0xEE, 0xEE, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 2, 1, 0, 0, 0x55};
    const std::optional<Settings> settings = ParseSettingsRecord(record, 16);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->followPointer, 0);
    EXPECT_EQ(settings->sayTypes, -1);
    EXPECT_EQ(settings->highlight, 0x102);
    for (std::size_t size : {0u, 4u, 15u, 17u}) EXPECT_FALSE(ParseSettingsRecord(record, size)) << size;
    EXPECT_FALSE(ParseSettingsRecord(nullptr, 16));
}

TEST(HighlightRect, CoordinatesTravelAsTheirLow16Bits) {
    struct Case {
        Rect rect;
        uint32_t wParam;
        uint32_t lParam;
    };
    const Case cases[] = {
        {{10, 20, 110, 45}, 0x0014000A, 0x002D006E},
        {{-10, -1, 5, 7}, 0xFFFFFFF6, 0x00070005},  // a monitor left of and above the primary one
        {{70000, 0, 0x12345, -32768}, 0x00001170, 0x80002345},
    };
    for (const Case& c : cases) {
        const HighlightParams params = PackHighlightRect(c.rect);
        EXPECT_EQ(params.wParam, c.wParam) << c.rect.left;
        EXPECT_EQ(params.lParam, c.lParam) << c.rect.left;
    }
}

TEST(CommandLine, HostWindowIsAPositiveDecimal) {
    struct Case {
        const char* line;
        int32_t host;
    };
    const Case cases[] = {
        {"", 0},           {"123456", 123456},
        {"  \t+42", 42},   {"65554 --trace", 65554},
        {"42abc", 42},     {"0", 0},
        {"-42", 0},        {"abc", 0},
        {"- 42", 0},       {"2147483647", 2147483647},
        {"2147483648", 0}, {"99999999999999999999999", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseHostWindow(c.line), c.host) << '"' << c.line << '"';
}

}  // namespace
}  // namespace kanavo::mouse
