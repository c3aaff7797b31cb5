// Verb forms used as nouns, adjective stems used as nouns, and nouns that
// join the verb after them.
//
// A verb in its continuative form often stands for a noun: 「帰りが遅い」,
// 「お話です」, 「読み書き」. Such a phrase is examined by its function words
// and its neighbours; when it is taken as a noun, its head and the
// continuative endings after it become one temporary word of part of speech 0
// with the accent that the combination of those words gives (帰 + り →
// 帰り, read カエリ). A noun phrase followed by a する ending then becomes a
// さ変 noun phrase.
#include "analysis/accent.h"
#include "analysis/analysis.h"
#include "analysis/dictionary.h"
#include "analysis/parts_of_speech.h"
#include "analysis/phrase_list.h"
#include "analysis/phrase_steps.h"
#include "analysis/phrases.h"

namespace pelorin::analysis {
namespace {

enum class VerbForm {
    kNotNoun,    // the function words show a verb
    kQualifies,  // may stand for a noun, depending on its neighbours
    kMarked,     // stands for a noun whatever its neighbours
};

// Walks the function words of a phrase with a verb head: a continuative form
// at the end (or before だ/です, or before と) can stand for a noun.
VerbForm ExamineFunctionWords(const Phrase& p) {
    VerbForm form = VerbForm::kNotNoun;
    if (p.functionCount == 0) {
        if (p.head->partOfSpeech == kPosIchidanVerb) form = VerbForm::kQualifies;
    } else {
        bool continuative = p.head->partOfSpeech == kPosIchidanVerb;
        const Word* last = nullptr;
        for (const Word* f = p.firstFunction; f; f = NextInPhrase(p, f)) {
            const int pos = f->partOfSpeech;
            if (InRange(pos, 51, 59) || (pos == kPosQuoteTo && continuative)) {
                form = VerbForm::kMarked;
                break;
            }
            if (InRange(pos, 83, 101) || InRange(pos, 186, 198)) continuative = true;
            else if (InRange(pos, 71, 82) || InRange(pos, 161, 176)) continuative = false;
            else return VerbForm::kNotNoun;
            last = f;
        }
        if (form == VerbForm::kNotNoun && continuative && last && !IsSahenEndingPos(last->partOfSpeech))
            form = VerbForm::kQualifies;
    }
    if (form == VerbForm::kQualifies && p.prefixCount > 0) form = VerbForm::kMarked;
    return form;
}

bool IsNounPhrase(const Phrase* p) { return p && p->head && IsNounPos(p->head->partOfSpeech); }

bool StartsWithSahenEnding(const Phrase* p) {
    return p && p->head == nullptr && IsSahenEndingPos(p->first->partOfSpeech);
}

// Whether the neighbours R (before) and S (after) make a qualifying verb form a noun.
bool NounByContext(const Phrase& p, const Phrase* r, const Phrase* s) {
    if ((r == nullptr || MarkOf(*r) >= kPhrasePause) &&
        (s == nullptr || (s->head && s->head->partOfSpeech <= kPosSahenNoun)))
        return true;
    if (s == nullptr && r && r->particleKind == kKindNi) return true;
    if (r && r->last->partOfSpeech == kPosCaseNo) return true;
    if (IsNounPhrase(r) && r->accentClass == kAccentNoun && r->particleKind == kKindBare) {
        if (r->functionCount == 0) {
            if (!(p.head->attributes & kAttrBit4) && !(r->head->attributes & kAttrBit2)) return true;
        } else if (r->last->partOfSpeech != kPosCounter && r->last->partOfSpeech != kPosNumeralSuffix) {
            return true;
        }
    }
    return s && MarkOf(p) <= kPhraseBoundary2 && (StartsWithSahenEnding(s) || IsFixedEntry(s->head, 2, 8));
}

// Adnominal and final forms, conjunctive particles: a phrase with one of
// these before its last word stays a verb.
bool IsClauseForm(int pos) {
    switch (pos) {
        case 33:
        case 34:
        case 38:
        case kPosPastAdnominal:
        case 47:
        case 49:
        case 50:
        case 70:
        case kPosAdjAdnominalI:
        case kPosAdjAdnominalKi: return true;
        default: return IsConjunctiveParticlePos(pos) || InRange(pos, 210, 223);
    }
}

bool HasClauseFormBeforeLast(const Phrase& p) {
    for (const Word* f = p.firstFunction; f && f != p.last; f = f->next)
        if (IsClauseForm(f->partOfSpeech)) return true;
    return false;
}

bool HasPolitePrefix(const Phrase& p) {
    const Word* w = p.first;
    for (int i = 0; i < p.prefixCount && w; ++i, w = w->next)
        if (w->partOfSpeech == kPosPolitePrefix) return true;
    return false;
}

// The head and the continuative endings right after it become one noun.
int TurnIntoNoun(Chunk& chunk, Phrase& p) {
    Word* head = p.head;
    Word* lastMerged = head;
    int mergedFunctions = 0;
    for (Word* f = p.firstFunction; f; f = NextInPhrase(p, f)) {
        const Word* after = NextInPhrase(p, f);
        const bool continuative = IsContinuativePos(f->partOfSpeech);
        const bool beforeContinuative =
            InRange(f->partOfSpeech, 161, 176) && after && IsContinuativePos(after->partOfSpeech);
        if (!continuative && !beforeContinuative) break;
        lastMerged = f;
        ++mergedFunctions;
    }

    const uint32_t originalId = head->id;
    int morae = 0;
    const int combined = CombinedAccent(chunk, head, lastMerged, &morae);
    const int accent = HasPolitePrefix(p) || (head->attributes & kAttrBit3) ? 0 : combined;
    Word* nextFunction = NextInPhrase(p, lastMerged);
    const bool mergedAll = lastMerged == p.last;

    const int rc = MergeWords(chunk, head, lastMerged, kPosCommonNoun, accent);
    if (rc != kOk) return rc == kMergeNotPossible ? kOk : rc;

    p.functionCount -= mergedFunctions;
    p.firstFunction = p.functionCount > 0 ? nextFunction : nullptr;
    if (mergedAll) p.last = head;
    const bool bit1 = DictionaryOf(originalId) >= kTemporaryWords ||
                      (nextFunction && p.functionCount > 0 && nextFunction->partOfSpeech == kPosFormalNounYou);
    head->attributes = static_cast<uint8_t>((head->attributes & ~(kAttrBit1 | kAttrBit2)) | (bit1 ? kAttrBit1 : 0));
    if (p.accentClass == kAccentVerb) {
        p.accentClass = kAccentNoun;
        p.particleKind = kKindBare;
    }

    // [帰り] [する] → one さ変 noun phrase.
    Phrase* s = p.next;
    if (p.functionCount == 0 && StartsWithSahenEnding(s)) {
        ChangePartOfSpeech(*head, kPosSahenNoun);
        head->phraseMark = kPhraseJoined;
        p.accentClass = kAccentVerb;
        p.particleKind = kKindOther;
        p.particleCode = kCodeNouns;
        p.firstFunction = s->firstFunction;
        p.functionCount = s->functionCount;
        p.last = s->last;
        p.moraCount += s->moraCount;
        p.mark = MarkOf(p);
        UnlinkPhrase(chunk, *s);
        RenumberPhrases(chunk);
    }
    return kOk;
}

}  // namespace

int TurnVerbFormsIntoNouns(Chunk& chunk) {
    for (Phrase* p = chunk.phrases; p; p = p->next) {
        if (p->head == nullptr || p->head->accentClass != kAccentVerb) continue;
        bool turn = false;
        if (p->accentClass == kAccentNoun || p->accentClass == kAccentAdnominalForm) {
            turn = !HasClauseFormBeforeLast(*p);
        } else {
            const VerbForm form = ExamineFunctionWords(*p);
            turn = form == VerbForm::kMarked || (form == VerbForm::kQualifies && NounByContext(*p, p->prev, p->next));
        }
        if (!turn) continue;
        if (int rc = TurnIntoNoun(chunk, *p); rc != kOk) return rc;
    }
    return kOk;
}

void FlattenAdjectiveHeads(Chunk& chunk) {
    for (Phrase* p = chunk.phrases; p; p = p->next) {
        if (p->head == nullptr || p->head->accentClass != kAccentAdjective) continue;
        const Word* f = p->firstFunction;
        if (f && (f->accentClass == kAccentAdjectiveEnding || f->partOfSpeech == kPosAdjStemSuffix)) continue;
        ChangePartOfSpeech(*p->head, kPosCommonNoun);
        p->head->accent = 0;
    }
}

void JoinNounsBeforeVerbs(Chunk& chunk) {
    for (Phrase* p = chunk.phrases; p; p = p->next) {
        Phrase* r = p->prev;
        if (r == nullptr || p->head == nullptr || !InRange(p->head->partOfSpeech, 7, 27) ||
            !(p->head->attributes & kAttrBit4))
            continue;
        if (r->accentClass != kAccentNoun || r->head == nullptr || MarkOf(*r) >= kPhrasePause ||
            r->particleKind != kKindBare || r->topic != 0)
            continue;
        if (IsFixedEntry(p->head, 2, 2) && LexicalAccent(*r->head) != 0) continue;
        SetPhraseMark(*r, kPhraseJoined);
    }
}

}  // namespace pelorin::analysis
