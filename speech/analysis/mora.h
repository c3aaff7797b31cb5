// Mora codes: the one-byte units in which every reading is held, from the
// dictionaries through the word list to the symbol-string builder.  The
// codes and their spellings are defined in common/mora_codes.h, which the
// dictionary builder shares.
#pragma once

#include <cstdint>

#include "common/mora_codes.h"

namespace pelorin::analysis {

using mora_codes::kFirstMark;
using mora_codes::kMarkAccent;
using mora_codes::kMarkBoundary;
using mora_codes::kMarkPause;
using mora_codes::kMoraEnd;
using mora_codes::kMoraHiraganaI;
using mora_codes::kMoraHiraganaO;
using mora_codes::kMoraHiraganaU;
using mora_codes::kMoraLong;
using mora_codes::kMoraN;
using mora_codes::kMoraSokuon;
using mora_codes::kVowelDevoicedI;
using mora_codes::kVowelDevoicedU;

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
int KanaToMora(bool hiraganaVowels, const uint16_t* text, int maxBytes, uint8_t* out, int* accentPosition);

// True when `next` is a plain vowel that lengthens the vowel of `previous`
// (セ+イ, コ+ウ, カ+ア ...): the pairs the long-vowel rule writes as ー. The
// hiragana vowels 241 242 244 never lengthen anything.
bool LengthensVowel(uint8_t previous, uint8_t next);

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
