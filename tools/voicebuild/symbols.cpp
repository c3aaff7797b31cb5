/*
 * Writes a Recording as the engine's symbol string. Each mora's UTF-8 half-width name from
 * CodeName is converted to single-byte Shift-JIS. SymbolsOf walks the groups and their phrases in
 * order and splits any group that goes past the engine's limits on phrases or morae.
 */
#include "symbols.h"

#include "inventory.h"
#include "synthesis/sentence.h"

namespace pelorin::voicebuild {

std::string HalfWidthToShiftJis(const std::string& utf8) {
    // Half-width katakana U+FF61-U+FF9F are the single Shift-JIS bytes
    // 0xA1-0xDF.
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // ASCII bytes are copied unchanged. Any other byte must start a three-byte sequence in
        // U+FF61 to U+FF9F, since only the low bits of the lead byte are read; U+FF76, for
        // example, becomes 0xB6.
        if (b < 0x80) {
            out += utf8[i++];
            continue;
        }
        const int codePoint = ((b & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F);
        out += static_cast<char>(codePoint - 0xFF61 + 0xA1);
        i += 3;
    }
    return out;
}

std::string ShiftJisKana(int code) { return HalfWidthToShiftJis(CodeName(code)); }

std::string SymbolsOf(const Recording& rec) {
    std::string out;
    bool question = false;
    for (std::size_t g = 0; g < rec.groups.size(); ++g) {
        const RecordedGroup& group = rec.groups[g];
        if (g > 0) out += "|";
        // This is overwritten for every group, so the closing "." or "?" follows the last group.
        question = group.question;
        int groupPhrases = 0, groupMorae = 0;
        for (int p = group.firstPhrase; p < group.firstPhrase + group.phraseCount; ++p) {
            const RecordedPhrase& phrase = rec.phrases[static_cast<std::size_t>(p)];
            if (groupPhrases == synthesis::kMaxPhrasesPerGroup ||
                groupMorae + phrase.moraCount > synthesis::kMaxMoraePerGroup) {
                out += "|0";  // a group the engine cannot hold goes on as a new one, without a pause
                // The split restarts both counts, and the phrase that did not fit opens the new
                // group.
                groupPhrases = groupMorae = 0;
            } else if (p > group.firstPhrase) {
                out += "/";
            }
            ++groupPhrases;
            groupMorae += phrase.moraCount;
            for (int j = 0; j < phrase.moraCount; ++j) {
                const RecordedMora& m = rec.morae[static_cast<std::size_t>(phrase.firstMora + j)];
                out += m.longVowel ? "\xB0" : ShiftJisKana(m.code);  // 0xB0 is ｰ
                // accent counts morae from 1, so an unaccented phrase (0) never gets an
                // apostrophe.
                if (j + 1 == phrase.accent) out += "'";
            }
        }
    }
    return out + (question ? "?" : ".");
}

}  // namespace pelorin::voicebuild
