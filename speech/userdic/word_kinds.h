// Between what a caller registers or lists and the record the dictionary
// keeps: the part of speech chosen by word kind and attributes, the accent
// taken out of the reading, and the endings of adjectives and verbs, which
// the record keeps without (「嬉しい」 read 「ウレシ’イ」 is kept as 「嬉し」,
// 「ウレシ」, 形容詞しい, accent 3, and listed as it was given).
#ifndef PELORIN_USERDIC_WORD_KINDS_H
#define PELORIN_USERDIC_WORD_KINDS_H

#include "pelorin.h"
#include "userdic/user_word.h"

namespace pelorin::userdic {

// The record of PLDicRegWord for a valid headword and reading: a phrase when
// the reading holds "／" or "｜" (both word flags set, the reading kept with
// its marks), else a common noun.  0 or PL_ERR_USERDIC_READING.
int MakeWord(const char* headword, const char* reading, int wordFlag1, int wordFlag2, UserWord* out);

// True when every attribute member lies in its range.
bool ValidAttributes(const UserWordAttributes& attributes);

// The record of PLDicRegWordEx for a valid headword, reading, kind and
// attributes.  0, PL_ERR_USERDIC_KIND when the reading does not fit the kind,
// PL_ERR_USERDIC_HEADWORD when nothing of the headword would remain, or
// PL_ERR_USERDIC_READING.
int MakeWordOfKind(const char* headword, const char* reading, int kind, const UserWordAttributes& attributes,
                   UserWord* out);

// The reading as the caller sees it: with its accent mark, except for a
// phrase (kReadingOutputSize bytes).
void ShownReading(const UserWord& word, char* out);

// A word as PLDicListWordEx gives it back (buffers of kHeadwordOutputSize and
// kReadingOutputSize bytes).
void ListedWord(const UserWord& word, char* headword, char* reading, int* kind, UserWordAttributes* attributes);

}  // namespace pelorin::userdic

#endif
