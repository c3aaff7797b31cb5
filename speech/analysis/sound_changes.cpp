/*
 * Maps single mora codes through semi-voicing, small-kana merging and lengthening, turns a kana
 * run into a dictionary-style reading, and keeps a bounded reading buffer. FullSizeMora works by
 * arithmetic on the code layout, while CombineSmallMora spells both morae back as kana and reads
 * them again, so it relies on MoraText and KanaToMora agreeing. ShortReading keeps its codes
 * 0-terminated after each successful change.
 */
#include "analysis/sound_changes.h"

#include "analysis/mora.h"

namespace pelorin::analysis {
namespace {

// Mora codes the rules name (rows of five by vowel, see mora.h).
constexpr uint8_t kWa = 115;
constexpr uint8_t kPa = 85;
constexpr uint8_t kSmallA = 10, kSmallO = 14;
constexpr uint8_t kSmallYa = 105, kSmallYu = 107, kSmallYo = 109;

}  // namespace

uint8_t SemiVoicedMora(uint8_t code) {
    // ハ 70..74 and the devoiced ヒ＞ フ＞ (76, 77) lie 15 below パ..ポ, ピ＞, プ＞;
    // ヒャ 205..209 lies 10 below ピャ.
    if ((code >= 70 && code <= 74) || code == 76 || code == 77) return static_cast<uint8_t>(code + 15);
    if (code >= 205 && code <= 209) return static_cast<uint8_t>(code + 10);
    if (code == kWa) return kPa;
    return code;
}

bool IsSmallMora(uint8_t code) {
    return (code >= kSmallA && code <= kSmallO) || code == kSmallYa || code == kSmallYu || code == kSmallYo;
}

uint8_t FullSizeMora(uint8_t code) {
    // Each small kana sits five codes above its full-size form, e.g. ャ 105 → ヤ 100.
    if (code >= kSmallA && code <= kSmallO) return static_cast<uint8_t>(code - 5);
    if (code == kSmallYa || code == kSmallYu || code == kSmallYo) return static_cast<uint8_t>(code - 5);
    return code;
}

uint8_t CombineSmallMora(uint8_t last, uint8_t small) {
    if (!IsMora(last) || !IsSmallMora(small)) return 0;
    // Spell the pair as kana and let the kana reader find the one mora for it.
    uint16_t text[8] = {};
    int lastLength = 0, smallLength = 0;
    const uint16_t* lastText = MoraText(last, &lastLength);
    const uint16_t* smallText = MoraText(small, &smallLength);
    // Only a one-character small kana is taken, and the pair must leave room in the zeroed eight
    // slots for a terminator.
    if (lastLength <= 0 || smallLength != 1 || lastLength + smallLength >= 8) return 0;
    for (int i = 0; i < lastLength; ++i) text[i] = lastText[i];
    text[lastLength] = smallText[0];
    uint8_t out[8] = {};
    const int consumed = KanaToMora(false, text, static_cast<int>(sizeof out), out, nullptr);
    // One mora only when every character was consumed and exactly one code came out; two codes
    // mean the pair reads as two morae.
    if (consumed != lastLength + 1 || out[0] == 0 || out[1] != 0) return 0;
    return out[0];
}

uint8_t LengtheningMora(uint8_t mora, bool longVowels) {
    static constexpr uint8_t kVowels[] = {0, 5, 6, 7, 8, 9};  // ア イ ウ エ オ by vowel number
    const int vowel = MoraVowel(mora);
    if (longVowels || vowel < 1 || vowel > 5) return kMoraLong;
    return kVowels[vowel];
}

int KanaReading(const uint16_t* kana, uint8_t* out, int size) {
    int characters = 0;
    while (kana[characters] != 0) ++characters;
    // A shorter count means a kana did not convert or out ran out of room; the length is counted
    // after LengthenVowels rewrites in place.
    if (KanaToMora(false, kana, size, out, nullptr) != characters) return -1;
    LengthenVowels(out);
    int n = 0;
    while (out[n] != 0) ++n;
    return n;
}

bool ShortReading::Assign(const uint8_t* source, int count) {
    length = 0;
    // Clearing length first leaves a rejected count empty; count equal to kCapacity fits because
    // codes has a spare terminator slot.
    if (count < 0 || count > kCapacity) return false;
    for (int i = 0; i < count; ++i) codes[i] = source[i];
    length = count;
    codes[length] = 0;
    return true;
}

bool ShortReading::AssignTerminated(const uint8_t* source) {
    int n = 0;
    while (source[n] != 0) {
        // A reading longer than kCapacity is rejected before anything is copied.
        if (n >= kCapacity) {
            length = 0;
            codes[0] = 0;
            return false;
        }
        ++n;
    }
    return Assign(source, n);
}

bool ShortReading::Append(uint8_t code) {
    if (length >= kCapacity) return false;
    codes[length++] = code;
    codes[length] = 0;
    return true;
}

bool ShortReading::AppendAll(const ShortReading& other) {
    // All or nothing: no code is appended when the sum exceeds kCapacity.
    if (length + other.length > kCapacity) return false;
    for (int i = 0; i < other.length; ++i) codes[length++] = other.codes[i];
    codes[length] = 0;
    return true;
}

void ShortReading::DropLast() {
    // A length of 0 or 1 stays as it is.
    if (length > 1) codes[--length] = 0;
}

}  // namespace pelorin::analysis
