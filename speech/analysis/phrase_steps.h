// The named steps behind BuildPhrases, each in a file of its own, run in
// this order on one chunk. Each returns 0 or kStorageExhausted.
#pragma once

#include "analysis/word_list.h"

namespace pelorin::analysis {

// Cuts the word list into phrases and classifies each (phrases.cpp).
int CutPhrases(Chunk& chunk);
// A continuative verb phrase and the verb phrase after it become one verb
// (compound_verbs.cpp).
int MergeCompoundVerbs(Chunk& chunk);
// Verb forms used as nouns become nouns; adjective stems without an
// adjective ending become nouns; nouns join the verb after them (verb_nouns.cpp).
int TurnVerbFormsIntoNouns(Chunk& chunk);
void FlattenAdjectiveHeads(Chunk& chunk);
void JoinNounsBeforeVerbs(Chunk& chunk);
// Runs of noun phrases are cut into accent phrases (noun_accent_phrases.cpp).
void CutNounRuns(Chunk& chunk);

}  // namespace pelorin::analysis
