// Inserting and removing words of a chunk's word list, keeping the next and
// prev links (and chunk.words, the head) consistent.
#pragma once

#include "analysis/word_list.h"

namespace pelorin::analysis {

// A new empty word from the work area, linked right after `after` (at the
// head of the list when `after` is nullptr). nullptr when the work area is
// exhausted; the list is then unchanged.
Word* InsertWordAfter(Chunk& chunk, Word* after);

// Unlinks a word from the list (its storage is forgotten with the analysis).
void RemoveWord(Chunk& chunk, Word* word);

// The id of a chosen alternative, keeping the endings folded into the word's
// current id when the alternative carries none of its own (the endings are
// part of the text the word covers, whichever reading it takes).
constexpr uint32_t KeepFoldedEndings(uint32_t chosen, uint32_t current) {
    return (chosen & kFoldedBitsMask) != 0 ? chosen : chosen | (current & kFoldedBitsMask);
}

// Characters of the chunk that a word covers, clipped to the chunk.
struct WordSpan {
    const uint16_t* chars = nullptr;
    int length = 0;
};
WordSpan SpanOf(const Chunk& chunk, const Word& word);
WordSpan SpanOf(const Chunk& chunk, int start, int length);

// The whole span is hiragana or katakana ("ー" allowed after the first).
bool IsKanaSpan(WordSpan span);
// The whole span is katakana ("ー" allowed after the first).
bool IsKatakanaSpan(WordSpan span);
// Every character of the span has the given character class.
bool SpanHasClass(WordSpan span, int charClass);

}  // namespace pelorin::analysis
