/*
 * Converts test readings between UTF-8 katakana and mora codes by way of Shift-JIS. WideChars
 * packs each two-byte Shift-JIS character into one 16-bit value, MoraReading passes those to
 * KanaToMora, and ReadingText maps codes back through MoraText.
 */
#include "analysis/mora_readings.h"

#include <stdexcept>

#include "analysis/mora.h"
#include "support/sjis.h"

namespace pelorin::testing {

std::vector<uint16_t> WideChars(const std::string& utf8) {
    const std::string sjis = Sjis(utf8);
    std::vector<uint16_t> chars;
    for (size_t i = 0; i + 1 < sjis.size(); i += 2)
        chars.push_back(static_cast<uint16_t>(static_cast<uint8_t>(sjis[i]) << 8 | static_cast<uint8_t>(sjis[i + 1])));
    // An odd byte count means some character was single-byte; the loop has already left that last
    // byte out.
    if (sjis.size() % 2 != 0) throw std::invalid_argument("not full width: " + utf8);
    return chars;
}

std::vector<uint8_t> MoraReading(const std::string& utf8) {
    std::vector<uint16_t> chars = WideChars(utf8);
    chars.push_back(0);
    std::vector<uint8_t> out(chars.size() + 1, 0);
    const int consumed = analysis::KanaToMora(false, chars.data(), static_cast<int>(out.size()), out.data(), nullptr);
    // Any other count means KanaToMora stopped before the appended 0, including its -9 for full
    // output.
    if (consumed != static_cast<int>(chars.size()) - 1) throw std::invalid_argument("not a reading: " + utf8);
    std::vector<uint8_t> reading;
    for (uint8_t b : out) {
        if (b == 0) break;
        reading.push_back(b);
    }
    return reading;
}

std::string ReadingText(const uint8_t* codes, int n) {
    std::string sjis;
    for (int i = 0; n < 0 ? codes[i] != 0 : i < n; ++i) {
        int length = 0;
        const uint16_t* text = analysis::MoraText(codes[i], &length);
        // A code with no text shows as "?", so it stays visible in test output.
        if (length == 0) sjis += "?";
        for (int k = 0; k < length; ++k) {
            sjis += static_cast<char>(text[k] >> 8);
            sjis += static_cast<char>(text[k] & 0xFF);
        }
    }
    return Utf8(sjis);
}

}  // namespace pelorin::testing
