// Mora codes: the one-byte units in which every reading is held, from the
// dictionaries through the word list to the symbol-string builder.
//
// Codes 1..244 are morae laid out in rows of five by vowel (a i u e o), code 0
// ends a reading, 247..255 are pause/accent/command marks.
#pragma once

#include <cstdint>

namespace pelorin::analysis {

inline constexpr uint8_t kMoraEnd = 0;
inline constexpr uint8_t kMoraLong = 1;      // ー
inline constexpr uint8_t kMoraSokuon = 2;    // ッ
inline constexpr uint8_t kMoraN = 3;         // ン
inline constexpr uint8_t kMoraHiraganaI = 241;
inline constexpr uint8_t kMoraHiraganaU = 242;
inline constexpr uint8_t kMoraHiraganaO = 244;
inline constexpr uint8_t kFirstMark = 247;
inline constexpr uint8_t kMarkAccent = 249;    // accent nucleus
inline constexpr uint8_t kMarkBoundary = 250;  // accent-phrase boundary
inline constexpr uint8_t kMarkPause = 251;     // pause

// Vowel numbers of the devoiced rows (キ＞ シ＞ ... take 44, ク＞ ス＞ ... take 45).
inline constexpr int kVowelDevoicedI = 44;
inline constexpr int kVowelDevoicedU = 45;

// Full-width text of a mora code (what the symbol builder writes), up to three
// 16-bit Shift-JIS characters; *length receives their number (0 for unused codes).
const uint16_t* MoraText(uint8_t code, int* length);

// True when the code is a mora (1..244) that has a text.
bool IsMora(uint8_t code);

// Consonant number: the row of the code (code / 5); the devoiced rows share
// the row of their voiced form. 0 for ー ッ ン and unused codes.
int MoraConsonant(uint8_t code);
// Vowel number: 1..5 for a..o, 44/45 for devoiced i/u, 0 when none.
int MoraVowel(uint8_t code);
// The mora with the given consonant and vowel number, 0 when there is none.
uint8_t MoraFromConsonantVowel(int consonant, int vowel);

// Converts full-width kana (16-bit Shift-JIS codes, 0-terminated) into at most
// maxBytes - 1 mora codes plus a terminating 0. With hiraganaVowels set,
// hiragana い う お give 241 242 244. With accentPosition given, ’ ／ ｜ are
// accepted as marks 249 250 251; *accentPosition receives the output position
// of the first ’ (1..127), or 129 after ／ or ｜; a recorded accent removes
// the 249 marks from the output. Returns the number of characters consumed,
// or -9 when the output is full while a kana (or, with accentPosition, a mark)
// is waiting.
int KanaToMora(bool hiraganaVowels, const uint16_t* text, int maxBytes, uint8_t* out,
               int* accentPosition);

// True when `next` is a plain vowel that lengthens the vowel of `previous`
// (セ+イ, コ+ウ, カ+ア ...): the pairs the long-vowel rule writes as ー. The
// hiragana vowels 241 242 244 never lengthen anything.
bool LengthensVowel(uint8_t previous, uint8_t next);

// The voiced form of a mora, as sequential voicing makes it at the start of
// the second part of a compound: カ → ガ, シ＞ → ジ, チャ → ヂャ, ホ → ボ,
// ティ → ディ. A mora without a voiced form (ア, ガ, マ, ン ...) is returned
// unchanged.
uint8_t VoicedMora(uint8_t code);

// The long-vowel rule in place on a 0-terminated reading: a plain vowel that
// lengthens the vowel of the mora before it becomes ー (エイ → エー, コウ → コー).
void LengthenVowels(uint8_t* reading);

// Sequential voicing: the voiced form of a mora (カ → ガ, シャ → ジャ, ヒ＞ → ビ,
// ツ → ヅ); a mora without one (ア, パ, ン ...) is returned unchanged.
uint8_t VoicedMora(uint8_t code);
// The nasal form of a voiced ガ-row mora (ガ → カ゜, ギャ → キ゜ャ); any other
// mora is returned unchanged.
uint8_t NasalMora(uint8_t code);

}  // namespace pelorin::analysis
