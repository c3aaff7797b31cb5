// The number stage's walk over the word list and the helpers its patterns share.
#include "analysis/numbers.h"

#include "analysis/analysis.h"
#include "analysis/analysis_options.h"
#include "analysis/char_table.h"
#include "analysis/dictionary.h"
#include "analysis/kana.h"
#include "analysis/number_stage.h"
#include "analysis/word_rewrite.h"

namespace pelorin::analysis {
namespace numbers {

uint32_t EntryId(Entry e) { return FixedEntryId(e.dictionary, e.n); }
bool Is(const Word* w, Entry e) { return IsEntry(w, e.dictionary, e.n); }

bool IsNumeral(const Word* w) { return w != nullptr && w->partOfSpeech == kPosNumeral; }
bool IsDigit(const Word* w) { return IsNumeral(w) && w->digitValue <= 9; }

// Only the first character's class decides; a word of length zero is never Latin.
bool IsLatin(const Chunk& chunk, const Word* w) {
    return w != nullptr && w->length > 0 && CharClass(FirstChar(chunk, w)) == kClassLatin;
}

bool IsCharWord(const Chunk& chunk, const Word* w, uint16_t code) { return IsChar(chunk, w, code); }

bool IsCounterLike(const Word* w) { return w != nullptr && w->partOfSpeech >= 284 && w->partOfSpeech <= 290; }

namespace {

struct PlaceWord {
    Entry entry;
    int value;  // numeral value G of the counter rules
    int power;  // power of ten
};
// 十 has two entries, (3, 10) and (3, 11), both with value 10 and power 1; each lookup returns the
// first row that matches.
constexpr PlaceWord kPlaceWords[] = {
    {{3, 10}, 10, 1}, {{3, 11}, 10, 1},  {{3, 18}, 11, 2}, {{3, 13}, 12, 3},  {{3, 23}, 13, 4},
    {{3, 3}, 14, 8},  {{3, 15}, 15, 12}, {{3, 4}, 16, 16}, {{3, 24}, 17, 20},
};

}  // namespace

int PlaceWordValue(const Word* w) {
    for (const PlaceWord& p : kPlaceWords)
        if (Is(w, p.entry)) return p.value;
    return -1;
}

int PlaceWordPower(const Word* w) {
    for (const PlaceWord& p : kPlaceWords)
        if (Is(w, p.entry)) return p.power;
    return 0;
}

// Skips (3, 10), so power 1 yields the id of (3, 11); a power not in the table, such as 5, yields
// kNoWord.
uint32_t PlaceWordId(int power) {
    for (const PlaceWord& p : kPlaceWords)
        if (p.power == power && !(p.entry.dictionary == 3 && p.entry.n == 10)) return EntryId(p.entry);
    return kNoWord;
}

// `first` must not be null; the walk stops at the first word that is not part of speech 30.
Word* NumeralRunEnd(Word* first) {
    Word* last = first;
    while (IsNumeral(last->next)) last = last->next;
    return last;
}

Word* NumeralRunStart(Word* last) {
    Word* first = last;
    while (IsNumeral(first->prev)) first = first->prev;
    return first;
}

// Reads the digits from first up to last, so last must follow first in the list. For example, １ ２
// ３ gives 123, while a fifth digit, or a numeral whose digitValue is above 9, gives 9999 at once.
int RunValue(const Word* first, const Word* last) {
    int value = 0, digits = 0;
    for (const Word* w = first;; w = w->next) {
        if (!IsDigit(w) || ++digits > 4) return 9999;
        value = value * 10 + w->digitValue;
        if (w == last) break;
    }
    return value;
}

// Stops at `last`, so ０ ０ ７ leaves ７ and ０ ０ ０ leaves one ０; *first is advanced before each word
// is removed.
void DeleteLeadingZeros(Chunk& chunk, Word** first, Word* last) {
    while (*first != last && IsDigit(*first) && (*first)->digitValue == 0) {
        Word* zero = *first;
        *first = zero->next;
        RemoveWord(chunk, zero);
    }
}

namespace {

// The spelled-out reading of a "～" read aloud: カラ.
constexpr uint8_t kKara[] = {15, 110};

// Rule 2: 第 before a number: flat, and nothing else applies to it.
bool IsQuantityPrefixBeforeNumber(const Word* w) {
    // Matches 第, then a digit, then a word of part of speech below 7 (0..6, the nouns). It also
    // matches 第, １, ０ and then such a word.
    if (!Is(w, kQuantityPrefix) || !IsDigit(w->next)) return false;
    const Word* after = w->next->next;
    if (after != nullptr && after->partOfSpeech < 7) return true;
    return w->next->digitValue == 1 && IsDigit(after) && after->digitValue == 0 && after->next != nullptr &&
           after->next->partOfSpeech < 7;
}

// Rule 4i: a silent separator between two words is a pause.
void MarkTelephoneSeparator(const Chunk& chunk, Word* w) {
    if (!Is(w, kTelephoneSeparator) || w->prev == nullptr || w->next == nullptr) return;
    // Marks the word before the separator: kPhrasePause when that word is Latin, kPhrasePause2
    // otherwise.
    w->prev->phraseMark = IsLatin(chunk, w->prev) ? kPhrasePause : kPhrasePause2;
}

using Pattern = int (*)(Chunk&, Word*, Word**);

// The patterns of rule 4, tried in this order while signs are not all read.
constexpr Pattern kSignPatterns[] = {
    ReadTelephoneNumber, ReadAddressNumbers, ReadRange,     ReadTime,    ReadMorningOrAfternoon,
    ReadFractionWord,    ReadDateOrFraction, ReadDayOfWeek, ReadDecimal, MoveCurrencySign,
};

int FirstPass(Chunk& chunk) {
    for (Word* w = chunk.words; w != nullptr;) {
        // The next word is taken before any pattern runs, because a pattern may rewrite the list;
        // a pattern that applies overwrites it.
        Word* resume = w->next;
        if (IsCharWord(chunk, w, kCharWave) && !SignNotRead(kCharWave)) {
            // A non-zero code from the reading filler ends the pass.
            const int rc = SetWordReading(w, kKara, 2);
            if (rc != 0) return rc;
        }
        if (IsQuantityPrefixBeforeNumber(w)) {
            // Flattens 第 and goes straight to the next word, so no pattern sees this word.
            w->accent = 0;
            w = resume;
            continue;
        }
        int rc = kNotApplied;
        if (AnalysisOption(kOptionReadMDate) != 0 && IsLatin(chunk, w)) rc = ReadEnglishDate(chunk, w, &resume);
        // The sign patterns run only when kOptionReadAllSigns is 0; the first result other than
        // kNotApplied stops the loop.
        if (rc == kNotApplied && AnalysisOption(kOptionReadAllSigns) == 0) {
            for (Pattern pattern : kSignPatterns) {
                rc = pattern(chunk, w, &resume);
                if (rc != kNotApplied) break;
            }
            // A telephone separator is marked as a pause only when no pattern took the word.
            if (rc == kNotApplied) MarkTelephoneSeparator(chunk, w);
        }
        // A negative analysis code stops the pass; kApplied continues from the word the pattern
        // stored.
        if (rc < 0) return rc;
        w = resume;
    }
    return 0;
}

}  // namespace
}  // namespace numbers

int ReadNumbers(Chunk& chunk) {
    const int rc = numbers::FirstPass(chunk);
    // The digit runs are read only after the first pass returns 0.
    if (rc != 0) return rc;
    return numbers::ReadDigitRuns(chunk);
}

}  // namespace pelorin::analysis
