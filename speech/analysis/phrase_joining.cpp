// Phrase joining: some phrases lean on the one before them so closely that
// they are read in one accent phrase with it (「について」, 「ている」,
// 「できる」 after a noun), or at least without the pause that the boundary
// would otherwise allow. A joining strength is looked up for each pair of
// neighbouring phrases; a strength that covers the second phrase's morae joins
// the two (mark 0), a smaller one keeps them apart but unbreakable (mark 2).
// Then the boundary rules of the dictionary mark further boundaries 2.
//
// The heads named below are the fixed entries (2, 0)..(2, 8) of the verb
// dictionary: the stems of つく (について), いう (という), 出来る, ある (である),
// なる (になる), いる (ている), よる (による), おく (ておく) and できる.
#include "analysis/dictionary.h"
#include "analysis/parts_of_speech.h"
#include "analysis/phrase_list.h"
#include "analysis/phrases.h"

namespace pelorin::analysis {
namespace {

constexpr int kNoStrength = -1;

bool IsTeDe(int pos) { return pos == kPosConjunctiveTe || pos == kPosConjunctiveDe; }

// Particles and endings after which a する ending leans on the phrase before.
bool LeadsToSahen(int pos) {
    switch (pos) {
        case kPosCaseTo:
        case kPosCaseNi:
        case kPosCaseWo:
        case kPosQuoteTo:
        case kPosAdverbialKa:
        case kPosAdjContinuativeKu:
        case kPosNaContinuativeNi: return true;
        default: return false;
    }
}

// The joining strength of phrases a and b, kNoStrength when no rule applies.
int JoiningStrength(const Phrase& a, const Phrase& b) {
    const Word& w = *a.last;
    const int m = w.phraseMark;
    const Word* h = b.head;
    const Word* f = b.firstFunction;
    const int fPos = f ? f->partOfSpeech : -1;
    auto headIs = [h](int n) { return IsFixedEntry(h, 2, n); };

    if (IsTeDe(w.partOfSpeech) && m == kPhraseBoundary && !h && IsKahenEndingPos(fPos)) return 3;
    if (LeadsToSahen(w.partOfSpeech) && m == kPhraseBoundary && !h && IsSahenEndingPos(fPos)) return 4;
    if (m == kPhraseBoundary) {
        const bool noun = a.accentClass == kAccentNoun;
        if (noun && (a.particleKind == kKindDe || a.particleKind == kKindNo) && headIs(3)) return 3;
        if (IsTeDe(w.partOfSpeech) && headIs(5)) return 3;
        if (IsTeDe(w.partOfSpeech) && headIs(7)) return 0;
        if (noun) {
            if (a.particleKind == kKindNi && headIs(4)) return 4;
            if ((a.particleKind == kKindNi || a.particleKind == kKindTo) && headIs(6) && fPos != kPosRaIrrealisRa)
                return 3;
            if (a.particleKind == kKindNi && headIs(0)) return 3;
        }
        if ((w.partOfSpeech == kPosCaseTo || w.partOfSpeech == kPosQuoteTo) && headIs(1)) return 3;
        if (noun && (a.particleKind == kKindBare || a.functionCount == 0) && headIs(8)) return 0;
    }
    if (a.accentClass == kAccentAdnominal && a.functionCount == 0 && (m == kPhraseBoundary || m == kPhraseBoundary2) &&
        b.accentClass == kAccentNoun)
        return a.head && LexicalAccent(*a.head) == 0 ? 5 : 0;
    return kNoStrength;
}

void ApplyStrength(Phrase& a, const Phrase& b, int strength) {
    if (strength >= b.moraCount && MarkOf(b) != kPhraseJoined) {
        SetPhraseMark(a, kPhraseJoined);
        if (b.last->partOfSpeech == kPosRaContinuative) b.last->joiningKind = 0;
        else if (b.firstFunction && b.firstFunction->partOfSpeech == kPosRaIrrealisRa) b.firstFunction->joiningKind = 0;
    } else {
        SetPhraseMark(a, kPhraseBoundary2);
    }
}

// Whether word w carries the unified word number (or, for a number from the
// part-of-speech base on, the part of speech) that a rule item names.
bool MatchesItem(const Word* w, uint16_t item) {
    if (w == nullptr) return false;
    const int32_t byPos = UnifiedPartOfSpeechNumber(0);
    if (byPos >= 0 && item >= byPos) return UnifiedPartOfSpeechNumber(w->partOfSpeech) == item;
    return UnifiedWordNumber(WithoutFoldedEndings(w->id)) == item;
}

// The boundary rules keyed by the first word of b: a rule names the words
// before the boundary (the last word of a first) and the words after the key.
bool BoundaryRuleMatches(const Phrase& a, const Phrase& b) {
    const int32_t key = UnifiedWordNumber(WithoutFoldedEndings(b.first->id));
    if (key < 0) return false;
    const U16Run rules = BoundaryRulesFor(static_cast<uint16_t>(key));
    if (rules.count == 0) return false;
    const uint32_t ruleCount = rules[0];
    uint32_t at = 1;
    for (uint32_t r = 0; r < ruleCount && at < rules.count; ++r) {
        const int before = rules[at] >> 8, after = rules[at] & 0xFF;
        ++at;
        if (at + before + after > rules.count) return false;
        bool match = true;
        const Word* w = a.last;
        for (int i = 0; i < before && match; ++i, w = w ? w->prev : nullptr) match = MatchesItem(w, rules[at + i]);
        w = b.first->next;
        for (int i = 0; i < after && match; ++i, w = w ? w->next : nullptr)
            match = MatchesItem(w, rules[at + before + i]);
        if (match) return true;
        at += before + after;
    }
    return false;
}

}  // namespace

int JoinPhrases(Chunk& chunk) {
    for (Phrase* a = chunk.phrases; a && a->next; a = a->next) {
        const int strength = JoiningStrength(*a, *a->next);
        if (strength != kNoStrength) ApplyStrength(*a, *a->next, strength);
    }
    for (Phrase* a = chunk.phrases; a && a->next; a = a->next)
        if (MarkOf(*a) == kPhraseBoundary && BoundaryRuleMatches(*a, *a->next)) SetPhraseMark(*a, kPhraseBoundary2);
    return 0;
}

}  // namespace pelorin::analysis
