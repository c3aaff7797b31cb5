// Dependencies: for every phrase, the later phrase it modifies (its target).
// A phrase's particle kind says what it is (が, を, に, の, a bare noun ...),
// its particle code which accent classes it may modify; a head accepts a set
// of particle kinds and takes at most one dependent of each kind.
//
// Example: [私 が] [本 を] [読 む] — [本 を] (kind を) is taken by [読 む],
// whose verb accepts を; [私 が] (kind が) then also goes to [読 む]. In
// [大きな] [東京] [駅 に], the adnominal 大きな modifies a noun, and the target
// moves along the bare noun 東京 to the last noun of the run, 駅.
#include "analysis/dictionary.h"
#include "analysis/parts_of_speech.h"
#include "analysis/phrase_list.h"
#include "analysis/phrases.h"

namespace pelorin::analysis {
namespace {

constexpr int kAcceptAllButTo = 0xEF;  // every kind but と
constexpr int kAcceptGaDeYori = 0x89;  // が, で, より: what adjectives take

// The particle kinds that a phrase's head accepts, as a bit mask.
int AcceptedKinds(const Phrase& p) {
    const Word* head = p.head ? p.head : p.firstFunction;
    if (head == nullptr) return 0;
    const int pos = head->partOfSpeech;
    if (p.head && (IsVerbPos(pos) || pos == kPosSahenNoun)) {
        const int32_t number = UnifiedWordNumber(WithoutFoldedEndings(head->id));
        const int mask = number >= 0 ? ParticleKindMask(static_cast<uint16_t>(number)) : -1;
        return mask >= 0 ? mask : kAcceptAllButTo;
    }
    if (IsSahenEndingPos(pos)) return kAcceptAllButTo;
    if (p.head && InRange(pos, 7, 10)) return kAcceptGaDeYori;
    return 0;
}

bool ClassInCode(int accentClass, int code) {
    return accentClass >= 0 && accentClass < 31 && ((code >> accentClass) & 1);
}

Phrase* FirstOfKind(Phrase* from, int kind) {
    for (Phrase* p = from; p; p = p->next)
        if (p->particleKind == kind) return p;
    return nullptr;
}

Phrase* FirstOfClassInCode(Phrase* from, int code) {
    for (Phrase* p = from; p; p = p->next)
        if (ClassInCode(p->accentClass, code)) return p;
    return nullptr;
}

// The first later phrase whose head accepts the kind (and has not taken a
// dependent of it yet) and whose class the code allows.
Phrase* FirstAccepting(const Phrase& phrase) {
    const int kind = phrase.particleKind;
    const bool sahenNouns = (phrase.particleCode >> 3) & 1;
    for (Phrase* p = phrase.next; p; p = p->next) {
        if (!((AcceptedKinds(*p) >> kind) & 1) || ((p->takenKinds >> kind) & 1)) continue;
        if (ClassInCode(p->accentClass, phrase.particleCode) ||
            (sahenNouns && p->head && p->head->partOfSpeech == kPosSahenNoun))
            return p;
    }
    return nullptr;
}

Phrase* FindTarget(Phrase& phrase) {
    Phrase* next = phrase.next;
    if (phrase.particleKind == kKindKara)
        if (Phrase* made = FirstOfKind(next, kKindMade)) return made;
    if (phrase.accentClass == kAccentNoun && phrase.particleKind == kKindBare) return next;
    if (phrase.particleKind == kKindNo) {
        Phrase* noun = FirstOfClassInCode(next, 1 << kAccentNoun);
        return noun ? noun : next;
    }
    if (phrase.particleKind == kKindOther) return FirstOfClassInCode(next, phrase.particleCode);
    Phrase* target = FirstAccepting(phrase);
    if (target == nullptr && phrase.particleKind == kKindWo) target = FirstOfKind(next, kKindNi);
    return target;
}

// A noun target moves on along bare nouns to the last noun of their run.
Phrase* MoveAlongNouns(Phrase* target) {
    if (target == nullptr || target->accentClass != kAccentNoun) return target;
    Phrase* t = target;
    Phrase* before = nullptr;
    while (t && MarkOf(*t) < kPhrasePause && t->accentClass == kAccentNoun && t->particleKind == kKindBare) {
        before = t;
        t = t->next;
    }
    if (t == nullptr || t->accentClass != kAccentNoun) return before ? before : target;
    return t;
}

}  // namespace

int FindDependencies(Chunk& chunk) {
    Phrase* last = chunk.phrases;
    if (last == nullptr) return 0;
    for (Phrase* p = chunk.phrases; p; p = p->next) {
        p->target = nullptr;
        p->takenKinds = 0;
        last = p;
    }
    for (Phrase* p = last->prev; p; p = p->prev) {
        Phrase* target = MoveAlongNouns(FindTarget(*p));
        p->target = target;
        if (target && p->particleKind != kKindBare && p->particleKind < 16)
            target->takenKinds = static_cast<uint16_t>(target->takenKinds | (1u << p->particleKind));
    }
    return 0;
}

}  // namespace pelorin::analysis
