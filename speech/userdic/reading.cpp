/*
 * Checks, measures and edits readings held as two-byte character codes. ValidReading screens a
 * registration argument, and MoraCount counts morae by passing over the small kana that join the
 * kana before them. SplitAccentMark and InsertAccentMark move between a reading that carries the
 * accent mark and a bare reading with an accent count, both counting morae that way.
 */
#include "userdic/reading.h"

#include <cstring>

#include "userdic/double_byte.h"
#include "userdic/user_word.h"

namespace pelorin::userdic {
namespace {

// Any code other than these eight counts as a mora of its own.
bool IsSmallKana(std::uint16_t code) {
    switch (code) {
        case 0x8340:
        case 0x8342:
        case 0x8344:
        case 0x8346:
        case 0x8348:  // ァ ィ ゥ ェ ォ
        case 0x8383:
        case 0x8385:
        case 0x8387:  // ャ ュ ョ
            return true;
        default: return false;
    }
}

bool IsReadingKana(std::uint16_t code) {
    // The katakana range with one code left out, plus the long vowel mark.
    return (code >= kFirstKatakana && code <= kLastKatakana && code != 0x837F) || code == kLongVowelMark;
}

}  // namespace

bool ValidReading(const char* reading) {
    if (reading == nullptr) return false;
    // The scan stops one byte past the limit, so an overlong argument is found too long without
    // measuring all of it.
    const std::string_view text(reading, strnlen(reading, kMaxReadingArgument + 1));
    if (text.empty() || text.size() > kMaxReadingArgument || !AllDoubleByte(text)) return false;
    int accentMarks = 0;
    int phraseMarks = 0;
    int kana = 0;
    // Steps by two bytes because AllDoubleByte has already passed the text; a code that is neither
    // a mark nor reading kana rejects it.
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const std::uint16_t code = CodeAt(text, i);
        if (code == kAccentMark) {
            ++accentMarks;
        } else if (code == kBoundaryMark || code == kPauseMark) {
            ++phraseMarks;
        } else if (IsReadingKana(code)) {
            ++kana;
        } else {
            return false;
        }
    }
    // A full-length argument must lose exactly one mark to fit the 30 bytes the dictionary keeps.
    if (text.size() == kMaxReadingArgument && (accentMarks != 1 || phraseMarks != 0)) return false;
    if (phraseMarks == 0 && accentMarks > 1) return false;
    return kana > 0;
}

bool HoldsPhraseMark(std::string_view reading) {
    for (std::size_t i = 0; i + 1 < reading.size(); i += 2) {
        const std::uint16_t code = CodeAt(reading, i);
        if (code == kBoundaryMark || code == kPauseMark) return true;
    }
    return false;
}

int MoraCount(std::string_view text) {
    int count = 0;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        if (!IsSmallKana(CodeAt(text, i))) ++count;
    }
    return count;
}

int SplitAccentMark(std::string_view reading, char* out) {
    for (std::size_t i = 0; i + 1 < reading.size(); i += 2) {
        // Only the first mark is removed; a later one, possible in a phrase, stays in out.
        if (CodeAt(reading, i) != kAccentMark) continue;
        std::memcpy(out, reading.data(), i);
        std::memcpy(out + i, reading.data() + i + 2, reading.size() - i - 2);
        out[reading.size() - 2] = '\0';
        return MoraCount(reading.substr(0, i));
    }
    std::memcpy(out, reading.data(), reading.size());
    out[reading.size()] = '\0';
    return 0;
}

void InsertAccentMark(std::string_view reading, int accent, char* out, std::size_t outSize) {
    if (outSize == 0) return;
    // The longest prefix with `accent` morae ends before the first character
    // that would make one more: small kana after the counted mora still belong.
    std::size_t markAt = reading.size() + 1;  // none
    if (accent > 0) {
        int morae = 0;
        for (std::size_t i = 0; i + 1 < reading.size(); i += 2) {
            if (!IsSmallKana(CodeAt(reading, i))) ++morae;
            // markAt keeps moving while small kana follow the counted mora, so for キョウト and accent
            // 1 it lands after ョ, at byte 4.
            if (morae == accent) markAt = i + 2;
            if (morae > accent) break;
        }
    }
    std::size_t n = 0;
    auto put = [&](char c) {
        // At most outSize - 1 bytes are written, leaving room for the terminator.
        if (n + 1 < outSize) out[n++] = c;
    };
    for (std::size_t i = 0; i < reading.size(); ++i) {
        if (i == markAt) {
            put(static_cast<char>(kAccentMark >> 8));
            put(static_cast<char>(kAccentMark & 0xFF));
        }
        put(reading[i]);
    }
    // The loop above only inserts before a byte, so a mark after the last character is added here.
    if (markAt == reading.size()) {
        put(static_cast<char>(kAccentMark >> 8));
        put(static_cast<char>(kAccentMark & 0xFF));
    }
    out[n] = '\0';
}

std::uint16_t LastCharacter(std::string_view text) { return text.size() < 2 ? 0 : CodeAt(text, text.size() - 2); }

}  // namespace pelorin::userdic
