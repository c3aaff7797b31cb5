// Character classes and kana arithmetic on 16-bit Shift-JIS codes (lead byte
// in the high half, so "あ" is 0x82A0).
#pragma once

#include <cstdint>

namespace pelorin::analysis {

enum CharClassCode : int {
    kClassSign = 0,   // signs and punctuation 0x8140..0x81FC
    kClassBox = 1,    // box drawing 0x849F..0x84BE
    kClassDigit = 2,  // ０..９
    kClassLatin = 3,  // Ａ..Ｚ ａ..ｚ
    kClassHiragana = 4,
    kClassKatakana = 5,
    kClassGreek = 6,
    kClassCyrillic = 7,
    kClassKanji = 8,  // every code above 0x889E
    kClassOther = 9,
};

inline constexpr uint16_t kHiraganaFirst = 0x829F;  // ぁ
inline constexpr uint16_t kHiraganaLast = 0x82F1;   // ん
inline constexpr uint16_t kKatakanaFirst = 0x8340;  // ァ
inline constexpr uint16_t kKatakanaLast = 0x8396;   // ヶ
inline constexpr uint16_t kLongVowelSign = 0x815B;  // ー
inline constexpr uint16_t kFullWidthSpace = 0x8140;
inline constexpr uint16_t kSmallYa = 0x8383;  // ャ
inline constexpr uint16_t kSmallYu = 0x8385;  // ュ
inline constexpr uint16_t kSmallYo = 0x8387;  // ョ

// Tested in the order of the class table: kanji first, signs last but one.
constexpr int CharClass(uint16_t c) {
    if (c > 0x889E) return kClassKanji;
    if (c >= 0x824F && c <= 0x8258) return kClassDigit;
    if ((c >= 0x8260 && c <= 0x8279) || (c >= 0x8281 && c <= 0x829A)) return kClassLatin;
    if (c >= kHiraganaFirst && c <= kHiraganaLast) return kClassHiragana;
    if (c >= kKatakanaFirst && c <= 0x8396) return kClassKatakana;
    if ((c >= 0x839F && c <= 0x83B6) || (c >= 0x83BF && c <= 0x83D6)) return kClassGreek;
    if ((c >= 0x8440 && c <= 0x8460) || (c >= 0x8470 && c <= 0x8491)) return kClassCyrillic;
    if (c >= 0x8140 && c <= 0x81FC) return kClassSign;
    if (c >= 0x849F && c <= 0x84BE) return kClassBox;
    return kClassOther;
}

constexpr bool IsHiragana(uint16_t c) { return c >= kHiraganaFirst && c <= kHiraganaLast; }
constexpr bool IsKatakana(uint16_t c) { return c >= kKatakanaFirst && c <= kKatakanaLast; }
constexpr bool IsKanji(uint16_t c) { return c > 0x889E; }

// Katakana sit 0xA1 above hiragana, one more above "み" (0x82DD) because the
// katakana rows skip trail byte 0x7F.
constexpr uint16_t HiraganaToKatakana(uint16_t h) { return static_cast<uint16_t>(h + 0xA1 + (h > 0x82DD ? 1 : 0)); }
constexpr uint16_t KatakanaToHiragana(uint16_t k) { return static_cast<uint16_t>(k - 0xA1 - (k > 0x837E ? 1 : 0)); }

}  // namespace pelorin::analysis
