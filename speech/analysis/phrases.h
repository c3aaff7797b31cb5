// Phrases, dependencies and pauses: groups the word list into phrases,
// merges compound verbs, turns verb forms used as nouns into nouns, cuts
// runs of nouns into accent phrases, joins phrases by rule, finds what each
// phrase modifies and places pauses so that no breath group is too long.
#pragma once

#include "analysis/word_list.h"

namespace pelorin::analysis {

// Steps 1 to 3: phrases, compound verbs, verb forms used as nouns, adjective
// heads, nouns before verbs, accent phrases of noun runs. Fills chunk.phrases.
int BuildPhrases(Chunk& chunk);
// Step 4: joining strengths and the boundary rules.
int JoinPhrases(Chunk& chunk);
// Step 5: the target phrase of every phrase.
int FindDependencies(Chunk& chunk);
// Step 6: pauses after continuative forms and the breath-group limit.
int PlaceBreathGroups(Chunk& chunk);

}  // namespace pelorin::analysis
