// Accent combination: the accent nucleus of every accent phrase, combined
// word by word from the lexical accents (compound nouns, attached function
// words by their joining kind, prefixes), with sequential voicing at
// compound joins.
//
// Example: 東京 (トーキョー, flat) + 都庁 (トチョー, accent 1) is the compound
// トーキョートチョー with its nucleus after mora 5 (4 + 1); 橋 (ハシ, accent 2)
// + が (joining kind 0) keeps it: ハシガ, nucleus after mora 2.
#pragma once

#include "analysis/word_list.h"

namespace pelorin::analysis {

// Sets phraseAccent and phraseMoraCount of every word (the last word of an
// accent phrase carries the phrase's: the nucleus as a 1-based mora over the
// concatenated readings of the accent phrase, 0 flat, and its mora count) and
// the boundary flags (phrase marks) that the pair rules decide; gives voiced
// (and, with the nasal option, nasal) first morae to compound parts that take
// sequential voicing. Needs chunk.phrases (BuildPhrases). Returns 0.
int CombineAccents(Chunk& chunk);

// The accent that the combination gives over the words first..last taken as
// one accent phrase, without changing marks or readings; *moraCount
// receives their mora count. Used where words are merged into one (a verb
// form taken as a noun: 帰 + り → 帰り).
int CombinedAccent(const Chunk& chunk, const Word* first, const Word* last, int* moraCount);

}  // namespace pelorin::analysis
