/*
 * Reads the bytes once. Printable ASCII and half-width katakana go through the width tables, and a
 * half-width voiced or semi-voiced mark merges into the kana before it when MarkedKana gives a
 * result. Any other byte at or above 0x80 pairs with the byte after it as one code.
 */
#include "analysis/input_conversion.h"

#include "analysis/char_table.h"
#include "analysis/kana.h"
#include "common/width_tables.h"

namespace pelorin::analysis {

int ConvertInput(const char* text, uint16_t* out) {
    const auto* in = reinterpret_cast<const unsigned char*>(text);
    int n = 0;
    for (int i = 0; in[i] != 0; ++i) {
        const unsigned char b = in[i];
        uint16_t c = kFullWidthSpace;
        if (b >= 0x20 && b <= 0x7E) {
            c = kWideAscii[b - 0x20];
        } else if (b >= 0xA1 && b <= 0xDD) {
            c = kWideKana[b - 0xA1];
        } else if (b == 0xDE || b == 0xDF) {
            // A separate half-width (semi-)voiced mark joins the kana before it.
            const uint16_t marked = n > 0 ? MarkedKana(out[n - 1], b == 0xDF) : 0;
            if (marked != 0) {
                out[n - 1] = marked;
                continue;
            }
            c = b == 0xDE ? kVoicedMark : kSemiVoicedMark;
        } else if (b >= 0x80 && in[i + 1] != 0) {
            c = static_cast<uint16_t>(b << 8 | in[i + 1]);
            ++i;
        }
        out[n++] = CharHasRecord(c) ? c : kFullWidthSpace;
    }
    out[n] = 0;
    return n;
}

}  // namespace pelorin::analysis
