/*
 * Turns a caller's NUL-terminated text into the segmenter's double-byte form in one pass. Line
 * feeds become the marker pair, control bytes are dropped, and ASCII and half-width kana are
 * widened through tables. Sound marks merge into the preceding kana, and valid double-byte pairs
 * are copied unchanged. The output grows by at most two bytes per input byte.
 */
#include "frame/text_convert.h"

#include <cstdint>

#include "common/width_tables.h"

namespace pelorin {

namespace {

bool IsLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC) || b == 0x80 || b == 0xA0 || b >= 0xFD;
}

bool IsTrailByte(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

}  // namespace

std::size_t ConvertInputText(const char* input, char* dest) {
    const auto* in = reinterpret_cast<const unsigned char*>(input);
    auto* out = reinterpret_cast<unsigned char*>(dest);
    std::size_t n = 0;
    auto emit = [&](std::uint16_t c) {
        out[n++] = static_cast<unsigned char>(c >> 8);
        out[n++] = static_cast<unsigned char>(c & 0xFF);
    };
    // Reads the character emitted just before; it is called only when n > 0.
    auto last = [&]() -> std::uint16_t { return static_cast<std::uint16_t>(out[n - 2] << 8 | out[n - 1]); };

    for (std::size_t i = 0; in[i] != 0; ++i) {
        const unsigned char b = in[i];
        // Only LF yields a marker, so CR LF gives a single marker.
        if (b == 0x0A) {
            emit(kLineFeedMarker << 8 | kLineFeedMarker);
        } else if (b < 0x20 || b == 0x7F) {
            continue;
        } else if (b <= 0x7E) {
            emit(kWideAscii[b - 0x20]);
        } else if (b >= 0xA1 && b <= 0xDD) {
            emit(kWideKana[b - 0xA1]);
        } else if (b == 0xDE || b == 0xDF) {
            // MarkedKana receives true for the semi-voiced mark. A nonzero result replaces the
            // last emitted character in place.
            const bool voiced = b == 0xDE;
            const std::uint16_t combined = n > 0 ? MarkedKana(last(), !voiced) : 0;
            // The frame keeps ウ and the mark apart; only text analysis reads them as ヴ.
            if (combined != 0 && combined != kKatakanaVu) {
                n -= 2;
                emit(combined);
            } else {
                emit(voiced ? kVoicedMark : kSemiVoicedMark);
            }
        } else if (IsLeadByte(b)) {
            const unsigned char trail = in[i + 1];
            // A trailing lead byte is not emitted, and conversion stops there.
            if (trail == 0) break;  // a lead byte at the very end ends the text
            ++i;
            // Pairs with a pseudo-lead or an invalid trail byte are dropped whole.
            const bool realLead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
            if (realLead && IsTrailByte(trail)) {
                out[n++] = b;
                out[n++] = trail;
            }
        }
    }
    out[n] = 0;
    return n;
}

}  // namespace pelorin
