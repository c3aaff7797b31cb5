// Digit runs read as quantities (１２３４ → 千 二 百 三 十 四) or digit by
// digit (０１２３ → ゼロ イチ ニー サン), and the marks of the words that
// make up a number.
#include "analysis/analysis.h"
#include "analysis/analysis_options.h"
#include "analysis/dictionary.h"
#include "analysis/number_patterns.h"
#include "analysis/number_stage.h"
#include "analysis/refine.h"
#include "analysis/sound_changes.h"
#include "analysis/word_rewrite.h"

namespace pelorin::analysis::numbers {
namespace {

constexpr uint8_t kRe = 113;
// The numerals read alone for a digit one in the tens, hundreds and thousands place.
constexpr Entry kAlone[4] = {{0, 0}, {5, 24}, {5, 30}, {5, 26}};

// A run of digits as the number stage reads it: up to the first thousands
// separator, or across separators when the groups are 1..3, 3, 3, ... digits
// (１，２３４，５６７). Separators joining the run are deleted.
struct DigitRun {
    Word* first = nullptr;
    Word* last = nullptr;
    int count = 0;
};

DigitRun CollectRun(Chunk& chunk, Word* first) {
    DigitRun run{first, first, 1};
    while (IsDigit(run.last->next)) {
        run.last = run.last->next;
        ++run.count;
    }
    // Thousands separators: the first group 1..3 digits, every later group exactly 3.
    if (run.count > 3) return run;
    Word* last = run.last;
    int separators = 0;
    while (IsCharWord(chunk, last->next, kCharComma) && IsDigit(last->next->next)) {
        Word* group = last->next->next;
        int n = 1;
        while (n < 4 && IsDigit(group->next)) {
            group = group->next;
            ++n;
        }
        if (n != 3) break;
        last = group;
        ++separators;
    }
    if (separators == 0) return run;
    for (Word* w = run.first; w != last;) {
        Word* next = w->next;
        if (!IsDigit(w)) RemoveWord(chunk, w);
        w = next;
    }
    run.last = last;
    run.count = 0;
    for (Word* w = run.first;; w = w->next) {
        ++run.count;
        if (w == last) break;
    }
    return run;
}

bool SameScript(const Word* a, const Word* b) { return a->kanjiNumeral == b->kanjiNumeral; }

// 二三日: two kanji digits n, n + 1 are an approximate pair, not twenty-three.
bool IsKanjiApproximatePair(const DigitRun& run) {
    return run.count == 2 && run.first->kanjiNumeral && run.last->kanjiNumeral &&
           run.last->digitValue == run.first->digitValue + 1 && run.first->digitValue >= 1;
}

bool ReadAsQuantity(const DigitRun& run) {
    const int readNum = AnalysisOption(kOptionReadNum);
    if (readNum == 0 || run.count > kMaxQuantityPositions) return false;
    const Word* before = run.first->prev;
    const bool afterPlaceWord =
        before != nullptr && (before->partOfSpeech == kPosPlaceWord || Is(before, kQuantityPrefix));
    if (!(readNum == 1 || run.first->digitValue != 0 || run.count == 1 || afterPlaceWord)) return false;
    if (Is(before, kSecondWord)) {
        const Word* after = run.last->next;
        if (!IsCounterLike(after)) return false;
    }
    if (run.count == 2 && (!SameScript(run.first, run.last) || IsKanjiApproximatePair(run))) return false;
    return true;
}

// The power of ten the lowest digit stands at when place and group words are
// written after the number (３千万 → 7). A kanji 十, 百 or 千 written after
// digits becomes the place word it stands for (３百 サンビャク).
int WrittenOffset(const Chunk& chunk, Word* after, int* rc) {
    *rc = 0;
    if (IsNumeral(after) && after->digitValue >= 10 && after->digitValue <= 12) {
        *rc = RefillWord(chunk, after, PlaceWordId(after->digitValue - 9));
        if (*rc != 0) return 0;
    }
    const int power = PlaceWordPower(after);
    if (power == 0) return 0;
    if (power <= 3) {
        const int group = PlaceWordPower(after->next);
        return power + (group >= 4 ? group : 0);
    }
    return power;
}

int ReadQuantity(Chunk& chunk, const DigitRun& run, int offset, bool* planned) {
    *planned = false;
    uint8_t digits[kMaxQuantityPositions];
    Word* words[kMaxQuantityPositions];
    int n = 0;
    for (Word* w = run.first; n < run.count; w = w->next) {
        words[n] = w;
        digits[n++] = w->digitValue;
    }
    QuantityItem items[kMaxQuantityItems];
    const int itemCount = PlanQuantity(digits, n, offset, items);
    if (itemCount < 0) return 0;
    *planned = true;
    bool used[kMaxQuantityPositions] = {};
    Word* last = run.first->prev;
    Word* numberFirst = nullptr;
    for (int i = 0; i < itemCount; ++i) {
        const QuantityItem& item = items[i];
        int rc = 0;
        Word* w = nullptr;
        if (item.digit >= 0) {
            w = words[item.digit];
            used[item.digit] = true;
            if (item.kind == kItemAlone) rc = RefillWord(chunk, w, EntryId(kAlone[item.power]));
            else if (item.kind == kItemGroupWord) rc = RefillWord(chunk, w, PlaceWordId(item.power));
        } else {
            rc = InsertWord(chunk, last, PlaceWordId(item.power), &w);
        }
        if (rc != 0) return rc;
        if (numberFirst == nullptr) numberFirst = w;
        last = w;
    }
    for (int i = 0; i < n; ++i)
        if (!used[i]) RemoveWord(chunk, words[i]);
    // One accent phrase: joined inside, the last word towards what follows.
    for (Word* w = numberFirst; w != nullptr && w != last; w = w->next) w->phraseMark = kPhraseJoined;
    if (last != nullptr) {
        last->phraseMark = kPhraseJoined;
        PhraseBoundary(last);
    }
    return 0;
}

// Group words (万, 億 ...) followed by more of the number pause briefly
// (百二十三万｜四千五百六十七); nouns joined to a number that begin with a
// voiceless mora count things like a counter (三センチ).
bool StartsVoiceless(const Word* w) {
    if (w->reading == nullptr || w->reading[0] == 0) return false;
    const int c = w->reading[0];
    auto in = [c](int first, int last) { return c >= first && c <= last; };
    return in(15, 22) || in(35, 42) || in(50, 57) || in(70, 77) || in(85, 92) || in(135, 139) || in(150, 157) ||
           in(165, 169) || in(205, 209) || in(215, 219);
}

void MarkNumberWords(Chunk& chunk) {
    for (Word* w = chunk.words; w != nullptr; w = w->next) {
        if (w->partOfSpeech == kPosPlaceWord && PlaceWordPower(w) >= 4 &&
            (IsDigit(w->next) || (w->next != nullptr && w->next->partOfSpeech == kPosPlaceWord)))
            w->phraseMark = kPhrasePause0;
        const int pos = w->partOfSpeech;
        if ((pos == 0 || pos == 1 || pos == 3) && IsNumeral(w->prev) && w->prev->phraseMark == kPhraseJoined &&
            StartsVoiceless(w)) {
            w->partOfSpeech = kPosCounter;
            w->joiningKind = 4;
            w->accentOffset = static_cast<int8_t>(w->accent == 0 ? 1 : w->accent);
        }
    }
}

}  // namespace

int ReadDigitsSingly(Chunk& chunk, Word* first, int count, const int* groups, int groupCount, bool telephone,
                     bool afterPoint) {
    const bool longVowels = AnalysisOption(kOptionLongVowelStyle) != 0;
    Word* w = first;
    int group = 0, inGroup = 0;
    for (int i = 0; i < count && w != nullptr; ++i) {
        Word* next = w->next;
        const uint8_t value = w->digitValue;
        const bool kanji = w->kanjiNumeral;
        int rc = RefillWord(chunk, w, w->id, kPosNumeralSingly);
        if (rc != 0) return rc;
        w->digitValue = value;
        w->kanjiNumeral = kanji;
        if (afterPoint && value == 0) {
            const uint8_t re[] = {kRe, LengtheningMora(kRe, longVowels)};
            rc = SetWordReading(w, re, 2);
        } else if (w->moraCount == 1 && (telephone || i + 1 < count || !IsCounterLike(next))) {
            rc = AppendMora(w, LengtheningMora(w->reading[0], longVowels));
        }
        if (rc != 0) return rc;
        const int groupSize = groups ? groups[group] : count;
        if (inGroup == groupSize - 1 && i + 1 < count) w->phraseMark = kPhrasePause;
        int accent = 0, mark = 0;
        SingleDigitShape(inGroup, w->phraseMark, &accent, &mark);
        w->accent = static_cast<uint8_t>(accent);
        w->phraseMark = static_cast<uint8_t>(mark);
        if (++inGroup == groupSize && groups && group + 1 < groupCount) {
            ++group;
            inGroup = 0;
        }
        w = next;
    }
    return 0;
}

int ReadDigitRuns(Chunk& chunk) {
    for (Word* w = chunk.words; w != nullptr;) {
        if (!IsDigit(w)) {
            w = w->next;
            continue;
        }
        const DigitRun run = CollectRun(chunk, w);
        Word* resume = run.last->next;
        int rc = 0;
        bool read = false;
        if (ReadAsQuantity(run)) {
            const int offset = WrittenOffset(chunk, resume, &rc);
            if (rc != 0) return rc;
            rc = ReadQuantity(chunk, run, offset, &read);
            if (rc != 0) return rc;
        }
        if (!read) {
            rc = ReadDigitsSingly(chunk, run.first, run.count, nullptr, 0, false, false);
            if (rc != 0) return rc;
        }
        w = resume;
    }
    MarkNumberWords(chunk);
    return 0;
}

}  // namespace pelorin::analysis::numbers
