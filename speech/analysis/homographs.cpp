#include "analysis/homographs.h"

#include <cstdint>

#include "analysis/dictionary.h"
#include "analysis/parts_of_speech.h"
#include "analysis/word_list_edit.h"
#include "common/little_endian.h"

namespace pelorin::analysis {
namespace {

// Every ambiguous word has at least two alternatives and the product of the
// counts stays below 1000, so a window never holds more than nine of them.
constexpr int kMaxWindowWords = 10;

constexpr int kStartScore = 60000;
constexpr int kPairingBonus = 500;
constexpr int kCooccurrenceBonus = 1000;
constexpr int kSequenceBonusPerItem = 500;  // times (items + 2)
constexpr uint16_t kAnyWordItem = 0xFFFF;   // a sequence item that matches any word

// Rule header: item count, anchor (place of the rule's own word in a
// sequence), kind.
constexpr uint16_t kRuleItemCountMask = 0x7F;
constexpr int kRuleAnchorShift = 7;
constexpr uint16_t kRuleAnchorMask = 0x7F;
constexpr uint16_t kRuleSequenceBit = 1u << 14;

constexpr int kWordEntryBytes = 6;  // unified number, rule count, rule or rule-list index

struct HomographRule {
    bool sequence = false;
    int anchor = 0;
    U16Run items;
};

// The rule that starts at a pool index; false when it does not lie inside the pool.
bool ReadRule(const U16Run& pool, uint32_t start, HomographRule* rule) {
    if (start >= pool.count) return false;
    const uint16_t header = pool[start];
    const uint32_t count = header & kRuleItemCountMask;
    if (count > pool.count - start - 1) return false;
    rule->sequence = (header & kRuleSequenceBit) != 0;
    rule->anchor = (header >> kRuleAnchorShift) & kRuleAnchorMask;
    rule->items = U16Run{pool.data + 2 * (start + 1), count};
    return true;
}

// Calls visit(rule) for every rule of a word id (its folded endings aside).
template <class Visit>
void ForEachRule(uint32_t id, Visit&& visit) {
    const HomographRuleTables& t = HomographRules();
    const int32_t number = UnifiedWordNumber(WithoutFoldedEndings(id));
    if (number < 0 || t.wordCount == 0) return;
    uint32_t lo = 0, hi = t.wordCount;
    while (lo < hi) {
        const uint32_t mid = (lo + hi) / 2;
        if (Le16(t.words + kWordEntryBytes * mid) < number) lo = mid + 1;
        else hi = mid;
    }
    for (uint32_t i = lo; i < t.wordCount && Le16(t.words + kWordEntryBytes * i) == number; ++i) {
        const uint8_t* entry = t.words + kWordEntryBytes * i;
        const uint16_t count = Le16(entry + 2);
        const uint16_t third = Le16(entry + 4);
        for (uint32_t k = 0; k < count; ++k) {
            // One rule is named directly; several through the rule list (whose
            // bounds the loader checked).
            const uint32_t start = count == 1 ? third : t.ruleList[third + k];
            HomographRule rule;
            if (ReadRule(t.rulePool, start, &rule)) visit(rule);
        }
    }
}

bool HasRules(uint32_t id) {
    bool any = false;
    ForEachRule(id, [&](const HomographRule&) { any = true; });
    return any;
}

bool IsAmbiguous(const Word* w) { return w->alternativeCount > 1 && w->alternatives != nullptr; }

void Choose(Word* w, int k) {
    w->id = KeepFoldedEndings(w->alternatives[k].id, w->id);
    w->partOfSpeech = w->alternatives[k].partOfSpeech;
}

void Fix(Word* w, int k) {
    Choose(w, k);
    w->alternatives = nullptr;
    w->alternativeCount = 1;
}

// Ids and numbers that the scoring compares with, looked up once per list.
struct ScoringContext {
    int32_t patternBase = -1;       // item numbers from here on are parts of speech
    uint32_t pairedFirst[2] = {};   // (3, 25), (3, 27)
    uint32_t pairedSecond[2] = {};  // (3, 26), (3, 28)
    Word* first = nullptr;          // the words the window is resolved over
    Word* last = nullptr;
};

bool IsPattern(const ScoringContext& c, uint16_t item) { return c.patternBase >= 0 && item >= c.patternBase; }

int AdjustedPos(const Word* w) {
    return w->next ? AdjustedPartOfSpeech(w->partOfSpeech, w->next->partOfSpeech) : w->partOfSpeech;
}

bool IsNumbered(uint32_t id, uint16_t item) {
    const int32_t number = UnifiedWordNumber(id);
    return number >= 0 && number == item;
}

// A co-occurrence item: the word, with or without its folded endings, or a
// part of speech that the word (adjusted by a following suffix) or its
// folded ending has.
bool MatchesCooccurrence(const ScoringContext& c, const Word* w, uint16_t item) {
    if (item == kAnyWordItem) return false;
    if (IsPattern(c, item)) {
        const int pos = item - c.patternBase;
        return AdjustedPos(w) == pos || FoldedEndingPartOfSpeech(w->id) == pos;
    }
    return IsNumbered(w->id, item) || IsNumbered(WithoutFoldedEndings(w->id), item);
}

// A sequence item at place `place` of `count`: the first place may also match
// the ending folded into the word, the last place the word without its endings.
bool MatchesSequence(const ScoringContext& c, const Word* w, uint16_t item, uint32_t place, uint32_t count) {
    if (item == kAnyWordItem) return true;
    const bool firstPlace = place == 0;
    const bool lastPlace = place + 1 == count;
    const int endingPos = FoldedEndingPartOfSpeech(w->id);
    if (IsPattern(c, item)) {
        const int pos = item - c.patternBase;
        return AdjustedPos(w) == pos || (firstPlace && endingPos != 0 && endingPos == pos);
    }
    if (IsNumbered(w->id, item)) return true;
    if (firstPlace && endingPos != 0 && IsNumbered(RepresentativeWord(endingPos), item)) return true;
    return lastPlace && IsNumbered(WithoutFoldedEndings(w->id), item);
}

int CooccurrenceScore(const ScoringContext& c, const Word* w, const HomographRule& rule) {
    const Word* from = w;
    for (int i = 0; i < kHomographReach && from != c.first && from->prev; ++i) from = from->prev;
    const Word* to = w;
    for (int i = 0; i < kHomographReach && to != c.last && to->next; ++i) to = to->next;
    int score = 0;
    for (const Word* v = from;; v = v->next) {
        for (uint32_t k = 0; k < rule.items.count; ++k)
            if (MatchesCooccurrence(c, v, rule.items[k])) score -= kCooccurrenceBonus;
        if (v == to) break;
    }
    return score;
}

int SequenceScore(const ScoringContext& c, const Word* w, const HomographRule& rule) {
    if (rule.items.count == 0) return 0;
    const Word* start = w;
    for (int i = 0; i < rule.anchor; ++i) {
        if (start == c.first || start->prev == nullptr) return 0;  // would start before the first word
        start = start->prev;
    }
    const Word* v = start;
    for (uint32_t k = 0; k < rule.items.count; ++k) {
        if (!MatchesSequence(c, v, rule.items[k], k, rule.items.count)) return 0;
        if (k + 1 == rule.items.count) break;
        if (v == c.last || v->next == nullptr) return 0;  // would run past the last word
        v = v->next;
    }
    return -kSequenceBonusPerItem * static_cast<int>(rule.items.count + 2);
}

// A place name of dictionary 1 before one of the paired suffixes (町 マチ or
// チョウ, 村 ムラ or ソン): its pairing attribute says which reading it takes.
int PairingScore(const ScoringContext& c, const Word* w) {
    if (DictionaryOf(w->id) != 1 || w->next == nullptr) return 0;
    const uint32_t next = WithoutFoldedEndings(w->next->id);
    const bool pairing = IsPairingPlace(w->id);
    for (int p = 0; p < 2; ++p) {
        if (next == c.pairedFirst[p] && !pairing) return -kPairingBonus;
        if (next == c.pairedSecond[p] && pairing) return -kPairingBonus;
    }
    return 0;
}

int ScoreCombination(const ScoringContext& c, Word* const* ambiguous, int count) {
    int score = kStartScore;
    for (int i = 0; i < count; ++i) {
        const Word* w = ambiguous[i];
        score += PairingScore(c, w);
        ForEachRule(w->id, [&](const HomographRule& rule) {
            score += rule.sequence ? SequenceScore(c, w, rule) : CooccurrenceScore(c, w, rule);
        });
    }
    return score < 0 ? 0 : score;
}

// The ambiguous words waiting to be resolved together.
class Window {
public:
    bool empty() const { return count_ == 0; }

    // Adds a word; while the product of the alternative counts would reach the
    // limit, the oldest word is settled on its first alternative.
    void Add(Word* w) {
        while (count_ > 0 &&
               (product_ * w->alternativeCount >= kHomographCombinationLimit || count_ == kMaxWindowWords))
            DropOldest();
        words_[count_++] = w;
        product_ *= w->alternativeCount;
    }

    // Tries every combination, the first word's choice changing fastest, and
    // keeps the first one with the lowest score. `last` ends the words scored.
    void Resolve(ScoringContext& c, Word* last) {
        Word* first = words_[0];
        for (int i = 0; i < kHomographReach && first->prev; ++i) first = first->prev;
        c.first = first;
        c.last = last;
        int choice[kMaxWindowWords] = {};
        int best[kMaxWindowWords] = {};
        int bestScore = kStartScore + 1;
        for (;;) {
            for (int i = 0; i < count_; ++i) Choose(words_[i], choice[i]);
            const int score = ScoreCombination(c, words_, count_);
            if (score < bestScore) {
                bestScore = score;
                for (int i = 0; i < count_; ++i) best[i] = choice[i];
            }
            int i = 0;
            while (i < count_ && ++choice[i] == words_[i]->alternativeCount) choice[i++] = 0;
            if (i == count_) break;
        }
        for (int i = 0; i < count_; ++i) Fix(words_[i], best[i]);
        count_ = 0;
        product_ = 1;
    }

private:
    void DropOldest() {
        product_ /= words_[0]->alternativeCount;
        Fix(words_[0], 0);
        for (int i = 1; i < count_; ++i) words_[i - 1] = words_[i];
        --count_;
    }

    Word* words_[kMaxWindowWords] = {};
    int count_ = 0;
    int product_ = 1;
};

// A word with alternatives of which none has rules: the first alternative,
// or, when the word is written in kana, the first one the dictionary marks as
// the kana spelling's usual reading.
void FixWithoutRules(const Chunk& chunk, Word* w) {
    int chosen = 0;
    if (IsKanaSpan(SpanOf(chunk, *w))) {
        for (int k = 0; k < w->alternativeCount; ++k)
            if (WordFlags(WithoutFoldedEndings(w->alternatives[k].id)) & kFlagKanaPreference) {
                chosen = k;
                break;
            }
    }
    Fix(w, chosen);
}

bool AnyAlternativeHasRules(const Word* w) {
    for (int k = 0; k < w->alternativeCount; ++k)
        if (HasRules(w->alternatives[k].id)) return true;
    return false;
}

}  // namespace

void SelectHomographs(Chunk& chunk) {
    ScoringContext c;
    c.patternBase = UnifiedPartOfSpeechNumber(0);
    c.pairedFirst[0] = FixedEntryId(kDictionary3, 25);
    c.pairedSecond[0] = FixedEntryId(kDictionary3, 26);
    c.pairedFirst[1] = FixedEntryId(kDictionary3, 27);
    c.pairedSecond[1] = FixedEntryId(kDictionary3, 28);

    Window window;
    int plainSinceLast = 0;
    Word* last = nullptr;
    for (Word* w = chunk.words; w; w = w->next) {
        last = w;
        if (!IsAmbiguous(w)) {
            // One id already: the list, if any, holds just the current one.
            w->alternatives = nullptr;
            w->alternativeCount = 1;
        } else {
            Choose(w, 0);
            if (AnyAlternativeHasRules(w)) {
                window.Add(w);
                plainSinceLast = 0;
                continue;
            }
            FixWithoutRules(chunk, w);
        }
        if (!window.empty() && ++plainSinceLast == kHomographReach) window.Resolve(c, w);
    }
    if (!window.empty()) window.Resolve(c, last);
}

}  // namespace pelorin::analysis
