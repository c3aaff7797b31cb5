// Compound verbs: a verb in its continuative form followed by a verb phrase
// becomes one verb, so that the pair is read as one word with one accent.
//
// Example: [書 き] [始め る] becomes [書き始め る]: 書き始め is a temporary
// word of 始め's part of speech, read カキハジメ, accented after mora
// 2 (カキ) + 始め's own accent, or on its last mora when 始め is flat.
#include "analysis/analysis.h"
#include "analysis/parts_of_speech.h"
#include "analysis/phrase_list.h"
#include "analysis/phrase_steps.h"
#include "analysis/phrases.h"

namespace pelorin::analysis {
namespace {

// The longest first part (in morae, prefixes not counted) that a compound verb takes.
constexpr int kFirstPartMoraLimit = 10;

// The last word of a phrase that can start a compound verb: an 一段 stem, a
// potential ending or a continuative inflection ending.
bool EndsInContinuative(const Phrase& p) {
    const int pos = p.last->partOfSpeech;
    return pos == kPosIchidanVerb || InRange(pos, 93, 101) || InRange(pos, 186, 198);
}

bool StartsWithVerb(const Phrase& p) {
    return p.prefixCount == 0 && p.head != nullptr && InRange(p.head->partOfSpeech, 15, 25);
}

}  // namespace

int MergeCompoundVerbs(Chunk& chunk) {
    for (Phrase* p = chunk.phrases; p && p->next; p = p->next) {
        Phrase* s = p->next;
        if (p->head == nullptr || MarkOf(*p) >= kPhrasePause || !EndsInContinuative(*p) || !StartsWithVerb(*s))
            continue;
        const int firstMorae = CountMorae(p->head, p->last);
        if (firstMorae > kFirstPartMoraLimit) continue;

        Word* second = s->head;
        const int secondAccent = LexicalAccent(*second);
        const int accent = firstMorae + (secondAccent != 0 ? secondAccent : second->moraCount);
        const uint8_t attributes = second->attributes & ~kAttrSequentialVoicing;
        const uint8_t joiningKind = second->joiningKind;
        const int8_t accentOffset = second->accentOffset;
        const bool offsetFlag = second->offsetFlag;
        const bool secondWasLast = s->last == second;

        const int rc = MergeWords(chunk, p->head, second, second->partOfSpeech, accent);
        if (rc == kMergeNotPossible) continue;
        if (rc != kOk) return rc;

        Word* merged = p->head;
        merged->attributes = attributes;
        merged->joiningKind = joiningKind;
        merged->accentOffset = accentOffset;
        merged->offsetFlag = offsetFlag;
        p->contentCount = s->contentCount;
        p->firstFunction = s->firstFunction;
        p->functionCount = s->functionCount;
        p->last = secondWasLast ? merged : s->last;
        p->moraCount = CountMorae(p->first, p->last);
        p->mark = MarkOf(*p);
        UnlinkPhrase(chunk, *s);
        ClassifyPhrase(*p);
    }
    RenumberPhrases(chunk);
    return kOk;
}

}  // namespace pelorin::analysis
