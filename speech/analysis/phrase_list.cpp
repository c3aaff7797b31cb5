/*
 * Helpers shared by the phrase stages. The phrase mark is written to both the phrase and its last
 * word, and the phrase list is kept linked and numbered. MergeWords folds a run of linked words
 * into a temporary word that takes over the first word's record.
 */
#include "analysis/phrase_list.h"

#include "analysis/analysis.h"
#include "analysis/char_table.h"
#include "analysis/dictionary.h"
#include "analysis/temporary_words.h"
#include "analysis/work_area.h"

namespace pelorin::analysis {

void SetPhraseMark(Phrase& phrase, int mark) {
    phrase.mark = mark;
    if (phrase.last) phrase.last->phraseMark = static_cast<uint8_t>(mark);
}

void ChangePartOfSpeech(Word& word, int partOfSpeech) {
    word.partOfSpeech = static_cast<uint16_t>(partOfSpeech);
    PartOfSpeechInfo info{};
    // The accent class changes only when the part-of-speech lookup succeeds; otherwise the old
    // class stays.
    if (GetPartOfSpeechInfo(partOfSpeech, &info)) word.accentClass = info.compareClass;
}

bool IsFixedEntry(const Word* word, int dictionary, int n) {
    if (word == nullptr) return false;
    const uint32_t id = FixedEntryId(dictionary, n);
    // Checking kNoWord keeps a missing fixed entry from matching any word.
    return id != kNoWord && WithoutFoldedEndings(word->id) == id;
}

int CountMorae(const Word* first, const Word* last) {
    int morae = 0;
    // The walk stops at `last`, or at the end of the list if `last` is never reached.
    for (const Word* w = first; w; w = w->next) {
        morae += w->moraCount;
        if (w == last) break;
    }
    return morae;
}

void UnlinkPhrase(Chunk& chunk, Phrase& phrase) {
    if (phrase.prev) phrase.prev->next = phrase.next;
    else chunk.phrases = phrase.next;
    if (phrase.next) phrase.next->prev = phrase.prev;
    phrase.next = phrase.prev = nullptr;
}

void RenumberPhrases(Chunk& chunk) {
    int number = 0;
    // Numbers run from 0 in list order, so they must be redone after unlinking.
    for (Phrase* p = chunk.phrases; p; p = p->next) p->number = number++;
}

int MergeWords(Chunk& chunk, Word* first, Word* last, int partOfSpeech, int accent) {
    // Example: first starts at 4, last starts at 7 with length 2, so the span is 5 characters.
    const int span = last->start + last->length - first->start;
    int morae = 0;
    for (const Word* w = first;; w = w->next) {
        morae += w->moraCount;
        if (w == last) break;
    }
    // These limits are checked before anything is allocated or changed, so a refusal leaves the
    // words intact.
    if (span < 1 || span > 255 || morae > 255 || chunk.chars == nullptr) return kMergeNotPossible;

    uint8_t* reading = NewArray<uint8_t>(static_cast<std::size_t>(morae) + 1);
    if (reading == nullptr) return kStorageExhausted;
    int n = 0;
    for (const Word* w = first;; w = w->next) {
        // Copying stops at a 0 byte or a missing reading, so n may be below morae; moraCount takes
        // n.
        for (int i = 0; i < w->moraCount && w->reading && w->reading[i] != 0; ++i) reading[n++] = w->reading[i];
        if (w == last) break;
    }
    reading[n] = 0;

    const int64_t id = AddTemporaryWord(chunk.chars, first->start, span, partOfSpeech, reading, accent);
    if (id == kStorageExhausted) return kStorageExhausted;
    if (id < 0) return kMergeNotPossible;

    first->id = static_cast<uint32_t>(id);
    first->alternatives = nullptr;
    first->alternativeCount = 1;
    ChangePartOfSpeech(*first, partOfSpeech);
    first->length = static_cast<uint8_t>(span);
    first->reading = reading;
    first->moraCount = static_cast<uint8_t>(n);
    first->accent = static_cast<uint8_t>(accent);
    first->phraseMark = last->phraseMark;
    // Words after first up to last are bypassed in the list, not freed.
    first->next = last->next;
    if (last->next) last->next->prev = first;
    return kOk;
}

}  // namespace pelorin::analysis
