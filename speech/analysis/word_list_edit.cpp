/*
 * Links and unlinks Word records in a chunk's doubly linked word list, keeping chunk.words on the
 * first word, and answers questions about the characters a word covers. SpanOf clips a start and
 * length to the chunk so the span tests never read past chunk.length, and each span test is false
 * for an empty span.
 */
#include "analysis/word_list_edit.h"

#include "analysis/kana.h"
#include "analysis/work_area.h"

namespace pelorin::analysis {

Word* InsertWordAfter(Chunk& chunk, Word* after) {
    Word* word = NewRecord<Word>();
    if (word == nullptr) return nullptr;
    word->prev = after;
    // With no predecessor the new word takes the old head as its next and becomes the head below.
    word->next = after ? after->next : chunk.words;
    if (word->next) word->next->prev = word;
    if (after) after->next = word;
    else chunk.words = word;
    return word;
}

void RemoveWord(Chunk& chunk, Word* word) {
    if (word->prev) word->prev->next = word->next;
    else if (chunk.words == word) chunk.words = word->next;
    if (word->next) word->next->prev = word->prev;
    word->next = word->prev = nullptr;
}

WordSpan SpanOf(const Chunk& chunk, int start, int length) {
    WordSpan span;
    if (chunk.chars == nullptr || start < 0 || start >= chunk.length || length <= 0) return span;
    span.chars = chunk.chars + start;
    // Example: a chunk of length 10 with start 8 and length 5 gives a span of 2.
    span.length = length < chunk.length - start ? length : chunk.length - start;
    return span;
}

WordSpan SpanOf(const Chunk& chunk, const Word& word) { return SpanOf(chunk, word.start, word.length); }

bool IsKanaSpan(WordSpan span) {
    if (span.length == 0 || !(IsHiragana(span.chars[0]) || IsKatakana(span.chars[0]))) return false;
    for (int i = 1; i < span.length; ++i) {
        const uint16_t c = span.chars[i];
        if (!IsHiragana(c) && !IsKatakana(c) && c != kLongVowelSign) return false;
    }
    return true;
}

bool IsKatakanaSpan(WordSpan span) {
    if (span.length == 0 || !IsKatakana(span.chars[0])) return false;
    for (int i = 1; i < span.length; ++i)
        if (!IsKatakana(span.chars[i]) && span.chars[i] != kLongVowelSign) return false;
    return true;
}

bool SpanHasClass(WordSpan span, int charClass) {
    if (span.length == 0) return false;
    for (int i = 0; i < span.length; ++i)
        if (CharClass(span.chars[i]) != charClass) return false;
    return true;
}

}  // namespace pelorin::analysis
