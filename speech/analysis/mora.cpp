/*
 * Turns full-width kana text into the one-byte mora codes of kMoraTable and offers the other
 * lookups on those codes: their text, consonant and vowel numbers, the long-vowel rule, voicing
 * and the nasal form. KanaToMora walks the text one character at a time. ReadKana looks ahead up
 * to two characters and tries the longest combination first, through CombinationCode's linear
 * scan. Single kana fall back to kSingleKatakana, which is built at compile time from the same
 * table. LengthenVowels works on a reading that KanaToMora has already produced, and it changes
 * that reading in place.
 */
#include "analysis/mora.h"

#include <array>

#include "analysis/kana.h"

namespace pelorin::analysis {
namespace {

using mora_codes::kMoraCodeCount;
using mora_codes::kMoraTable;
using mora_codes::MoraEntry;

// Counts the characters before the first 0, up to three; an entry holding one kana and a ゜ gives
// 2.
constexpr int TextLength(const MoraEntry& e) {
    return e.text[0] == 0 ? 0 : e.text[1] == 0 ? 1 : e.text[2] == 0 ? 2 : 3;
}

// Mora code of each single katakana 0x8340..0x8396 (0 where the kana is read
// through another one: ヮ ヵ ヶ).
constexpr std::array<uint8_t, kKatakanaLast - kKatakanaFirst + 1> kSingleKatakana = [] {
    std::array<uint8_t, kKatakanaLast - kKatakanaFirst + 1> table{};
    for (int code = 1; code < kFirstMark - 7; ++code) {  // 1..239: katakana rows only
        const MoraEntry& e = kMoraTable[code];
        // Only one-character katakana entries fill the table; when two codes share a kana, the
        // later code wins.
        if (TextLength(e) == 1 && e.text[0] >= kKatakanaFirst && e.text[0] <= kKatakanaLast)
            table[e.text[0] - kKatakanaFirst] = static_cast<uint8_t>(code);
    }
    return table;
}();

// Code of a two- or three-character combination, 0 when the table has none.
uint8_t CombinationCode(uint16_t a, uint16_t b, uint16_t c) {
    // The b != 0 test keeps one-character entries from matching; passing c = 0 matches only
    // entries whose third character is 0. The lowest matching code wins.
    for (int code = 1; code < 240; ++code) {
        const MoraEntry& e = kMoraTable[code];
        if (e.text[0] == a && e.text[1] == b && e.text[2] == c && b != 0) return static_cast<uint8_t>(code);
    }
    return 0;
}

uint8_t SingleKanaCode(uint16_t kana) {
    // Every other character outside the katakana range gives 0, and KanaToMora stops at it.
    if (kana == kLongVowelSign) return kMoraLong;
    if (kana < kKatakanaFirst || kana > kKatakanaLast) return 0;
    return kSingleKatakana[kana - kKatakanaFirst];
}

// Lookahead characters are compared in katakana.
uint16_t AsKatakana(uint16_t c) { return IsHiragana(c) ? HiraganaToKatakana(c) : c; }

bool IsSmallVowel(uint16_t k) { return k == 0x8340 || k == 0x8342 || k == 0x8344 || k == 0x8346 || k == 0x8348; }
bool IsSmallYoon(uint16_t k) { return k == kSmallYa || k == kSmallYu || k == kSmallYo; }

constexpr uint16_t kApostrophe = 0x8166;   // ’
constexpr uint16_t kSlash = 0x815E;        // ／
constexpr uint16_t kBar = 0x8162;          // ｜
constexpr uint16_t kNasalMark = 0x814B;    // ゜
constexpr uint16_t kDevoiceMark = 0x8184;  // ＞

// Mora code for the kana at text[0] (already katakana) and how many characters it takes.
uint8_t ReadKana(uint16_t kana, const uint16_t* text, int* consumed) {
    // kSingleKatakana holds 0 for these three kana, so each is first replaced by the kana it is
    // read through, and combinations are looked up with the replacement as well.
    if (kana == 0x838E) kana = 0x838F;       // ヮ → ワ
    else if (kana == 0x8395) kana = 0x834A;  // ヵ → カ
    else if (kana == 0x8396) kana = 0x8350;  // ヶ → ケ
    // Lookahead stops at the terminator, so text[2] is never read when text[1] is 0; hiragana is
    // converted so that it matches the katakana entries.
    const uint16_t next = text[1] == 0 ? 0 : AsKatakana(text[1]);
    const uint16_t after = (next == 0 || text[2] == 0) ? 0 : AsKatakana(text[2]);
    uint8_t code = 0;
    // The three-character form (kana, ゜, small ャ ュ ョ) is tried before the two-character one; the
    // longest match must win, or the small kana would be left as a mora of its own.
    if (next == kNasalMark) {
        if (IsSmallYoon(after) && (code = CombinationCode(kana, next, after)) != 0) {
            *consumed = 3;
            return code;
        }
        code = CombinationCode(kana, next, 0);
    } else if (next == kDevoiceMark || IsSmallVowel(next)) {
        code = CombinationCode(kana, next, 0);
    } else if (IsSmallYoon(next)) {
        // Only ュ followed by ＞ is tried as a three-character combination.
        if (next == kSmallYu && after == kDevoiceMark && (code = CombinationCode(kana, next, after)) != 0) {
            *consumed = 3;
            return code;
        }
        code = CombinationCode(kana, next, 0);
    }
    if (code != 0) {
        *consumed = 2;
        return code;
    }
    *consumed = 1;
    // No combination, so one character is consumed; a kana with no code returns 0, which ends the
    // conversion.
    return SingleKanaCode(kana);
}

}  // namespace

// A code past the table gives the text of entry 0 with length 0.
const uint16_t* MoraText(uint8_t code, int* length) {
    if (code >= kMoraCodeCount) {
        *length = 0;
        return kMoraTable[0].text;
    }
    *length = TextLength(kMoraTable[code]);
    return kMoraTable[code].text;
}

bool IsMora(uint8_t code) { return code >= 1 && code < kMoraCodeCount && kMoraTable[code].text[0] != 0; }

int MoraConsonant(uint8_t code) { return code < kMoraCodeCount ? kMoraTable[code].consonant : 0; }
int MoraVowel(uint8_t code) { return code < kMoraCodeCount ? kMoraTable[code].vowel : 0; }

// A vowel of 0 is rejected at once, so ー, ッ and ン are never returned; the lowest matching code
// wins.
uint8_t MoraFromConsonantVowel(int consonant, int vowel) {
    if (vowel == 0) return 0;
    for (int code = 1; code < kMoraCodeCount; ++code) {
        const MoraEntry& e = kMoraTable[code];
        if (e.text[0] != 0 && e.consonant == consonant && e.vowel == vowel) return static_cast<uint8_t>(code);
    }
    return 0;
}

// One byte is kept for the terminator, so maxBytes 0 gives -9. With maxBytes 3, カキク writes カ キ and
// then returns -9 at ク, while a waiting ー ends the conversion normally.
int KanaToMora(bool hiraganaVowels, const uint16_t* text, int maxBytes, uint8_t* out, int* accentPosition) {
    const int capacity = maxBytes - 1;
    if (capacity < 0) return -9;
    if (accentPosition) *accentPosition = 0;
    bool accentSeen = false;
    int used = 0;
    int pos = 0;
    while (text[pos] != 0) {
        const uint16_t c = text[pos];
        const bool isKana = IsHiragana(c) || IsKatakana(c);
        const bool isMark = accentPosition && (c == kApostrophe || c == kSlash || c == kBar);
        if (!isKana && !isMark && c != kLongVowelSign) break;
        if (used >= capacity) {
            if (isKana || isMark) return -9;
            break;
        }
        if (isMark) {
            if (c == kApostrophe) {
                // Only the first ’ is recorded, and only below output position 128; a later ’ is
                // still written as a mark.
                if (!accentSeen && used < 128) *accentPosition = used;
                accentSeen = true;
                out[used++] = kMarkAccent;
            } else {
                // ／ and ｜ set 129, but a first ’ that comes later still overwrites it.
                out[used++] = c == kSlash ? kMarkBoundary : kMarkPause;
                *accentPosition = 129;
            }
            ++pos;
            continue;
        }
        // These hiragana vowels skip ReadKana, so they never combine with the small kana after
        // them.
        if (hiraganaVowels && (c == 0x82A2 || c == 0x82A4 || c == 0x82A8)) {
            out[used++] = c == 0x82A2 ? kMoraHiraganaI : c == 0x82A4 ? kMoraHiraganaU : kMoraHiraganaO;
            ++pos;
            continue;
        }
        int consumed = 1;
        const uint8_t code = ReadKana(AsKatakana(c), text + pos, &consumed);
        // A character ReadKana cannot read ends the conversion, and pos is left on it.
        if (code == 0) break;
        out[used++] = code;
        pos += consumed;
    }
    out[used] = 0;
    // A recorded accent position replaces the inline nucleus marks.
    if (accentPosition && *accentPosition >= 1 && *accentPosition <= 127) {
        // For example, カ’キ gives カ 249 キ with position 1, which compacts to カ キ. A position of 0
        // or 129 keeps the marks. The return value counts input characters, not output codes.
        int kept = 0;
        for (int i = 0; i < used; ++i)
            if (out[i] != kMarkAccent) out[kept++] = out[i];
        out[kept] = 0;
    }
    return pos;
}

bool LengthensVowel(uint8_t previous, uint8_t next) {
    // Codes from 5 up sit in rows of five, so code % 5 gives the column; 17 gives 2, which is u.
    const int vowel = previous < 5 ? -1 : previous % 5;  // 0 a, 1 i, 2 u, 3 e, 4 o
    switch (next) {
        case 6: return vowel == 1 || vowel == 3;  // イ after i, e
        case 7:
        case 12: return vowel == 2 || vowel == 4;  // ウ ゥ after u, o
        case 8:
        case 13: return vowel == 3;  // エ ェ after e
        case 9:
        case 14: return vowel == 4;  // オ ォ after o
        case 11: return vowel == 1;  // ィ after i
        case 5:
        case 10: return vowel == 0;  // ア ァ after a
        default: return false;
    }
}

// Changes go left to right, and a mora turned into ー makes the next pair skip. オウウ therefore
// becomes オーウ, not オーー, and a vowel already followed by ー is left alone.
void LengthenVowels(uint8_t* reading) {
    if (reading[0] == 0) return;
    for (int i = 1; reading[i] != 0; ++i) {
        const uint8_t p = reading[i - 1];
        const uint8_t n = reading[i];
        if (p == kMoraLong || p >= kFirstMark || n >= kFirstMark || reading[i + 1] == kMoraLong) continue;
        if (LengthensVowel(p, n)) reading[i] = kMoraLong;
    }
}

namespace {

// Rows of five codes and the rows of their voiced forms; the devoiced rows
// (キ＞ ク＞ ...) voice like their plain rows.
struct VoicingRow {
    uint8_t from, to;
};
// Each row covers the five codes starting at `from`; `to` is the first code of the voiced row, so
// code 17 in {15, 25} becomes 27.
constexpr VoicingRow kVoicingRows[] = {
    {15, 25},   {20, 25},   {35, 45},   {40, 45},   {50, 60},   {55, 60},   {70, 80}, {75, 80},  // カ サ タ ハ
    {135, 140}, {150, 160}, {155, 160}, {165, 170}, {205, 210}, {230, 235},  // キャ シャ チャ ヒャ クァ
};

}  // namespace

uint8_t VoicedMora(uint8_t code) {
    for (const VoicingRow& row : kVoicingRows) {
        if (code < row.from || code >= row.from + 5) continue;
        const uint8_t voiced = static_cast<uint8_t>(row.to + (code - row.from));
        // The first row containing the code decides; when either the code or its voiced form has
        // no text, the code comes back unchanged.
        return IsMora(code) && IsMora(voiced) ? voiced : code;
    }
    return code;
}

uint8_t NasalMora(uint8_t code) {
    if (code >= 25 && code <= 29) return static_cast<uint8_t>(code + 5);  // ガ..ゴ → カ゜..コ゜
    // Only the a, u and o columns of the ギャ row have a nasal form.
    if (code == 140 || code == 142 || code == 144) return static_cast<uint8_t>(code + 5);  // ギャ ギュ ギョ
    return code;
}

}  // namespace pelorin::analysis
