/*
 * Converts the link's values to and from bytes. BuildSpeechPacket lays out the WM_COPYDATA packet,
 * ParseSettingsRecord reads the mailslot record, PackHighlightRect folds a rectangle into two
 * message parameters, and ParseHostWindow reads the handle from the command line. Every multi-byte
 * field is little-endian and is written and read one byte at a time by the two helpers, so the
 * layout does not depend on the machine's byte order or on alignment.
 */
#include "mouse_reader/core/host_link.h"

#include <cstring>

#include "mouse_reader/core/ansi_text.h"

namespace kanavo::mouse {

namespace {

void PutLe32(uint8_t* p, uint32_t value) {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
    p[2] = static_cast<uint8_t>(value >> 16);
    p[3] = static_cast<uint8_t>(value >> 24);
}

// The word is assembled unsigned and cast at the end, so the bytes FF FF FF FF read back as -1.
int32_t GetLe32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

}  // namespace

std::vector<uint8_t> BuildSpeechPacket(std::string_view text, uint32_t kind) {
    // Bytes 0 to 3 stay zero as the reserved word. The zero fill also supplies the terminator,
    // because at most kPacketTextLimit bytes are copied into a field one byte larger.
    std::vector<uint8_t> packet(kPacketSize, 0);
    PutLe32(packet.data() + 4, kind);
    const std::size_t length = CharBoundaryBefore(text, kPacketTextLimit);
    // An empty text skips the copy and leaves the field all zero.
    if (length > 0) std::memcpy(packet.data() + kPacketTextOffset, text.data(), length);
    return packet;
}

std::optional<Settings> ParseSettingsRecord(const uint8_t* bytes, std::size_t size) {
    // A null pointer or any size other than 16 yields no settings, so fields are never set from a
    // partial record.
    if (bytes == nullptr || size != kSettingsRecordSize) return std::nullopt;
    Settings settings;
    settings.followPointer = GetLe32(bytes + 4);
    settings.sayTypes = GetLe32(bytes + 8);
    settings.highlight = GetLe32(bytes + 12);
    return settings;
}

HighlightParams PackHighlightRect(const Rect& rect) {
    auto pack = [](int32_t low, int32_t high) {
        // Left -10 with top 20 packs to 0x0014FFF6, and a coordinate of 70000 keeps only 0x1170.
        return (static_cast<uint32_t>(low) & 0xFFFF) | ((static_cast<uint32_t>(high) & 0xFFFF) << 16);
    };
    return {pack(rect.left, rect.top), pack(rect.right, rect.bottom)};
}

int32_t ParseHostWindow(std::string_view commandLine) {
    std::size_t i = 0;
    while (i < commandLine.size() && IsWhite(commandLine[i])) ++i;
    bool negative = false;
    if (i < commandLine.size() && (commandLine[i] == '+' || commandLine[i] == '-')) {
        negative = commandLine[i] == '-';
        ++i;
    }
    int64_t value = 0;
    for (; i < commandLine.size() && commandLine[i] >= '0' && commandLine[i] <= '9'; ++i) {
        value = value * 10 + (commandLine[i] - '0');
        // This check runs after each digit, so the 64-bit value stays below 10 × (2^31−1) + 10,
        // and "2147483648" gives 0.
        if (value > INT32_MAX) return 0;
    }
    // A '-' sign rejects even "-0", and a line with no digits leaves the value at 0.
    if (negative || value <= 0) return 0;
    return static_cast<int32_t>(value);
}

}  // namespace kanavo::mouse
