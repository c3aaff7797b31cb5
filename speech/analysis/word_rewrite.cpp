/*
 * Edits a chunk's doubly linked word list and its word records: splicing words in, inserting or
 * refilling them through FillWordRecord, and copying readings into the record heap. A null
 * neighbour in LinkAfter means the front of chunk.words.
 */
#include "analysis/word_rewrite.h"

#include "analysis/analysis.h"
#include "analysis/dictionary.h"
#include "analysis/refine.h"
#include "analysis/work_area.h"

namespace pelorin::analysis {

// The word's own links are overwritten without being read, so it must not still be in a list.
void LinkAfter(Chunk& chunk, Word* after, Word* word) {
    word->prev = after;
    word->next = after ? after->next : chunk.words;
    if (word->next) word->next->prev = word;
    if (after) after->next = word;
    else chunk.words = word;
}

// A first word has a null prev, so the new word goes to the front.
void LinkBefore(Chunk& chunk, Word* before, Word* word) { LinkAfter(chunk, before->prev, word); }

int InsertWord(Chunk& chunk, Word* after, uint32_t id, Word** inserted) {
    Word* word = InsertWordAfter(chunk, after);
    if (word == nullptr) return kStorageExhausted;
    // The new word starts where `after` ends (start 5, length 3 give 8), or at 0 at the front.
    const int start = after ? after->start + after->length : 0;
    const int rc = FillWordRecord(chunk, id, start, 0, WordPos(id), word);
    // A failed fill unlinks the new word so no half-filled record stays in the list.
    if (rc != 0) {
        RemoveWord(chunk, word);
        return rc;
    }
    if (inserted) *inserted = word;
    return 0;
}

int RefillWord(const Chunk& chunk, Word* word, uint32_t id, int partOfSpeech) {
    return FillWordRecord(chunk, id, word->start, word->length, partOfSpeech < 0 ? WordPos(id) : partOfSpeech, word);
}

int SetWordReading(Word* word, const uint8_t* codes, int count) {
    if (count < 0 || count > 255) return kStorageExhausted;
    uint8_t* reading = NewArray<uint8_t>(static_cast<std::size_t>(count) + 1);
    if (reading == nullptr) return kStorageExhausted;
    for (int i = 0; i < count; ++i) reading[i] = codes[i];
    reading[count] = 0;
    word->reading = reading;
    word->moraCount = static_cast<uint8_t>(count);
    return 0;
}

int AppendMora(Word* word, uint8_t code) {
    uint8_t codes[256];
    int n = 0;
    if (word->reading)
        while (n < 254 && word->reading[n] != 0) {
            codes[n] = word->reading[n];
            ++n;
        }
    codes[n++] = code;
    return SetWordReading(word, codes, n);
}

uint16_t FirstChar(const Chunk& chunk, const Word* word) {
    if (word == nullptr || word->length == 0 || word->start >= chunk.length) return 0;
    return chunk.chars[word->start];
}

bool IsChar(const Chunk& chunk, const Word* word, uint16_t code) {
    return word != nullptr && word->length == 1 && FirstChar(chunk, word) == code;
}

bool IsEntry(const Word* word, int dictionary, int n) {
    if (word == nullptr) return false;
    const uint32_t id = FixedEntryId(dictionary, n);
    return id != kNoWord && WithoutFoldedEndings(word->id) == id;
}

}  // namespace pelorin::analysis
