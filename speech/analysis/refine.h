// Word-list refinement: one id per word, every word read (reading, accent,
// attributes, phrase mark), folded endings and dictionary phrases expanded,
// honorific prefixes read ゴ or オ, unknown characters joined into words.
#pragma once

#include <cstdint>

#include "analysis/word_list.h"

namespace pelorin::analysis {

// Right after the lattice: preferred alternatives, homograph selection,
// expansion and the honorific prefix. 0, kStorageExhausted, or kRefused when
// a dictionary phrase cannot be expanded.
int RefineWordList(Chunk& chunk);

// The first word-list stage: unknown words and compounds. 0 or kStorageExhausted.
int FixUnknownWords(Chunk& chunk);

// Sets the id, part of speech, reading, accent fields and attributes of one
// word, then its phrase mark (PhraseBoundary). The reading is taken from the
// work area. 0 or kStorageExhausted.
int FillWordRecord(const Chunk& chunk, uint32_t id, int start, int length, int partOfSpeech, Word* word);

// The phrase mark of a word towards the next one (0 joined, 1 accent-phrase
// boundary, 3 at the end of the list), from the two parts of speech. Sets
// word->phraseMark and returns it; a boundary keeps a pause mark (3..5) the
// word already had.
int PhraseBoundary(Word* word);

}  // namespace pelorin::analysis
