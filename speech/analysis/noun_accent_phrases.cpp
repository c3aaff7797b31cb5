// Accent phrases of noun runs: nouns that follow each other without
// particles (東京 / 都庁 / 前 / 駅) are read as one accent phrase while they
// are short, and cut into several when they grow long.
//
// A run is cut by length: the mora counts of its phrases are summed, and when
// the sum would exceed kNounRunMoraLimit (16) a boundary goes before the
// phrase that overflows. A family name next to a given name (山田 / 太郎) is
// kept as two accent phrases of their own, set apart from the rest.
// Example: two nouns of 10 morae are two accent phrases, two of 5 morae one.
#include "analysis/analysis_options.h"
#include "analysis/parts_of_speech.h"
#include "analysis/phrase_list.h"
#include "analysis/phrase_steps.h"
#include "analysis/phrases.h"

namespace pelorin::analysis {
namespace {

constexpr int kRunPhraseLimit = 20;

bool IsNounPhrase(const Phrase& p) { return p.head && IsNounPos(p.head->partOfSpeech); }

// A phrase that may follow in a run: a noun head, not a polite お/ご word,
// and no mark on the head (or on the prefix) that keeps it apart.
bool ContinuesRun(const Phrase& p) {
    if (!IsNounPhrase(p) || p.first->partOfSpeech == kPosPolitePrefix) return false;
    if (p.prefixCount == 0) return !(p.head->attributes & kAttrBit1);
    return !p.first->offsetFlag;
}

bool HasFunctionWord(const Phrase& p, int pos) {
    for (const Word* f = p.firstFunction; f; f = NextInPhrase(p, f))
        if (f->partOfSpeech == pos) return true;
    return false;
}

// The phrase that closes a run (and belongs to it).
bool EndsRun(const Phrase& p) {
    if (MarkOf(p) > kPhraseBoundary || p.particleKind != kKindBare) return true;
    const Word* afterHead = p.head ? NextInPhrase(p, p.head) : nullptr;
    if (p.head && p.head->partOfSpeech == kPosFamilyName && afterHead && afterHead->partOfSpeech == kPosNameSuffix)
        return true;
    if (HasFunctionWord(p, kPosPlaceSuffix)) return true;
    if (p.functionCount == 0) return p.head && IsNounPos(p.head->partOfSpeech) && (p.head->attributes & kAttrBit2);
    return p.last->offsetFlag;
}

bool IsNamePair(const Phrase& a, const Phrase& b) {
    if (a.head == nullptr || b.head == nullptr) return false;
    const int x = a.head->partOfSpeech, y = b.head->partOfSpeech;
    return (x == kPosFamilyName && y == kPosGivenName) || (x == kPosGivenName && y == kPosFamilyName);
}

// Sets the boundaries between the phrases of one run; the mark after its
// last phrase stays.
void CutRun(Phrase* const* run, int n) {
    int sum = 0;
    for (int i = 0; i < n; ++i) {
        Phrase& p = *run[i];
        if (i + 1 < n && IsNamePair(p, *run[i + 1])) {
            if (i > 0) SetPhraseMark(*run[i - 1], kPhraseBoundary);
            SetPhraseMark(p, kPhraseBoundary2);
            if (i + 2 < n) SetPhraseMark(*run[i + 1], kPhraseBoundary);
            sum = 0;
            ++i;
            continue;
        }
        if (sum > 0 && sum + p.moraCount > kNounRunMoraLimit) {
            SetPhraseMark(*run[i - 1], kPhraseBoundary);
            sum = p.moraCount;
        } else {
            sum += p.moraCount;
        }
        if (i + 1 == n) break;
        if (sum > kNounRunMoraLimit) {
            SetPhraseMark(p, kPhraseBoundary);
            sum = 0;
        } else {
            SetPhraseMark(p, kPhraseJoined);
        }
    }
}

}  // namespace

void CutNounRuns(Chunk& chunk) {
    for (Phrase* p = chunk.phrases; p;) {
        if (!IsNounPhrase(*p)) {
            p = p->next;
            continue;
        }
        Phrase* run[kRunPhraseLimit];
        int n = 0;
        run[n++] = p;
        Phrase* last = p;
        while (n < kRunPhraseLimit && !EndsRun(*last) && last->next && ContinuesRun(*last->next)) {
            last = last->next;
            run[n++] = last;
        }
        if (n >= 2) CutRun(run, n);
        p = last->next;
    }
}

}  // namespace pelorin::analysis
