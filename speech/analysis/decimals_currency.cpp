// Decimal points (３．１４ → 三 点 一 四, the digits after the point read one
// by one) and currency signs written before their number (￥１，９８０ →
// 千九百八十 円, ＄５ → 五 ドル).
#include <initializer_list>

#include "analysis/char_table.h"
#include "analysis/kana.h"
#include "analysis/number_stage.h"
#include "analysis/refine.h"
#include "analysis/word_rewrite.h"

namespace pelorin::analysis::numbers {
namespace {

bool IsDecimalPoint(const Chunk& chunk, const Word* w) {
    return Is(w, Entry{4, 1}) || IsCharWord(chunk, w, kCharPeriod);
}

}  // namespace

int ReadDecimal(Chunk& chunk, Word* w, Word** resume) {
    if (!IsDecimalPoint(chunk, w) || !IsDigit(w->next) || IsLatin(chunk, w->prev)) return kNotApplied;
    int rc = 0;
    if (!IsDigit(w->prev)) {
        // No number before it: a full stop written "．", which pauses like a comma.
        rc = RefillWord(chunk, w, CharId(kCharComma), kPosPunctuation);
        if (rc != 0) return rc;
        w->digitValue = 0xFF;
        if (w->prev) w->prev->phraseMark = kPhrasePause;
        *resume = w->next;
        return kApplied;
    }
    rc = RefillWord(chunk, w, EntryId(kDecimalPointWord));
    if (rc != 0) return rc;
    w->phraseMark = kPhraseJoined;
    int count = 1;
    Word* last = w->next;
    while (IsDigit(last->next)) {
        last = last->next;
        ++count;
    }
    // 日 and 本 after a decimal take their plain forms: 二・五日 ニテンゴニチ.
    Word* after = last->next;
    if (Is(after, kDayWord)) rc = RefillWord(chunk, after, EntryId(kDayAfterDecimal));
    else if (Is(after, kHonWord)) rc = RefillWord(chunk, after, EntryId(kHonAfterDecimal));
    if (rc == 0) rc = ReadDigitsSingly(chunk, w->next, count, nullptr, 0, false, true);
    if (rc != 0) return rc;
    *resume = after;
    return kApplied;
}

int MoveCurrencySign(Chunk& chunk, Word* w, Word** resume) {
    if (w->partOfSpeech != kPosCurrencyUnit || CharClass(FirstChar(chunk, w)) != kClassSign || !IsDigit(w->next))
        return kNotApplied;
    // The number: digits, with thousands separators and a decimal part.
    Word* end = w->next;
    for (;;) {
        while (IsDigit(end->next)) end = end->next;
        Word* sep = end->next;
        if ((IsCharWord(chunk, sep, kCharComma) || IsDecimalPoint(chunk, sep)) && IsDigit(sep->next)) {
            end = sep->next;
            continue;
        }
        break;
    }
    if (IsCounterLike(end->next)) return kNotApplied;  // a counter follows already: the sign stays
    Word* before = w->prev;
    Word* first = w->next;
    RemoveWord(chunk, w);
    LinkAfter(chunk, end, w);
    for (Word* x : {before, end, w}) {
        if (x == nullptr) continue;
        x->phraseMark = kPhraseJoined;
        PhraseBoundary(x);
    }
    *resume = first;
    return kApplied;
}

}  // namespace pelorin::analysis::numbers
