// Rewrites of a chunk's word list shared by the stages that rewrite it (numbers,
// signs, counters): unlinking and relinking words, inserting dictionary words
// that cover no text (the 時 of "12:30"), refilling a word as another entry,
// and giving a word a reading of its own. Records come from the work area.
#pragma once

#include <cstdint>

#include "analysis/word_list.h"
#include "analysis/word_list_edit.h"

namespace pelorin::analysis {

// (Words are unlinked with RemoveWord of word_list_edit.h.)
// Links an unlinked word after `after`; nullptr puts it at the front.
void LinkAfter(Chunk& chunk, Word* after, Word* word);
// Links an unlinked word before `before` (which is in the list).
void LinkBefore(Chunk& chunk, Word* before, Word* word);

// A new word for `id` linked after `after` (nullptr: at the front), covering
// no text (its start is where `after` ends, its length 0), filled as the
// dictionary word with its own part of speech. 0, kStorageExhausted, or the
// code of the word filler.
int InsertWord(Chunk& chunk, Word* after, uint32_t id, Word** inserted);
// Refills a word as `id` over its own span, with the part of speech of `id`
// (partOfSpeech < 0) or the one given.
int RefillWord(const Chunk& chunk, Word* word, uint32_t id, int partOfSpeech = -1);

// Replaces a word's reading with a copy of count mora codes. 0 or kStorageExhausted.
int SetWordReading(Word* word, const uint8_t* codes, int count);
// Appends one mora to a word's reading. 0 or kStorageExhausted.
int AppendMora(Word* word, uint8_t code);

// The first character of a word in the chunk; 0 for a word that covers no text.
uint16_t FirstChar(const Chunk& chunk, const Word* word);
// True for a one-character word written as `code`.
bool IsChar(const Chunk& chunk, const Word* word, uint16_t code);
// True when the word is fixed entry n of a dictionary.
bool IsEntry(const Word* word, int dictionary, int n);

}  // namespace pelorin::analysis
