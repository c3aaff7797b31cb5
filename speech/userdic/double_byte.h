// Double-byte Shift-JIS characters as the user dictionary sees them: a lead
// byte 0x81..0x9F or 0xE0..0xFC followed by a trail byte 0x40..0x7E or
// 0x80..0xFC, taken together as one 16-bit code (lead byte high: "カ" is 0x834A).
#ifndef PELORIN_USERDIC_DOUBLE_BYTE_H
#define PELORIN_USERDIC_DOUBLE_BYTE_H

#include <cstdint>
#include <string_view>

namespace pelorin::userdic {

constexpr bool IsLeadByte(std::uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
constexpr bool IsTrailByte(std::uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// The code of the two bytes at text[i], text[i + 1].
constexpr std::uint16_t CodeAt(std::string_view text, std::size_t i) {
    return static_cast<std::uint16_t>((static_cast<std::uint8_t>(text[i]) << 8) |
                                      static_cast<std::uint8_t>(text[i + 1]));
}

// True when the text is made only of whole double-byte characters.
constexpr bool AllDoubleByte(std::string_view text) {
    if (text.size() % 2 != 0) return false;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        if (!IsLeadByte(static_cast<std::uint8_t>(text[i])) || !IsTrailByte(static_cast<std::uint8_t>(text[i + 1])))
            return false;
    }
    return true;
}

}  // namespace pelorin::userdic

#endif
