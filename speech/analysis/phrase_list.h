// What the phrase stages share: walking and changing the phrase list, phrase
// marks, the classification of a phrase by its function words, and merging a
// span of words into one temporary word.
#pragma once

#include <cstdint>

#include "analysis/parts_of_speech.h"
#include "analysis/word_list.h"

namespace pelorin::analysis {

// Sets the mark of a phrase and of its last word (the two always agree).
void SetPhraseMark(Phrase& phrase, int mark);
// The phrase mark as its last word carries it.
inline int MarkOf(const Phrase& phrase) { return phrase.last ? phrase.last->phraseMark : phrase.mark; }

// Changes a word's part of speech; its accent class follows the new one
// (unchanged when no dictionary is loaded).
void ChangePartOfSpeech(Word& word, int partOfSpeech);

// True when the word is fixed entry n of the dictionary.
bool IsFixedEntry(const Word* word, int dictionary, int n);

// The word after `word` inside the phrase, nullptr after its last word.
inline Word* NextInPhrase(const Phrase& phrase, const Word* word) { return word == phrase.last ? nullptr : word->next; }

// Nuclei a verb stem may carry past its own reading, in its ending: 関する
// is カン + スル with the nucleus after mora 3 (カンス'ル).
inline constexpr int kStemAccentReach = 3;

// A word's lexical accent as a mora position: values past its reading (no
// accent, an explicit-accent marker) count as flat, except a verb stem's
// nucleus in its ending.
inline int LexicalAccent(const Word& word) {
    if (word.accent <= word.moraCount) return word.accent;
    const bool inEnding = word.accentClass == kAccentVerb && word.accent <= word.moraCount + kStemAccentReach;
    return inEnding ? word.accent : 0;
}

// Sums the mora counts of the words first..last.
int CountMorae(const Word* first, const Word* last);

// Accent class, particle code and kind and topic flag of a phrase, from its
// head and its function words (the rules of the phrase-cutting step).
void ClassifyPhrase(Phrase& phrase);

// Removes a phrase record from the list; its words stay in the word list.
void UnlinkPhrase(Chunk& chunk, Phrase& phrase);
void RenumberPhrases(Chunk& chunk);

// Replaces the words first..last (linked, first before last) by one
// temporary word over their span: the readings joined, the given part of
// speech and accent, the last word's mark; `first`'s record is kept and the
// others are unlinked from the word list. Returns kOk, kMergeNotPossible
// when the span or the joined reading exceeds 255 (nothing changed), or
// kStorageExhausted.
inline constexpr int kMergeNotPossible = 1;
int MergeWords(Chunk& chunk, Word* first, Word* last, int partOfSpeech, int accent);

}  // namespace pelorin::analysis
