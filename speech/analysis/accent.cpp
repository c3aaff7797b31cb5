// Accent combination. The phrases are taken in groups that end at a phrase
// with a nonzero mark; over each group the words are walked in pairs (A, B).
// A running accent and mora count travel along: B either continues A's
// accent phrase (its phrase accent computed from A's, its mora count grown by
// A's, A's mark 0) or starts a new one (A's mark at least 1). The rule for a
// pair is chosen by the accent classes of A and B: a noun compound, a
// function word attached by its joining kind, a prefix before a noun, a verb
// after a noun ...
//
// LA below is the mora count of A's accent phrase so far, PA its accent; LB
// and b are B's mora count and lexical accent.
#include "analysis/accent.h"

#include <initializer_list>

#include "analysis/analysis_options.h"
#include "analysis/dictionary.h"
#include "analysis/kana.h"
#include "analysis/mora.h"
#include "analysis/parts_of_speech.h"
#include "analysis/phrase_list.h"

namespace pelorin::analysis {
namespace {

enum class Link {
    kJoin,            // B continues A's accent phrase
    kJoinUnlessEnds,  // B continues A's accent phrase unless A already ends one
    kNewPhrase,       // an accent phrase starts at B
};

struct PairResult {
    Link link = Link::kJoinUnlessEnds;
    int accent = 0;           // B's phrase accent: over the joined phrase, or over B alone for kNewPhrase
    int previousAccent = 0;   // A's phrase accent after the rule's own adjustments
    bool voice = false;       // B takes sequential voicing when joined
    bool dropOffset = false;  // B loses its accent offset
};

struct Pair {
    const Chunk& chunk;
    const Word& a;
    const Word& b;
    int pa;  // A's phrase accent
    int la;  // A's phrase mora count
    int lb() const { return b.moraCount; }
    int bAccent() const { return LexicalAccent(b); }
};

PairResult Joined(const Pair& p, int accent, Link link = Link::kJoin) {
    PairResult r;
    r.link = link;
    r.accent = accent;
    r.previousAccent = p.pa;
    return r;
}

PairResult NewPhrase(const Pair& p, int accent) {
    PairResult r;
    r.link = Link::kNewPhrase;
    r.accent = accent;
    r.previousAccent = p.pa;
    return r;
}

// B's accent placed after A's morae; a flat B stays flat.
int Shifted(int accent, int by) { return accent == 0 ? 0 : by + accent; }

uint16_t FirstChar(const Chunk& chunk, const Word& w) { return chunk.chars && w.length > 0 ? chunk.chars[w.start] : 0; }

// 御 read ゴ, オ or オン, and the polite prefixes written in kana (お使い,
// ご確認): never a compound's first part, so no sequential voicing after them
// (お使い is オツカイ, not オヅカイ).
bool IsHonorificPrefix(const Word& w) {
    return IsFixedEntry(&w, kDictionary3, 6) || IsFixedEntry(&w, kDictionary3, 7) ||
           IsFixedEntry(&w, kDictionary3, 8) || w.partOfSpeech == kPosPolitePrefix;
}

// ---- the pair rules -------------------------------------------------------------

// Anything the table does not name: B continues with A's accent.
PairResult Default(const Pair& p) { return Joined(p, p.pa, Link::kJoinUnlessEnds); }

// Rule X of the compound: B's own accent when it is not on B's last mora,
// else the first mora of B.
int CompoundRuleX(const Pair& p) {
    const int b = p.bAccent();
    if (b != 0 && b != p.lb()) return p.la + b;
    return p.a.partOfSpeech == kPosNaSuffix ? 0 : p.la + 1;
}

bool IsPlainVowelLongOrN(uint8_t code) { return (code >= 5 && code <= 9) || code == kMoraLong || code == kMoraN; }

// Noun + noun.
PairResult Compound(const Pair& p) {
    const int lb = p.lb(), b = p.bAccent();
    const uint16_t first = FirstChar(p.chunk, p.b);
    int accent;
    if (lb == 4 && b == 3 && IsKanji(first) && p.b.reading && IsPlainVowelLongOrN(p.b.reading[3])) accent = p.la + 1;
    else if (p.la <= 2 && lb <= 2 && p.pa != p.la && p.b.length == 1) accent = 0;
    else if (lb > 2) accent = CompoundRuleX(p);
    else if (DictionaryOf(p.b.id) == kTemporaryWords) accent = 0;
    else if (CharClass(first) == kClassDigit || CharClass(first) == kClassLatin) accent = CompoundRuleX(p);
    else if (lb >= 2 && p.b.reading && p.b.reading[1] == kMoraLong) accent = p.la;
    else if (p.b.length > 1) accent = CompoundRuleX(p);
    else accent = p.la;
    PairResult r = Joined(p, accent, Link::kJoinUnlessEnds);
    r.voice = true;
    return r;
}

// A noun, verb or continuative ending followed by a verb or adjective.
PairResult Class3Join(const Pair& p) {
    PairResult r;
    const int b = p.bAccent();
    if (p.a.accentClass == kAccentNoun) {
        r = (p.a.attributes & kAttrBit2) ? NewPhrase(p, b) : Joined(p, Shifted(b, p.la));
    } else if (p.a.accentClass == kAccentVerb ||
               (p.a.accentClass == kAccentVerbEnding && InRange(p.a.partOfSpeech, 186, 198))) {
        r = p.pa != 0 && p.pa != p.la ? NewPhrase(p, b) : Joined(p, b != 0 ? p.la + b : p.la + p.lb());
    } else {
        r = Default(p);
    }
    r.voice = true;
    return r;
}

// Particles before which a verb not accented on its last mora goes flat.
bool FlattensVerb(int pos) {
    return InRange(pos, 110, 119) || InRange(pos, 122, 126) || InRange(pos, 158, 160) || IsSahenEndingPos(pos);
}

bool MovesContinuativeAccentBack(int pos) {
    return pos == 41 || pos == kPosPastAdnominal || pos == 44 || pos == 79 || pos == kPosConjunctiveTe;
}

bool EndsInTsu(const Word& w) { return w.reading && w.moraCount > 0 && w.reading[w.moraCount - 1] == 52; }

// B is a function word or suffix: its joining kind says what becomes of A's accent.
PairResult Attach(const Pair& p, int joiningKind) {
    const Word& a = p.a;
    const Word& b = p.b;
    if (IsSahenEndingPos(b.partOfSpeech) && a.partOfSpeech == kPosCommonNoun && (a.attributes & kAttrBit2))
        return NewPhrase(p, p.bAccent());

    int pa = p.pa;
    const int la = p.la;
    if (a.partOfSpeech == kPosAdjContinuativeKu && b.partOfSpeech == kPosConjunctiveTe && pa == la && pa > 0) --pa;
    if (IsContinuativePos(a.partOfSpeech) && pa > 1 && pa == la && MovesContinuativeAccentBack(b.partOfSpeech)) --pa;
    if ((a.partOfSpeech == kPosIchidanVerb || a.partOfSpeech == 88 || InRange(a.partOfSpeech, 186, 198)) && pa != la) {
        if (FlattensVerb(b.partOfSpeech)) pa = 0;
        else if (b.partOfSpeech == kPosSouda) pa = la;
    }
    bool dropOffset = false;
    int offset = b.accentOffset;
    if (b.partOfSpeech == kPosDesuIrrealis && InRange(a.partOfSpeech, 210, 223)) {
        dropOffset = true;
        offset = 0;
    }

    const int atB = la + offset;  // the nucleus on B's offset
    int accent = pa;
    Link link = Link::kJoin;
    switch (joiningKind) {
        case 0: accent = pa; break;
        case 1: accent = 0; break;
        case 2: accent = pa != 0 && pa != la ? pa : atB; break;
        case 3: accent = pa == 0 ? 0 : atB; break;
        case 4: accent = atB; break;
        case 5: accent = pa != 0 ? pa : atB; break;
        case 6:
            link = Link::kNewPhrase;
            accent = offset;
            break;
        case 7: {
            const bool keeps = b.partOfSpeech == kPosCaseNo && (a.moraCount == 1 || EndsInTsu(a));
            accent = pa != 0 && pa == la && !keeps ? atB : pa;
            break;
        }
        default: break;
    }
    PairResult r;
    r.link = link;
    r.accent = accent;
    r.previousAccent = pa;
    r.dropOffset = dropOffset;
    return r;
}

PairResult Attach(const Pair& p) { return Attach(p, p.b.joiningKind); }

// A prefix before a noun (or another prefix, an adjective, a numeral).
PairResult Prefix(const Pair& p) {
    const int b = p.bAccent(), lb = p.lb();
    if (IsHonorificPrefix(p.a)) {
        int accent;
        if (b == 0 || (b == lb && lb != 2) || (lb > 2 && b == lb - 1)) accent = 0;
        else if (b == lb && lb == 2) accent = p.la + 1;
        else accent = p.la + b;
        return Joined(p, accent);
    }
    if (LexicalAccent(p.a) != 0) {
        const Word* after = p.b.next;
        const bool openAfter = p.b.phraseMark == kPhraseJoined && after && !InRange(after->partOfSpeech, 28, 273);
        if (p.b.partOfSpeech != kPosCommonNoun || lb > 2 || openAfter) return NewPhrase(p, b);
        return Joined(p, p.pa);
    }
    int accent = 0;
    if (lb > 2 || DictionaryOf(p.b.id) <= 6)
        accent = lb > 4 || (b != 0 && p.a.moraCount > 2) ? Shifted(b, p.la) : p.la + 1;
    PairResult r = Joined(p, accent);
    r.voice = true;
    return r;
}

bool In(int c, std::initializer_list<int> set) {
    for (int x : set)
        if (x == c) return true;
    return false;
}

// The pair table, by the accent classes of A and B.
PairResult Decide(const Pair& p) {
    const int a = p.a.accentClass, b = p.b.accentClass;
    const int bAccent = p.bAccent();
    switch (a) {
        case kAccentNoun:
            if (b == kAccentNoun) return Compound(p);
            if (b == kAccentVerb || b == kAccentAdjective) return Class3Join(p);
            if (b == kAccentPrefix) return bAccent == 0 ? Joined(p, 0) : NewPhrase(p, bAccent);
            if (b == kAccentFormalNoun || InRange(b, 10, 14) || b == kAccentAuxiliaryAdjective) return Attach(p);
            break;
        case kAccentVerb:
            if (In(b, {2, 10, 11, 13, 14, 16})) return Attach(p);
            if (b == kAccentVerb) return Class3Join(p);
            if (b == kAccentVerbEnding) {
                // ある + ら + ず: the ending keeps ある's accent.
                const Word* after = p.b.next;
                const bool araz = IsFixedEntry(&p.a, 2, 3) && p.b.partOfSpeech == kPosRaIrrealisRa && after &&
                                  (after->partOfSpeech == 32 || after->partOfSpeech == 33);
                return Attach(p, araz ? 0 : p.b.joiningKind);
            }
            break;
        case kAccentAdjective:
            if (In(b, {10, 11, 12, 14})) return Attach(p);
            if (b == kAccentAuxiliaryAdjective) {
                Pair q = p;
                if (p.a.moraCount == 2 && p.pa == 2) q.pa = 1;
                return Attach(q);
            }
            if (b == kAccentAdjectiveEnding) {
                Pair q = p;
                const int pos = p.b.partOfSpeech;
                if (InRange(pos, 256, 258) || pos == 260 || pos == 261) {
                    const int lexical = LexicalAccent(p.a);
                    if (lexical == 2) q.pa = p.pa - 1;
                    else if (lexical == 3 && p.a.reading && p.a.moraCount >= 2 && p.a.reading[1] == kMoraLong)
                        q.pa = p.pa - 2;
                }
                return Attach(q);
            }
            break;
        case kAccentAdnominalForm:
        case kAccentAuxiliaryAdjective:
        case kAccentCounter:
        case kAccentNumeral:
            if (b == kAccentNoun) return Compound(p);
            if (a == kAccentAdnominalForm && (InRange(b, 10, 14) || b == 16)) return Attach(p);
            if (a == kAccentAuxiliaryAdjective && (In(b, {10, 11, 12, 14, 16}))) return Attach(p);
            if (a == kAccentCounter && In(b, {10, 11, 16, 17})) return Attach(p);
            if (a == kAccentCounter && b == kAccentNumeral && p.a.partOfSpeech == kPosPlaceWord)
                return Joined(p, Shifted(bAccent, p.la));
            if (a == kAccentNumeral && In(b, {10, 11, 17})) return Attach(p);
            if (a == kAccentNumeral && b == kAccentNumeral)
                return Joined(p, Shifted(bAccent, p.la), Link::kJoinUnlessEnds);
            break;
        case kAccentAdverbial:
            if (b == 10 || b == 11) return Attach(p);
            break;
        case kAccentAdnominal:
            if (b == kAccentNoun || b == kAccentAdjective || b == kAccentNumeral)
                return Joined(p, p.pa != 0 ? p.pa : Shifted(bAccent, p.la));
            if (b == kAccentFormalNoun || b == kAccentAuxiliary) return Attach(p);
            break;
        case kAccentParticle:
            if (In(b, {2, 11, 12})) return Attach(p);
            if (b == kAccentVerb || b == kAccentAdjective)
                return Joined(p, p.pa == 0 && bAccent != 0 ? p.la + bAccent : p.pa);
            if (b == kAccentParticle) return Joined(p, p.pa != 0 ? p.pa : p.la);
            break;
        case kAccentAuxiliary:
            if (b == 2 || InRange(b, 10, 14) || b == 16) return Attach(p);
            if (b == kAccentVerb) return Joined(p, p.pa == 0 && bAccent != 0 ? p.la + bAccent : p.pa);
            break;
        case kAccentVerbEnding:
            if (In(b, {2, 10, 11, 12, 16})) return Attach(p);
            if (b == kAccentVerb) return Class3Join(p);
            break;
        case kAccentAdjectiveEnding:
        case kAccentNaEnding:
            if (In(b, {2, 10, 11, 12})) return Attach(p);
            break;
        case kAccentPrefix:
            if (In(b, {1, 4, 15, 19})) return Prefix(p);
            break;
        case kAccentAdverb:
            if (b == kAccentVerb) return Class3Join(p);
            if (InRange(b, 10, 14)) return Attach(p);
            break;
        case kAccentFormalNoun:
            if (InRange(b, 10, 14)) return Attach(p);
            break;
        default: break;
    }
    return Default(p);
}

// ---- the walk -------------------------------------------------------------------

uint8_t ClampedCount(int morae) { return static_cast<uint8_t>(morae > 255 ? 255 : morae); }

void VoiceFirstMora(Word& w) {
    if (w.reading == nullptr || w.reading[0] == 0) return;
    uint8_t voiced = VoicedMora(w.reading[0]);
    if (AnalysisOption(kOptionNasal) == 1) voiced = NasalMora(voiced);
    w.reading[0] = voiced;
}

// Combines B with the accent phrase that A ends so far.
void CombinePair(const Chunk& chunk, Word& a, Word& b) {
    const Pair pair{chunk, a, b, a.phraseAccent, a.phraseMoraCount};
    const PairResult r = Decide(pair);
    bool join = false;
    switch (r.link) {
        case Link::kJoin: join = a.phraseMark < kPhrasePause; break;  // a pause is never joined over
        case Link::kJoinUnlessEnds: join = a.phraseMark == kPhraseJoined; break;
        case Link::kNewPhrase: join = false; break;
    }
    int morae = b.moraCount;
    int accent;
    if (join) {
        a.phraseMark = kPhraseJoined;
        a.phraseAccent = static_cast<uint8_t>(r.previousAccent < 0 ? 0 : r.previousAccent);
        morae += pair.la;
        accent = r.accent;
    } else {
        if (a.phraseMark == kPhraseJoined) a.phraseMark = kPhraseBoundary;
        accent = r.link == Link::kNewPhrase ? r.accent : LexicalAccent(b);
    }
    if (morae > 255) morae = 255;
    if (accent < 0) accent = 0;
    if (accent > morae) accent = morae;
    b.phraseAccent = static_cast<uint8_t>(accent);
    b.phraseMoraCount = ClampedCount(morae);
    if (r.dropOffset) b.accentOffset = 0;
    if (join && r.voice && b.partOfSpeech < kPosNumeral && (b.attributes & kAttrSequentialVoicing) &&
        a.partOfSpeech != kPosNaSuffix)
        VoiceFirstMora(b);
}

void StartAccentPhrase(Word& w) {
    w.phraseAccent = static_cast<uint8_t>(LexicalAccent(w));
    w.phraseMoraCount = w.moraCount;
}

// A verb phrase that ends the group on a continuative form accented on its
// last mora has the nucleus one mora earlier.
void SettleGroupEnd(const Phrase& last) {
    Word& w = *last.last;
    if (last.accentClass == kAccentVerb && IsContinuativePos(w.partOfSpeech) && w.phraseAccent != 0 &&
        w.phraseAccent == w.phraseMoraCount)
        --w.phraseAccent;
}

}  // namespace

int CombineAccents(Chunk& chunk) {
    if (chunk.phrases == nullptr) {
        for (Word* w = chunk.words; w; w = w->next) StartAccentPhrase(*w);
        return 0;
    }
    for (Phrase* first = chunk.phrases; first;) {
        Phrase* last = first;
        while (last->next && last->last->phraseMark == kPhraseJoined) last = last->next;
        StartAccentPhrase(*first->first);
        for (Word* b = first->first; b != last->last && b->next;) {
            Word* a = b;
            b = b->next;
            CombinePair(chunk, *a, *b);
        }
        SettleGroupEnd(*last);
        first = last->next;
    }
    for (Phrase* p = chunk.phrases; p; p = p->next) p->mark = p->last->phraseMark;
    return 0;
}

int CombinedAccent(const Chunk& chunk, const Word* first, const Word* last, int* moraCount) {
    int accent = LexicalAccent(*first);
    int morae = first->moraCount;
    for (const Word* b = first; b != last && b->next;) {
        const Word* a = b;
        b = b->next;
        const PairResult r = Decide(Pair{chunk, *a, *b, accent, morae});
        accent = r.link == Link::kNewPhrase ? Shifted(r.accent, morae) : r.accent;
        if (r.link == Link::kNewPhrase && accent == 0) accent = r.previousAccent;
        morae += b->moraCount;
    }
    if (accent < 0) accent = 0;
    if (accent > morae) accent = morae;
    if (moraCount) *moraCount = morae;
    return accent;
}

}  // namespace pelorin::analysis
