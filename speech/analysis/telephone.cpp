// Telephone numbers (０３－１２３４－５６７８ read digit by digit in groups,
// ０９０１２３４５６７８ grouped 3, 4, 4) and address numbers (千代田区１－２－３,
// the hyphens read ノ).
#include "analysis/analysis_options.h"
#include "analysis/number_patterns.h"
#include "analysis/number_stage.h"
#include "analysis/word_rewrite.h"

namespace pelorin::analysis::numbers {
namespace {

// Separators inside a telephone number: the hyphen word, the silent
// separator, and the long and the dash marks written for a hyphen.
bool IsTelephoneSeparator(const Chunk& chunk, const Word* w) {
    return Is(w, kHyphenWord) || Is(w, kTelephoneSeparator) || IsCharWord(chunk, w, kCharLongMark) ||
           IsCharWord(chunk, w, kCharDash);
}

// Where the telephone reading of a run of digits and separators may start:
// a digit that does not continue a number, a hyphenated run, a decimal or a
// thousands group, nor follow 第.
bool StartsTelephoneRun(const Chunk& chunk, const Word* w) {
    if (!IsDigit(w)) return false;
    const Word* p = w->prev;
    return !(IsDigit(p) || IsTelephoneSeparator(chunk, p) || Is(p, kQuantityPrefix) ||
             IsCharWord(chunk, p, kCharPeriod) || IsCharWord(chunk, p, kCharComma));
}

}  // namespace

int ReadTelephoneNumber(Chunk& chunk, Word* w, Word** resume) {
    const int option = AnalysisOption(kOptionReadTel);
    if (option == 0 || !StartsTelephoneRun(chunk, w)) return kNotApplied;
    // Measure the run: digits per group, the first four digits, the separators.
    int groups[kMaxTelephoneGroups] = {};
    int groupCount = 1, digitCount = 0;
    uint8_t firstDigits[4] = {9, 9, 9, 9};
    Word* last = w;
    for (Word* x = w; x != nullptr; x = x->next) {
        if (IsDigit(x)) {
            if (digitCount < 4) firstDigits[digitCount] = x->digitValue;
            ++digitCount;
            ++groups[groupCount - 1];
            last = x;
        } else if (IsTelephoneSeparator(chunk, x) && IsDigit(x->next) && groupCount < kMaxTelephoneGroups) {
            ++groupCount;
        } else {
            break;
        }
    }
    int readGroups[kMaxTelephoneGroups + 1] = {};
    int readCount = TelephoneGroups(firstDigits, digitCount, groups, groupCount, readGroups);
    if (readCount == 0) {
        if (option != 1) return kNotApplied;
        for (int i = 0; i < groupCount; ++i) readGroups[i] = groups[i];
        readCount = groupCount;
    }
    *resume = last->next;
    // Separators go; the group ends become pauses as the digits are read.
    for (Word* x = w; x != last;) {
        Word* next = x->next;
        if (!IsDigit(x)) RemoveWord(chunk, x);
        x = next;
    }
    const int rc = ReadDigitsSingly(chunk, w, digitCount, readGroups, readCount, true, false);
    return rc == 0 ? kApplied : rc;
}

int ReadAddressNumbers(Chunk& chunk, Word* w, Word** resume) {
    if (!Is(w, kHyphenWord) || !IsDigit(w->prev) || !IsDigit(w->next)) return kNotApplied;
    Word* first = NumeralRunStart(w->prev);
    // Before the numbers: nothing but nouns, numerals and suffixes back to a
    // proper noun or place name (東京都千代田区１－２).
    bool place = false;
    for (const Word* p = first->prev; p != nullptr; p = p->prev) {
        const int pos = p->partOfSpeech;
        if (Is(p, kAddressStop)) break;
        if ((pos >= kPosProperNoun && pos <= kPosGivenName) || pos == kPosPlaceSuffix) {
            place = true;
            break;
        }
        if (!(pos <= 3 || pos == kPosNumeral || pos == kPosNumeralSingly || (pos >= 277 && pos <= 291))) break;
    }
    if (!place) return kNotApplied;
    // One to three hyphens, each followed by digits.
    Word* hyphens[3];
    int count = 0;
    Word* end = w->prev;
    for (Word* h = w; count < 3 && Is(h, kHyphenWord) && IsDigit(h->next); h = end->next) {
        hyphens[count++] = h;
        end = NumeralRunEnd(h->next);
    }
    w->prev->phraseMark = kPhrasePause2;
    for (int i = 0; i < count; ++i) {
        const int rc = RefillWord(chunk, hyphens[i], EntryId(kAddressLink));
        if (rc != 0) return rc;
        hyphens[i]->phraseMark = kPhrasePause0;
    }
    *resume = end->next;
    return kApplied;
}

}  // namespace pelorin::analysis::numbers
