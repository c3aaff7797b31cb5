// Accent combination: the accent nucleus of every accent phrase, combined
// word by word from the lexical accents (compound nouns, attached function
// words by their joining kind, prefixes), with sequential voicing at
// compound joins.
#pragma once

#include "analysis/word_list.h"

namespace pelorin::analysis {

// Sets phraseAccent and phraseMoraCount of every word (the last word of an
// accent phrase carries the phrase's) and the boundary flags (phrase marks)
// the pair rules decide. Needs chunk.phrases. 0 or a negative code.
int CombineAccents(Chunk& chunk);

}  // namespace pelorin::analysis
