// Phrases, dependencies and pauses: groups the word list into phrases,
// merges compound verbs, turns verb forms used as nouns into nouns, cuts
// runs of nouns into accent phrases, joins phrases by rule, finds what each
// phrase modifies and places pauses so that no breath group is too long.
//
// Call order (each after the one before, on the same chunk): BuildPhrases,
// JoinPhrases, FindDependencies, PlaceBreathGroups, then CombineAccents
// (accent.h). Every phrase mark that these stages set is written both to the
// phrase and to its last word, which is where the symbol builder reads it.
//
// Example: 「東京の大きな駅に行く」 gives the phrases [東京 の] [大きな]
// [駅 に] [行 く]; [東京 の] and [大きな] modify [駅 に], which modifies [行 く].
#pragma once

#include "analysis/word_list.h"

namespace pelorin::analysis {

// What the last particle of a phrase makes of it (Phrase::particleKind); a
// head accepts dependents by a bit mask of these kinds.
enum ParticleKind : int {
    kKindGa = 0,        // が (and は, も)
    kKindWo = 1,        // を, など, ばかり, ほど
    kKindNi = 2,        // に, へ
    kKindDe = 3,        // で, にて, でも
    kKindTo = 4,        // と
    kKindKara = 5,      // から
    kKindMade = 6,      // まで
    kKindYori = 7,      // より
    kKindNo = 8,        // の
    kKindParallel = 9,  // や, と and other parallel particles
    kKindBare = 10,     // a noun without particle (or with a suffix)
    kKindOther = 11,    // anything else: the particle code alone says what it modifies
};

// The particle code (Phrase::particleCode) is a bit mask of the accent
// classes of the phrases this one may modify: bit c set = class c.
inline constexpr int kCodeNouns = 1 << 1;                                     // 2
inline constexpr int kCodePredicates = (1 << 3) | (1 << 4) | (1 << 5);        // 56
inline constexpr int kCodeNounsAndPredicates = kCodePredicates | kCodeNouns;  // 58 (の)

// Steps 1 to 3: phrases, compound verbs, verb forms used as nouns, adjective
// heads, nouns before verbs, accent phrases of noun runs. Fills chunk.phrases.
// 0 or kStorageExhausted.
int BuildPhrases(Chunk& chunk);
// Step 4: joining strengths and the boundary rules. 0.
int JoinPhrases(Chunk& chunk);
// Step 5: the target phrase of every phrase. 0.
int FindDependencies(Chunk& chunk);
// Step 6: pauses after continuative forms and the breath-group limit
// (PhraseLimit(), analysis_options.h). 0.
int PlaceBreathGroups(Chunk& chunk);

}  // namespace pelorin::analysis
