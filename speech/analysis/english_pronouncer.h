// The English pronouncer: a Latin word that no dictionary knows read the way
// a Japanese speaker says it, from the rule tree and cluster tables of the
// dictionary's Latin section (common/english_phonemes.h tells the sounds):
// "ubuntu" → ウブントゥ, "firefox" → ファイアフォックス.  Strings of letters
// that are no word ("xkcd", "pdf") are refused, and the caller spells them.
#pragma once

#include <cstdint>

#include "analysis/dictionary.h"

namespace pelorin::analysis {

// The English phoneme of letter `index` of a word (letters 0..25), from the
// rule tree, or from the default tables when the tree gives none; kSilent for
// a letter that is not said.  An empty or malformed tree gives the defaults.
int EnglishPhoneme(const LatinTables& tables, const uint8_t* letters, int length, int index);

// True when the phoneme string may be a word: it holds a vowel, no run of five
// consonants, its runs of three consonants before a vowel and of four are in
// the cluster tables, and it does not start with ン, ッ or ー before a consonant.
bool AcceptablePhonemes(const LatinTables& tables, const uint8_t* phonemes, int count);

// Reads `length` small full-width Latin letters (ａ..ｚ): writes 0-terminated
// mora codes into out and returns their number; 0 when the word is refused or
// is not small letters, -1 when out is too small.
int PronounceEnglish(const LatinTables& tables, const uint16_t* letters, int length, int outSize, uint8_t* out);

}  // namespace pelorin::analysis
