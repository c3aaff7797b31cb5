/*
 * Applies the counter sound changes to a chunk's word list in three walks. First, day words after
 * approximate digit pairs are prepared. Second, each counter or place word after a number word is
 * rewritten together with its numeral by the table rules of counter_rules. Third, approximate
 * pairs n, n + 1 are joined into one word. Readings are copied from the words into a CounterPair,
 * changed there, and written back with accents, joining kinds and offsets; words can be merged and
 * removed along the way, and a nonzero code from a word rewrite stops the walk.
 */
#include "analysis/counters.h"

#include "analysis/analysis.h"
#include "analysis/analysis_options.h"
#include "analysis/counter_rules.h"
#include "analysis/dictionary.h"
#include "analysis/number_stage.h"
#include "analysis/parts_of_speech.h"
#include "analysis/word_rewrite.h"

namespace pelorin::analysis {
namespace {

using numbers::Entry;
using numbers::EntryId;
using numbers::Is;
using numbers::IsDigit;
using numbers::IsNumeral;
using numbers::PlaceWordValue;

constexpr Entry kYenWord{3, 1};
constexpr Entry kNinWord{3, 2};
constexpr Entry kMonthWord{3, 5};
constexpr Entry kHourWord{3, 9};
constexpr Entry kHonWord{3, 12};
constexpr Entry kDayWord{3, 16};
constexpr Entry kDayAfterDecimal{3, 31};
constexpr Entry kDayAfterMonth{3, 43};
constexpr Entry kTensWords[] = {{3, 10}, {3, 11}};
constexpr Entry kHundredsWord{3, 18};
constexpr uint8_t kGa = 25, kTsu = 52;
// Written into digitValue when a word stops counting as a numeral value; NumberValue maps it to -1
// because it is not below kValueCount.
constexpr uint8_t kNoValue = 0xFF;

bool IsCounterOrPlace(const Word* w) {
    return w != nullptr && w->partOfSpeech >= 284 && w->partOfSpeech <= kPosPlaceWord;
}
bool IsTensWord(const Word* w) { return Is(w, kTensWords[0]) || Is(w, kTensWords[1]); }

// The numeral value G of a word inside a number: a numeral's own value, a
// place or group word's value; -1 for anything else.
int NumberValue(const Word* w) {
    // Values from kValueCount up, such as a joined pair's 20 + n or kNoValue, give -1, so such a
    // word no longer takes part in a number.
    if (IsNumeral(w)) return w->digitValue < kValueCount ? w->digitValue : -1;
    if (w != nullptr && w->partOfSpeech == kPosPlaceWord) return PlaceWordValue(w);
    return -1;
}
bool IsNumberWord(const Word* w) { return NumberValue(w) >= 0; }
// A number begins after a word that is not part of a number, or after a
// numeral whose mark keeps the two apart (三、四日: サン ヨッカ).
bool BeginsNumber(const Word* w) { return !IsNumberWord(w->prev) || w->prev->phraseMark >= kPhraseBoundary2; }

bool ReadingEndsInGatsu(const Word* w) {
    // Tests the last two mora codes, so any reading ending in ガツ is treated like the month word,
    // not only that dictionary entry.
    return w->moraCount >= 2 && w->reading[w->moraCount - 2] == kGa && w->reading[w->moraCount - 1] == kTsu;
}

int WriteReading(Word* w, const ShortReading& r) { return SetWordReading(w, r.codes, r.length); }

// 二、三日 and 五、六日 read the day plainly (ニサンニチ); three and four stay
// apart before a day (サン ヨッカ).
int PreparePairsBeforeDays(Chunk& chunk) {
    for (Word* w = chunk.words; w != nullptr; w = w->next) {
        Word* second = w->next;
        // Only digits n, n + 1 with n at most 8 qualify: 五 六 before 日 does, 五 七 does not.
        if (!IsDigit(w) || !IsDigit(second) || w->digitValue > 8 || second->digitValue != w->digitValue + 1) continue;
        Word* day = second->next;
        if (!Is(day, kDayWord) && !Is(day, kDayAfterMonth)) continue;
        // For 三 四 the boundary mark makes BeginsNumber treat 四 as starting its own number, so it
        // later takes the day reading alone.
        if (w->digitValue == 3) {
            w->phraseMark = kPhraseBoundary2;
        } else {
            // Other pairs get the day entry read after a decimal, which keeps the day's plain
            // reading.
            const int rc = RefillWord(chunk, day, EntryId(kDayAfterDecimal));
            if (rc != 0) return rc;
        }
    }
    return 0;
}

// Step 6: flat counters after larger numbers, and the day word after a month.
void SettleCounterAccent(Word* counter, int value, int valueBefore, bool numeralBefore, bool inPair) {
    // Only a one-character counter, or one joined with kind 4 and offset 0, is settled; any other
    // counter keeps what the rules gave it.
    if (!(WordLength(counter->id) == 1 || (counter->joiningKind == 4 && counter->accentOffset == 0))) return;
    // E.g. 百十円: value 10 with valueBefore 11 before 円 gives the counter joining kind 1.
    if ((value == kValueTen || value == kValueHundred) && valueBefore >= kValueTen &&
        (Is(counter, kYenWord) || Is(counter, kNinWord))) {
        counter->joiningKind = 1;
    } else if (value == kValueThousand && valueBefore >= 0 && valueBefore <= 9) {
        counter->joiningKind = 1;
    } else if (value >= kValueTenThousand && value <= kValueLastGroup && numeralBefore && !inPair) {
        counter->joiningKind = 1;
    } else if (value == kValueHundredMillion) {
        counter->accentOffset = -1;
    }
}

int DayWordAfterMonth(Chunk& chunk, Word* month) {
    Word* x = month->next;
    // Skips the whole run of number words after the month; only a day word right after that run is
    // refilled.
    if (!IsNumberWord(x)) return 0;
    while (IsNumberWord(x->next)) x = x->next;
    if (!Is(x->next, kDayWord)) return 0;
    return RefillWord(chunk, x->next, EntryId(kDayAfterMonth));
}

// Steps 1 to 6 for one counter or place word after the number word n;
// *folded tells that the counter was folded into the numeral.
int ChangePair(Chunk& chunk, Word* n, Word* counter, bool longVowels, bool* folded) {
    const int value = NumberValue(n);
    // before is the number word ahead of n in the same number, nullptr when n begins it.
    Word* before = BeginsNumber(n) ? nullptr : n->prev;
    CounterPair p;
    p.value = value;
    p.numeralIsDigit = IsDigit(n);
    p.numeralFirst = before == nullptr;
    p.afterDigit = IsDigit(before);
    p.valueBefore = before ? NumberValue(before) : -1;
    p.beforeFirst = before != nullptr && BeginsNumber(before);
    // True for the second digit of a pair such as 三 in 二三; ApplyCounterChanges then skips the
    // accent rule when that digit is 3.
    p.inApproximatePair = IsDigit(before) && before->digitValue + 1 == n->digitValue && before->digitValue <= 8;
    p.hourWord = Is(counter, kHourWord);
    // A missing reading, or one a ShortReading cannot hold, leaves both words unchanged and
    // reports success.
    if (n->reading == nullptr || counter->reading == nullptr || !p.numeral.AssignTerminated(n->reading) ||
        !p.counter.AssignTerminated(counter->reading))
        return 0;
    p.numeralAccent = n->accent;
    p.joiningKind = counter->joiningKind;
    p.accentOffset = counter->accentOffset;
    p.counterAccent = counter->accent;
    // The counter word's counterAccent field supplies the accent rule class.
    const CounterClasses classes{counter->finalChange, counter->initialChange, counter->counterAccent};
    ApplyCounterChanges(p, classes, longVowels);

    int rc = WriteReading(n, p.numeral);
    if (rc == 0) rc = WriteReading(counter, p.counter);
    if (rc != 0) return rc;
    n->accent = static_cast<uint8_t>(p.numeralAccent);
    counter->accent = static_cast<uint8_t>(p.counterAccent);
    counter->joiningKind = static_cast<uint8_t>(p.joiningKind);
    counter->accentOffset = static_cast<int8_t>(p.accentOffset);
    // With kNoValue, NumberValue gives -1 for n, so later counters do not see it as a number.
    if (p.valueCleared) n->digitValue = kNoValue;
    if (p.mergeWithBefore && before != nullptr) {
        // 二十日: the two and the tens word are one word ハツ.
        rc = WriteReading(before, p.numeral);
        if (rc != 0) return rc;
        before->accent = static_cast<uint8_t>(p.numeralAccent);
        // before now spans from its own start to the end of n; the removed n's mark passes to it.
        before->length = static_cast<uint8_t>(n->start + n->length - before->start);
        before->phraseMark = n->phraseMark;
        before->digitValue = kValueTen;
        RemoveWord(chunk, n);
        n = before;
    }
    if (p.counterMerged) {
        // 一日 after a month: one noun ツイタチ over both characters.
        n->length = static_cast<uint8_t>(counter->start + counter->length - n->start);
        n->partOfSpeech = kPosCommonNoun;
        n->phraseMark = counter->phraseMark;
        n->digitValue = kNoValue;
        RemoveWord(chunk, counter);
        *folded = true;
        return 0;
    }
    // Step 5: a tens word after 5, 6 or 8 stays joined to the digit after it.
    if (IsTensWord(counter) && (value == 5 || value == 6 || value == 8) && IsDigit(counter->next) &&
        counter->phraseMark != kPhrasePause)
        counter->phraseMark = kPhraseJoined;
    SettleCounterAccent(counter, value, p.valueBefore, IsNumeral(before), p.inApproximatePair);
    return 0;
}

int ChangeCounters(Chunk& chunk) {
    // Read once per chunk; nonzero writes long vowels with the long-vowel mora.
    const bool longVowels = AnalysisOption(kOptionLongVowelStyle) != 0;
    for (Word* w = chunk.words; w != nullptr;) {
        // Saved first, because ChangePair can remove w itself when it folds the counter into the
        // numeral.
        Word* following = w->next;
        // A tens numeral right before a digit is flat and joined to it (十三: the three accented).
        if (NumberValue(w) == kValueTen && IsDigit(w->next)) {
            w->accent = 0;
            w->phraseMark = kPhraseJoined;
            if (w->next->digitValue == 3) w->next->accent = 1;
        }
        bool folded = false;
        if (IsCounterOrPlace(w) && IsNumberWord(w->prev)) {
            const int rc = ChangePair(chunk, w->prev, w, longVowels, &folded);
            if (rc != 0) return rc;
        }
        // Skipped after folding, because w is no longer in the list.
        if (!folded && w->reading != nullptr && (Is(w, kMonthWord) || ReadingEndsInGatsu(w))) {
            const int rc = DayWordAfterMonth(chunk, w);
            if (rc != 0) return rc;
        }
        w = following;
    }
    return 0;
}

// Second walk: approximate pairs n, n + 1 read as one word.
bool JoinsAsPair(Word* first, Word* second) {
    Word* before = first->prev;
    Word* after = second->next;
    // A pair followed by something other than a counter and then another number word is not
    // joined.
    if (after != nullptr && !(after->partOfSpeech == kPosCounter) && IsNumberWord(after->next)) return false;
    // After a joined tens word (十 二 三) the join is undone with a boundary mark, so the pair reads
    // as a word of its own.
    if (NumberValue(before) == kValueTen && before->phraseMark == kPhraseJoined) {
        before->phraseMark = kPhraseBoundary2;
        return true;
    }
    if (IsNumeral(before) || (before != nullptr && before->partOfSpeech == kPosPlaceWord)) return false;
    // Otherwise 二 三 always joins; other pairs join only before a counter or place word.
    return first->digitValue == 2 ||
           (after != nullptr && (after->partOfSpeech == kPosCounter || after->partOfSpeech == kPosPlaceWord));
}

int JoinApproximatePairs(Chunk& chunk) {
    for (Word* w = chunk.words; w != nullptr; w = w->next) {
        Word* second = w->next;
        // A boundary mark on the first digit, as PreparePairsBeforeDays sets for 三 四 before a day,
        // keeps the pair apart.
        if (!IsDigit(w) || !IsDigit(second) || w->digitValue > 8 || second->digitValue != w->digitValue + 1 ||
            w->phraseMark == kPhraseBoundary2 || !JoinsAsPair(w, second))
            continue;
        const int n = w->digitValue;
        Word* after = second->next;
        const bool counterFollows =
            after != nullptr && (after->partOfSpeech == kPosCounter || after->partOfSpeech == kPosPlaceWord);
        ShortReading a, b;
        if (w->reading == nullptr || second->reading == nullptr || !a.AssignTerminated(w->reading) ||
            !b.AssignTerminated(second->reading))
            continue;
        // The result is not checked: n is already 0..8 here, so it cannot be false.
        ApproximatePairReadings(n, counterFollows, a, b);
        a.AppendAll(b);
        const int rc = WriteReading(w, a);
        if (rc != 0) return rc;
        // E.g. 二三 gets 22; NumberValue gives -1 for values from 20 up.
        w->digitValue = static_cast<uint8_t>(kValueApproximateBase + n);
        w->length = static_cast<uint8_t>(second->start + second->length - w->start);
        w->phraseMark = second->phraseMark;
        // Accent 2 for 六七 and 七八, accent 1 for the other pairs.
        w->accent = (n == 6 || n == 7) ? 2 : 1;
        // Removing second leaves w->next at after, so the walk resumes past the joined pair.
        RemoveWord(chunk, second);
        if (after == nullptr) continue;
        if (after->partOfSpeech == kPosCounter) {
            // Before the day entry read after a decimal, 二三 and 四五 join with kind 4 and offset 0.
            if (Is(after, kDayAfterDecimal) && (n == 2 || n == 4)) {
                after->joiningKind = 4;
                after->accentOffset = 0;
            } else if (Is(after, kHonWord) || after->joiningKind != 4 || after->accentOffset <= 0) {
                after->joiningKind = 1;
            }
        } else if (IsTensWord(after) || Is(after, kHundredsWord)) {
            after->joiningKind = 4;
            // Pairs starting at 1 or 7 take offset 1 before a tens word and 2 before the hundreds
            // word; other pairs take 0.
            after->accentOffset = (n == 1 || n == 7) ? (IsTensWord(after) ? 1 : 2) : 0;
        }
    }
    return 0;
}

}  // namespace

int ApplyCounterSoundChanges(Chunk& chunk) {
    // The order matters: boundary marks from the first walk steer BeginsNumber in the second and
    // the pair test in the third, which also reads the readings the second wrote.
    int rc = PreparePairsBeforeDays(chunk);
    if (rc == 0) rc = ChangeCounters(chunk);
    if (rc == 0) rc = JoinApproximatePairs(chunk);
    return rc;
}

}  // namespace pelorin::analysis
