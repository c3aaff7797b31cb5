// Homograph selection: picks one id for every word that the lattice left with
// several alternatives, by the co-occurrence and sequence rules of the
// dictionary's homograph section.
//
// The rules belong to words, named by their unified word number
// (UnifiedWordNumber). A co-occurrence rule rewards its word when one of its
// items appears within seven words; a sequence rule rewards it when the words
// around it spell the rule's items in order (方 read カタ after a verb's
// continuative form: 書き方, 食べ方). Alternatives without rules are settled at
// once: the first one, or for a word written in kana the first alternative the
// dictionary prefers in kana.
#pragma once

#include "analysis/word_list.h"

namespace pelorin::analysis {

// Words within this distance of an ambiguous word take part in its rules; a
// window of ambiguous words closes after this many words without rules.
inline constexpr int kHomographReach = 7;
// The combinations of alternatives tried for one window stay below this.
inline constexpr int kHomographCombinationLimit = 1000;

// Leaves every word of the list with one id (alternativeCount 1, no
// alternative list): id and partOfSpeech become the chosen alternative's.
void SelectHomographs(Chunk& chunk);

}  // namespace pelorin::analysis
