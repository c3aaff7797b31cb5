// English month and weekday names in dates: "Mon, Dec 15, 2026" and
// "15 Dec 2026" are read month, day 日, year 年, weekday: 十二月 十五日 二千
// 二十六年 月曜.
#include "analysis/number_stage.h"
#include "analysis/refine.h"
#include "analysis/word_rewrite.h"

namespace pelorin::analysis::numbers {
namespace {

constexpr int kFirstWeekdayName = 8, kLastWeekdayName = 14;  // (0, 8..14) ｓｕｎ .. ｓａｔ
constexpr int kFirstMonthName = 27, kLastMonthName = 38;     // (0, 27..38) ｊａｎ .. ｄｅｃ

bool IsEntryIn(const Word* w, int first, int last) {
    for (int n = first; n <= last; ++n)
        if (IsEntry(w, 0, n)) return true;
    return false;
}
bool IsWeekdayName(const Word* w) { return IsEntryIn(w, kFirstWeekdayName, kLastWeekdayName); }
bool IsMonthName(const Word* w) { return IsEntryIn(w, kFirstMonthName, kLastMonthName); }

// Commas, full stops and spaces (read as 、) between the parts of the date.
bool IsSeparator(const Chunk& chunk, const Word* w) {
    return w != nullptr && (w->partOfSpeech == kPosPunctuation || IsCharWord(chunk, w, kCharComma) ||
                            IsCharWord(chunk, w, kCharPeriod) || Is(w, Entry{4, 1}));
}
Word* SkipForward(const Chunk& chunk, Word* w) {
    while (IsSeparator(chunk, w)) w = w->next;
    return w;
}
Word* SkipBack(const Chunk& chunk, Word* w) {
    while (IsSeparator(chunk, w)) w = w->prev;
    return w;
}

struct Digits {
    Word* first = nullptr;
    Word* last = nullptr;
    int count = 0;
    int value = 0;
};
// The digit run that starts (forward) or ends (backward) at w.
Digits DigitsAt(Word* w, bool forward) {
    Digits d;
    if (!IsDigit(w)) return d;
    d.first = d.last = w;
    d.count = 1;
    while (forward ? IsDigit(d.last->next) : IsDigit(d.first->prev)) {
        if (forward) d.last = d.last->next;
        else d.first = d.first->prev;
        ++d.count;
    }
    d.value = RunValue(d.first, d.last);
    return d;
}
bool IsDay(const Digits& d) { return d.count >= 1 && d.count <= 2 && d.value >= 1 && d.value <= 31; }
bool IsYear(const Digits& d) { return d.count == 4; }

}  // namespace

int ReadEnglishDate(Chunk& chunk, Word* w, Word** resume) {
    Word* weekday = IsWeekdayName(w) ? w : nullptr;
    Word* month = IsMonthName(w) ? w : nullptr;
    if (weekday) {
        month = SkipForward(chunk, w->next);
        if (!IsMonthName(month)) return kNotApplied;
    }
    if (month == nullptr) return kNotApplied;
    // The day after the month (Dec 15), else before it (15 Dec); then the year.
    Digits day = DigitsAt(SkipForward(chunk, month->next), true);
    bool dayBefore = false;
    if (!IsDay(day)) {
        day = DigitsAt(SkipBack(chunk, month->prev), false);
        if (!IsDay(day)) return kNotApplied;
        dayBefore = true;
    }
    Digits year = DigitsAt(SkipForward(chunk, (dayBefore ? month : day.last)->next), true);
    if (!IsYear(year)) year = Digits{};
    Word* first = dayBefore ? day.first : month;
    if (weekday == nullptr && IsWeekdayName(SkipBack(chunk, first->prev))) weekday = SkipBack(chunk, first->prev);
    if (weekday) first = weekday;
    Word* last = year.last ? year.last : dayBefore ? month : day.last;

    // The date's words, taken while the list is still linked.
    Word* dayWords[2] = {};
    Word* yearWords[4] = {};
    for (int i = 0; i < day.count; ++i) dayWords[i] = i == 0 ? day.first : dayWords[i - 1]->next;
    for (int i = 0; i < year.count; ++i) yearWords[i] = i == 0 ? year.first : yearWords[i - 1]->next;

    // Unlink the whole span; what is not part of the date (the separators) stays out.
    Word* before = first->prev;
    Word* after = last->next;
    for (Word* x = first; x != after;) {
        Word* next = x->next;
        RemoveWord(chunk, x);
        x = next;
    }
    Word* at = before;
    auto place = [&](Word* x) {
        LinkAfter(chunk, at, x);
        at = x;
    };
    auto insert = [&](Entry e) {
        Word* x = nullptr;
        const int rc = InsertWord(chunk, at, EntryId(e), &x);
        if (rc == 0) {
            at = x;
            x->phraseMark = kPhraseBoundary;
        }
        return rc;
    };
    place(month);
    month->phraseMark = kPhraseBoundary;
    for (int i = 0; i < day.count; ++i) place(dayWords[i]);
    int rc = insert(kDayWord);
    if (rc == 0 && year.count > 0) {
        for (int i = 0; i < year.count; ++i) place(yearWords[i]);
        rc = insert(kYearWord);
    }
    if (rc != 0) return rc;
    if (weekday) {
        place(weekday);
        weekday->phraseMark = kPhraseJoined;
        PhraseBoundary(weekday);
    }
    *resume = after;
    return kApplied;
}

}  // namespace pelorin::analysis::numbers
