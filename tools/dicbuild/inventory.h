// The closed word classes that the builder writes from its own tables: the
// function words and endings (dictionary 4), numerals (dictionary 5), the
// affixes, counters and signs with their fixed entries (dictionary 3), and the
// fixed entries that dictionaries 0 and 2 must hold.
#ifndef DICBUILD_INVENTORY_H
#define DICBUILD_INVENTORY_H

#include <map>
#include <string>

#include "encoding.h"
#include "word.h"

namespace dicbuild {

// A word from the builder's tables; `kana` empty means read from the surface.
Word MakeWord(SjisEncoder& encoder, const std::string& surface, const std::string& kana, int pos, int accent = 0);

// Particles, auxiliaries, auxiliary stems, potential and inflection endings.
// Joining kinds come from UniDic's accent-connection fields (by surface)
// unless the table fixes them.
WordList FunctionWords(SjisEncoder& encoder, const std::map<std::string, std::string>& functionJoining);

// Digits and kanji numerals with their fixed entries, and the か変 forms written in kanji.
WordList NumeralWords(SjisEncoder& encoder);

// Prefixes, suffixes, counters with their sound-change classes, signs, and
// the fixed entries (3, 0)..(3, 44).  `fromLexicon` are UniDic's affixes,
// added after the table's own words up to `limit` words in all.
WordList AffixWords(SjisEncoder& encoder, WordList fromLexicon, std::size_t limit);

// Marks (or adds) the words of fixed entries (0, 0)..(0, 41) in dictionary 0
// and (2, 0)..(2, 8) in dictionary 2.
void AddCommonFixedEntries(SjisEncoder& encoder, WordList& common);
void AddInflectingFixedEntries(SjisEncoder& encoder, WordList& inflecting);

// Puts the everyday reading of common homographs first (日本 ニホン before
// ニッポン, 明日 アシタ before アス): UniDic's costs do not order them, and the
// first alternative is what a word without rules is read as.
void PreferEverydayReadings(SjisEncoder& encoder, WordList& words);

}  // namespace dicbuild

#endif
