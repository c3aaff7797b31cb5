// Times (１２：３０ → 十二 時 三十 分, ９ＰＭ → 午後 九 時), ratios (３：７２
// → 三 対 七十二), dates and fractions (１２／２５ → 十二 月 二十五 日,
// ２／３０ → 三十 分 の 二), ranges with "～" and a weekday between brackets.
#include "analysis/analysis_options.h"
#include "analysis/char_table.h"
#include "analysis/dictionary.h"
#include "analysis/number_patterns.h"
#include "analysis/number_stage.h"
#include "analysis/refine.h"
#include "analysis/word_rewrite.h"

namespace pelorin::analysis::numbers {
namespace {

// The first and last word, inclusive, of one run of consecutive numeral words.
struct Run {
    Word* first = nullptr;
    Word* last = nullptr;
};

// Run builders: from a known end, the start is found by NumeralRunStart, and from a known start,
// the end by NumeralRunEnd; Value reads the run as one number.
Run RunEndingAt(Word* last) { return Run{NumeralRunStart(last), last}; }
Run RunStartingAt(Word* first) { return Run{first, NumeralRunEnd(first)}; }
int Value(const Run& r) { return RunValue(r.first, r.last); }

// Scans dictionary 3 entries from kFirstMorningWord through kLastAfternoonWord, so it is true for
// both ＡＭ and ＰＭ words; IsAfternoonWord narrows the range to the afternoon part.
bool IsMorningWord(const Word* w) {
    for (int n = kFirstMorningWord; n <= kLastAfternoonWord; ++n)
        if (IsEntry(w, 3, n)) return true;
    return false;
}

bool IsAfternoonWord(const Word* w) {
    for (int n = kFirstAfternoonWord; n <= kLastAfternoonWord; ++n)
        if (IsEntry(w, 3, n)) return true;
    return false;
}

// ＡＭ / ＰＭ after a time or an hour become 午前 / 午後 in front of the number.
int MoveMorningWordBefore(Chunk& chunk, Word* word, Word* numberFirst) {
    // The entry is chosen before the word is moved. The word is unlinked, relinked in front of the
    // number's first word and refilled, so ９ＰＭ ends up as 午後 followed by the hour digits.
    const uint32_t id = EntryId(IsAfternoonWord(word) ? kAfternoonBefore : kMorningBefore);
    RemoveWord(chunk, word);
    LinkBefore(chunk, numberFirst, word);
    return RefillWord(chunk, word, id);
}

}  // namespace

int ReadRange(Chunk& chunk, Word* w, Word** resume) {
    if (!IsCharWord(chunk, w, kCharWave) || w->prev == nullptr || w->next == nullptr) return kNotApplied;
    // The family-name case applies only when the wave sign is read aloud; the number case applies
    // either way, whenever a digit follows a numeral or counter.
    const bool beforePlaceName = !SignNotRead(kCharWave) && w->next->partOfSpeech == kPosFamilyName;
    // １～３, １０時～１２時: a range of numbers reads から whether or not the sign
    // itself is read, and is never taken for a long vowel.
    const bool numberRange = IsDigit(w->next) && (IsNumeral(w->prev) || IsCounterLike(w->prev));
    if (!beforePlaceName && !numberRange) return kNotApplied;
    const int rc = RefillWord(chunk, w, EntryId(kRangeParticle), kPosCaseKara);
    if (rc != 0) return rc;
    // Joins the word before the range particle into one phrase with it.
    w->prev->phraseMark = kPhraseJoined;
    *resume = w->next;
    return kApplied;
}

int ReadTime(Chunk& chunk, Word* w, Word** resume) {
    const int option = AnalysisOption(kOptionReadTime);
    if (option == 0 || !IsCharWord(chunk, w, kCharColon) || !IsNumeral(w->prev) || !IsNumeral(w->next))
        return kNotApplied;
    // Hours end just before the colon and minutes start just after it. Seconds are taken only when
    // a second colon is directly followed by a numeral.
    Run hours = RunEndingAt(w->prev), minutes = RunStartingAt(w->next), seconds;
    Word* secondColon = nullptr;
    if (IsCharWord(chunk, minutes.last->next, kCharColon) && IsNumeral(minutes.last->next->next)) {
        secondColon = minutes.last->next;
        seconds = RunStartingAt(secondColon->next);
    }
    // The word after the whole time is checked for ＡＭ／ＰＭ.
    Word* after = (secondColon ? seconds.last : minutes.last)->next;
    const bool morning = IsMorningWord(after);
    const int h = Value(hours), m = Value(minutes), s = secondColon ? Value(seconds) : -1;
    int rc = 0;
    // The time reading is used when ＡＭ／ＰＭ follows, when the option is anything but 7, or when
    // IsClockTime accepts h, m, s (s is -1 with no seconds). So only option 7 gives ratios: ３：７２
    // with no ＡＭ fails as a clock time and both colons become 対.
    if (!(morning || option != 7 || IsClockTime(h, m, s))) {
        // Not a time: a ratio, every colon read 対.
        rc = RefillWord(chunk, w, EntryId(kRatioWord));
        if (rc == 0 && secondColon) rc = RefillWord(chunk, secondColon, EntryId(kRatioWord));
        *resume = w->next;
        return rc == 0 ? kApplied : rc;
    }
    // Zeros are dropped before any refill and the run starts are updated, so ０９：０５ reads 九 時 五 分
    // and hours.first stays valid for the move below.
    DeleteLeadingZeros(chunk, &hours.first, hours.last);
    DeleteLeadingZeros(chunk, &minutes.first, minutes.last);
    if (secondColon) DeleteLeadingZeros(chunk, &seconds.first, seconds.last);
    // The first colon always becomes 時. With seconds, the second colon becomes 分 and 秒 is inserted
    // after the seconds; otherwise 分 is inserted after the minutes. end tracks the last word read,
    // for resume.
    rc = RefillWord(chunk, w, EntryId(kHourWord));
    if (rc != 0) return rc;
    Word* end = nullptr;
    if (secondColon) {
        rc = RefillWord(chunk, secondColon, EntryId(kMinuteWord));
        if (rc == 0) rc = InsertWord(chunk, seconds.last, EntryId(kSecondWord), &end);
    } else if (m == 0) {
        // 十二時: no minutes are said.
        for (Word* x = minutes.first; x != after;) {
            // next is saved because RemoveWord unlinks x; the loop stops at the word after the
            // minutes, and 時 (w) becomes the end.
            Word* next = x->next;
            RemoveWord(chunk, x);
            x = next;
        }
        end = w;
        PhraseBoundary(w);
    } else {
        rc = InsertWord(chunk, minutes.last, EntryId(kMinuteWord), &end);
    }
    if (rc != 0) return rc;
    if (morning) {
        // ＡＭ／ＰＭ moves in front of the hours, and a boundary is set after the time's last word.
        rc = MoveMorningWordBefore(chunk, after, hours.first);
        if (rc != 0) return rc;
        PhraseBoundary(end);
    }
    *resume = end->next;
    return kApplied;
}

int ReadMorningOrAfternoon(Chunk& chunk, Word* w, Word** resume) {
    if (AnalysisOption(kOptionReadTime) == 0 || !IsMorningWord(w) || !IsNumeral(w->prev)) return kNotApplied;
    Word* last = w->prev;
    Word* first = NumeralRunStart(last);
    // next is saved before w is moved in front of the number; 時 is then inserted after the last
    // digit.
    Word* next = w->next;
    int rc = MoveMorningWordBefore(chunk, w, first);
    Word* hour = nullptr;
    if (rc == 0) rc = InsertWord(chunk, last, EntryId(kHourWord), &hour);
    if (rc != 0) return rc;
    *resume = next;
    return kApplied;
}

int ReadFractionWord(Chunk& chunk, Word* w, Word** resume) {
    // 分 followed by の and a digit is a denominator, not a minute, and is refilled as the fraction
    // word.
    if (!Is(w, kMinuteWord) || w->next == nullptr || w->next->partOfSpeech != kPosCaseNo || !IsDigit(w->next->next))
        return kNotApplied;
    const int rc = RefillWord(chunk, w, EntryId(kFractionWord));
    *resume = w->next;
    return rc == 0 ? kApplied : rc;
}

int ReadDateOrFraction(Chunk& chunk, Word* w, Word** resume) {
    const int option = AnalysisOption(kOptionReadDate);
    if (option == 0 || !IsCharWord(chunk, w, kCharSlash) || !IsNumeral(w->prev) || !IsNumeral(w->next))
        return kNotApplied;
    Run first = RunEndingAt(w->prev), second = RunStartingAt(w->next), third;
    Word* secondSlash = nullptr;
    if (IsCharWord(chunk, second.last->next, kCharSlash) && IsNumeral(second.last->next->next)) {
        secondSlash = second.last->next;
        third = RunStartingAt(secondSlash->next);
    }
    // With two slashes the first run is the year, and the second and third are month and day; with
    // one slash the two runs are month and day.
    Run& month = secondSlash ? second : first;
    Run& day = secondSlash ? third : second;
    // Option 1 takes any pair as a date; other options need IsCalendarDate to accept month and
    // day.
    const bool valid = option == 1 || IsCalendarDate(Value(month), Value(day));
    int rc = 0;
    if (valid) {
        // (year 年) month 月 day 日
        Word* monthSlash = secondSlash ? secondSlash : w;
        // a／b／c reads a 年 b 月 c 日: the first slash becomes 年, the month slash becomes 月, and 日 is
        // inserted after the day.
        if (secondSlash) rc = RefillWord(chunk, w, EntryId(kYearWord));
        DeleteLeadingZeros(chunk, &month.first, month.last);
        DeleteLeadingZeros(chunk, &day.first, day.last);
        Word* dayWord = nullptr;
        if (rc == 0) rc = RefillWord(chunk, monthSlash, EntryId(kMonthWord));
        if (rc == 0) rc = InsertWord(chunk, day.last, EntryId(kDayWord), &dayWord);
        if (rc != 0) return rc;
        *resume = dayWord->next;
        return kApplied;
    }
    // Three numbers that are no date are left untouched.
    if (secondSlash) return kNotApplied;
    // a／b that is no date is the fraction b 分の a: 三十分の二 for ２／３０.
    for (Word* x = second.first;;) {
        Word* next = x->next;
        RemoveWord(chunk, x);
        LinkBefore(chunk, first.first, x);
        if (x == second.last) break;
        x = next;
    }
    RemoveWord(chunk, w);
    LinkBefore(chunk, first.first, w);
    rc = RefillWord(chunk, w, EntryId(kFractionWord));
    Word* no = nullptr;
    if (rc == 0) rc = InsertWord(chunk, w, EntryId(kFractionNo), &no);
    if (rc != 0) return rc;
    // Boundaries follow the denominator and the numerator, and reading resumes after the
    // numerator.
    PhraseBoundary(second.last);
    PhraseBoundary(first.last);
    *resume = first.last->next;
    return kApplied;
}

int ReadDayOfWeek(Chunk& chunk, Word* w, Word** resume) {
    Word* open = w->prev;
    Word* close = w->next;
    // Only a single-character word between two transparent signs qualifies, such as the character
    // inside a bracket pair.
    if (open == nullptr || close == nullptr || open->partOfSpeech != kPosTransparentSign ||
        close->partOfSpeech != kPosTransparentSign || w->length != 1)
        return kNotApplied;
    // 日 月 火 水 木 金 土 and 祝: 日曜 ... 土曜, 祝日.
    static constexpr uint16_t kDays[] = {0x93FA, 0x8C8E, 0x89CE, 0x9085, 0x96D8, 0x8BE0, 0x9379, 0x8F6A};
    constexpr uint16_t kKabu = 0x8A94;  // 株
    const uint16_t c = FirstChar(chunk, w);
    if (AnalysisOption(kOptionReadDay) == 1) {
        // With the day option set to 1, the character's index d in kDays selects fixed entry d,
        // and reading resumes at the closing bracket.
        for (int d = 0; d < 8; ++d) {
            if (c != kDays[d]) continue;
            const int rc = RefillWord(chunk, w, FixedEntryId(0, d));
            if (rc != 0) return rc;
            *resume = close;
            return kApplied;
        }
    }
    // （株）: 株式 会社, the closing bracket read 会社.
    if (c == kKabu && SignNotRead(FirstChar(chunk, open)) && SignNotRead(FirstChar(chunk, close))) {
        int rc = RefillWord(chunk, w, FixedEntryId(0, 39));
        if (rc == 0) rc = RefillWord(chunk, close, FixedEntryId(0, 40));
        if (rc != 0) return rc;
        w->phraseMark = kPhraseBoundary;
        close->phraseMark = kPhrasePause0;
        *resume = close->next;
        return kApplied;
    }
    return kNotApplied;
}

}  // namespace pelorin::analysis::numbers
