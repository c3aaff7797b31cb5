// Breath groups: the stretches between pauses are kept within the breath-group
// limit (PhraseLimit(), 50 morae as the frame sets it). A verb form that
// continues the sentence before a new content word gets a short pause first;
// then the longest stretch is split again and again at the boundary whose
// phrase reaches farthest, where a pause disturbs the sentence least.
//
// Example: in a 60-mora sentence without punctuation whose first phrase
// modifies the last verb, the pause goes after that first phrase.
#include "analysis/analysis_options.h"
#include "analysis/parts_of_speech.h"
#include "analysis/phrase_list.h"
#include "analysis/phrases.h"

namespace pelorin::analysis {
namespace {

constexpr int kMaxSplits = 100;
constexpr int kNoTargetScore = 1000;
constexpr int kTopicBonus = 10;
constexpr int kConjunctiveBonus = 15;

bool IsPause(int mark) { return mark >= kPhrasePause && mark <= kPhrasePause0; }

bool StartsContent(const Word& w) {
    return w.partOfSpeech <= 27 || w.partOfSpeech == kPosCommonPrefix || w.partOfSpeech == kPosPolitePrefix;
}

// 書いて|2 読む: a short pause after a continuative form before a content word.
void PauseAfterContinuatives(Chunk& chunk) {
    for (Phrase* p = chunk.phrases; p && p->next; p = p->next)
        if (MarkOf(*p) == kPhraseBoundary && IsContinuativePos(p->last->partOfSpeech) && StartsContent(*p->next->first))
            SetPhraseMark(*p, kPhrasePause2);
}

// The last phrase of the stretch that starts at p.
Phrase* StretchEnd(Phrase* p) {
    while (p->next && !IsPause(MarkOf(*p))) p = p->next;
    return p;
}

int StretchMorae(const Phrase* first, const Phrase* last) {
    int morae = 0;
    for (const Phrase* p = first;; p = p->next) {
        morae += p->moraCount;
        if (p == last) break;
    }
    return morae;
}

// How good a pause after this phrase is: the farther its target, the better.
int PauseScore(const Phrase& p) {
    int score = 0;
    if (p.target) {
        for (const Phrase* q = p.next; q; q = q->next) {
            score += q->moraCount;
            if (q == p.target) break;
        }
    } else {
        score = p.moraCount + kNoTargetScore;
    }
    if (p.accentClass == kAccentNoun) {
        if (p.particleKind == kKindWo || p.particleKind == kKindNo) score -= 1;
        else if (p.particleKind == kKindTo) score += 1;
        else if (p.particleKind == kKindBare) score /= 2;
        if (p.topic) score += kTopicBonus;
    }
    const int last = p.last->partOfSpeech;
    if (IsConjunctiveParticlePos(last) || last == 44 || last == 48 || last == 56 || last == 272)
        score += kConjunctiveBonus;
    return score;
}

void MarkUnsplittable(Phrase* first, Phrase* last) {
    for (Phrase* p = first;; p = p->next) {
        p->unsplittable = true;
        if (p == last) break;
    }
}

// Splits the longest stretch once; false when every stretch is short enough
// or cannot be split.
bool SplitLongestStretch(Chunk& chunk, int limit) {
    Phrase* longest = nullptr;
    Phrase* longestEnd = nullptr;
    int longestMorae = -1;
    for (Phrase* p = chunk.phrases; p;) {
        Phrase* end = StretchEnd(p);
        if (!p->unsplittable) {
            const int morae = StretchMorae(p, end);
            if (morae > longestMorae) {
                longest = p;
                longestEnd = end;
                longestMorae = morae;
            }
        }
        p = end->next;
    }
    if (longest == nullptr || longestMorae <= limit) return false;

    Phrase* best = nullptr;
    int bestScore = 0;
    for (Phrase* p = longest; p != longestEnd; p = p->next) {
        const int mark = MarkOf(*p);
        if (mark == kPhraseJoined || mark == kPhraseBoundary2) continue;
        const int score = PauseScore(*p);
        if (best == nullptr || score > bestScore) {
            best = p;
            bestScore = score;
        }
    }
    if (best == nullptr) MarkUnsplittable(longest, longestEnd);
    else SetPhraseMark(*best, kPhrasePause2);
    return true;
}

}  // namespace

int PlaceBreathGroups(Chunk& chunk) {
    PauseAfterContinuatives(chunk);
    const int limit = PhraseLimit();
    for (int i = 0; i < kMaxSplits && SplitLongestStretch(chunk, limit); ++i) {}
    for (Phrase* p = chunk.phrases; p; p = p->next) p->unsplittable = false;
    return 0;
}

}  // namespace pelorin::analysis
