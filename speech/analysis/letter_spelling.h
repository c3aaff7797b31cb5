// Latin letters read one by one, as a word written in capitals is spelled
// out: ＡＢＣ → エービーシー, accent on the first mora of the last letter.
#pragma once

#include <cstdint>

namespace pelorin::analysis {

// Spells the Latin letters at the start of text (at most `length` of them,
// stopping at the first character that is not a letter) into out as
// 0-terminated mora codes. Each letter's reading comes from the character
// table with the long-vowel rule; "W" keeps only its first three morae when
// another letter follows (ダブリュ); every イ and ウ of the result becomes the
// hiragana vowel code so that later stages never merge it into a long vowel.
// *accent receives the nucleus (the first mora of the last letter).
// Returns the number of morae (0 when text does not start with a letter),
// kOutputTooSmall when out cannot hold them.
int SpellLetters(const uint16_t* text, int length, int outSize, uint8_t* out, int* accent);

}  // namespace pelorin::analysis
