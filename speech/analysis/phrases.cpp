// Cutting the word list into phrases: a phrase is its prefixes, its content
// words (the first one is the head) and the function words after them, up to
// the next content word or a word that ends the phrase with its mark.
//
// Example: お/茶/を/飲/み/ます gives [お 茶 を] (a prefix, the head 茶, the
// particle を) and [飲 み ます] (the head 飲, two function words).
#include "analysis/phrases.h"

#include "analysis/analysis.h"
#include "analysis/parts_of_speech.h"
#include "analysis/phrase_list.h"
#include "analysis/phrase_steps.h"
#include "analysis/work_area.h"

namespace pelorin::analysis {
namespace {

// ---- classification ---------------------------------------------------------

// What one function word does to the classification of its phrase when the
// function words are looked at from the last backwards.
enum class ParticleEffect {
    kSet,           // sets code and kind; the search ends
    kTopic,         // は, も: topic flag and a remembered code and kind
    kRemember,      // adverbial particles: a remembered code and kind
    kClauseEnd,     // an inflection that ends a clause: code 2 before a content word, else 1
    kSetAdnominal,  // sets code and kind, and the phrase's class becomes 5
    kSetIfLast,     // a suffix: sets code and kind only as the last function word
};

struct ParticleRow {
    int first, last;  // part-of-speech range
    ParticleEffect effect;
    int code;
    int kind;
};

constexpr ParticleRow kParticleRows[] = {
    {kPosCaseKara, kPosCaseKara, ParticleEffect::kSet, kCodePredicates, kKindKara},
    {kPosCaseGa, kPosCaseGa, ParticleEffect::kSet, kCodePredicates, kKindGa},
    {kPosCaseTo, kPosCaseTo, ParticleEffect::kSet, kCodePredicates, kKindTo},
    {kPosCaseNi, kPosCaseNi, ParticleEffect::kSet, kCodePredicates, kKindNi},
    {kPosCaseHe, kPosCaseHe, ParticleEffect::kSet, kCodePredicates, kKindNi},
    {kPosCaseNo, kPosCaseNo, ParticleEffect::kSet, kCodeNounsAndPredicates, kKindNo},
    {kPosCaseYori, kPosCaseYori, ParticleEffect::kSet, kCodePredicates, kKindYori},
    {kPosCaseWo, kPosCaseWo, ParticleEffect::kSet, kCodePredicates, kKindWo},
    {kPosAdverbialNado, kPosAdverbialNado, ParticleEffect::kSet, kCodePredicates, kKindWo},
    {kPosAdverbialBakari, kPosAdverbialHodo, ParticleEffect::kSet, kCodePredicates, kKindWo},
    {kPosCopulaDe, kPosCopulaDe, ParticleEffect::kSet, kCodePredicates, kKindDe},
    {kPosCaseDe, kPosCaseDe, ParticleEffect::kSet, kCodePredicates, kKindDe},
    {kPosCaseNite, kPosCaseNite, ParticleEffect::kSet, kCodePredicates, kKindDe},
    {kPosBindingDemo, kPosBindingDemo, ParticleEffect::kSet, kCodePredicates, kKindDe},
    {kPosAdverbialMade, kPosAdverbialMade, ParticleEffect::kSet, kCodePredicates, kKindMade},
    {158, 160, ParticleEffect::kSet, kCodeNouns, kKindParallel},  // だの, と, や
    {kPosTopicWa, kPosTopicWa, ParticleEffect::kTopic, kCodePredicates, kKindGa},
    {kPosTopicMo, kPosTopicMo, ParticleEffect::kTopic, kCodePredicates, kKindGa},
    {kPosAdverbialKa, 152, ParticleEffect::kRemember, kCodePredicates, kKindOther},
    {154, 154, ParticleEffect::kRemember, kCodePredicates, kKindOther},  // なんて
    {kPosQuoteTo, kPosQuoteTo, ParticleEffect::kSet, kCodePredicates, kKindOther},
    {kPosAdjContinuativeKu, kPosAdjContinuativeKu, ParticleEffect::kSet, kCodePredicates, kKindOther},
    {kPosNaContinuativeNi, kPosNaContinuativeNi, ParticleEffect::kSet, kCodePredicates, kKindOther},
    {kPosPastAdnominal, kPosPastAdnominal, ParticleEffect::kClauseEnd, 0, kKindOther},
    {210, 222, ParticleEffect::kClauseEnd, 0, kKindOther},  // adnominal inflection endings
    {kPosAdjAdnominalI, kPosAdjAdnominalI, ParticleEffect::kClauseEnd, 0, kKindOther},
    {kPosSahenContinuative, kPosSahenContinuative, ParticleEffect::kSet, 1, kKindOther},
    {kPosCopulaAdnominal, kPosCopulaAdnominal, ParticleEffect::kSetAdnominal, kCodeNouns, kKindOther},
    {kPosNaAdnominalTaru, kPosNaAdnominalNa, ParticleEffect::kSetAdnominal, kCodeNouns, kKindOther},
    {kPosAdjAdnominalKi, kPosAdjAdnominalKi, ParticleEffect::kSet, kCodeNouns, kKindOther},
    {kPosNaContinuativeDe, kPosNaContinuativeDe, ParticleEffect::kSetAdnominal, (1 << 4) | (1 << 5), kKindOther},
    {kPosCommonSuffix, 280, ParticleEffect::kSetIfLast, kCodeNouns, kKindBare},
    {kPosNaSuffix, 283, ParticleEffect::kSetIfLast, kCodeNouns, kKindBare},
};

const ParticleRow* FindParticleRow(int pos) {
    for (const ParticleRow& row : kParticleRows)
        if (InRange(pos, row.first, row.last)) return &row;
    return nullptr;
}

// The accent class a phrase takes from its head.
int HeadAccentClass(const Phrase& phrase) {
    if (phrase.head == nullptr) return kAccentNone;
    const Word& head = *phrase.head;
    const Word* after = NextInPhrase(phrase, &head);
    switch (head.accentClass) {
        case kAccentNoun:
            return after && after->partOfSpeech == kPosCommonSuffix && after->offsetFlag ? kAccentAdverbial
                                                                                         : kAccentNoun;
        case kAccentFormalNoun: return kAccentNoun;
        case kAccentNumeral: return MarkOf(phrase) >= kPhrasePause ? kAccentAdverbial : kAccentNoun;
        default: return head.accentClass;
    }
}

// ---- cutting ----------------------------------------------------------------

bool IsPrefixWord(const Word& w) {
    if (IsPrefixPos(w.partOfSpeech)) return true;
    // An adjective stem directly before a verb stem (高 + 鳴る) is read as a prefix.
    return IsAdjectivePos(w.partOfSpeech) && w.next && IsVerbPos(w.next->partOfSpeech);
}

// Takes the prefixes at w into the phrase; returns the word after them.
Word* TakePrefixes(Phrase& phrase, Word* w) {
    while (w && IsPrefixWord(*w)) {
        if (!IsPrefixPos(w->partOfSpeech)) {
            ChangePartOfSpeech(*w, kPosCommonPrefix);
            w->accent = 0;
        }
        ++phrase.prefixCount;
        phrase.last = w;
        const bool marked = w->phraseMark != kPhraseJoined;
        w = w->next;
        if (marked) break;
    }
    return w;
}

// Takes the content words at w; returns the word after them, and sets *ended
// when the last of them ends the phrase with a pause mark.
Word* TakeContentWords(Phrase& phrase, Word* w, bool* ended) {
    *ended = false;
    if (w == nullptr || !IsContentPos(w->partOfSpeech)) return w;
    phrase.head = w;
    while (w) {
        ++phrase.contentCount;
        phrase.last = w;
        Word* next = w->next;
        if (w->phraseMark >= kPhrasePause) {
            *ended = true;
            return next;
        }
        if (next == nullptr || next->partOfSpeech == kPosFormalNounYou) return next;
        const bool numeralRun = IsNumeralRunPos(w->partOfSpeech) && IsNumeralRunPos(next->partOfSpeech);
        const bool joinedContent = w->phraseMark == kPhraseJoined && IsContentPos(next->partOfSpeech);
        if (!numeralRun && !joinedContent) return next;
        w = next;
    }
    return w;
}

// Takes the function words at w; returns the word that starts the next phrase.
Word* TakeFunctionWords(Phrase& phrase, Word* w) {
    bool first = true;
    while (w) {
        const int pos = w->partOfSpeech;
        const bool function = IsFunctionPos(pos) || (first && phrase.head && pos == kPosFormalNounYou);
        if (!function) break;
        // A する ending after an 一段 stem starts a phrase of its own.
        if (first && phrase.head && phrase.head->partOfSpeech == kPosIchidanVerb && IsSahenEndingPos(pos)) break;
        if (first) phrase.firstFunction = w;
        first = false;
        ++phrase.functionCount;
        phrase.last = w;
        const bool marked = w->phraseMark != kPhraseJoined;
        w = w->next;
        if (marked) break;
    }
    return w;
}

}  // namespace

void ClassifyPhrase(Phrase& phrase) {
    phrase.accentClass = HeadAccentClass(phrase);
    const Word* f = phrase.firstFunction;
    if (f && (IsKahenEndingPos(f->partOfSpeech) || IsSahenEndingPos(f->partOfSpeech))) phrase.accentClass = kAccentVerb;

    phrase.particleCode = 0;
    phrase.particleKind = kKindOther;
    phrase.topic = 0;
    bool set = false;
    int rememberedCode = 0, rememberedKind = kKindOther;
    bool remembered = false;
    for (const Word* w = phrase.functionCount ? phrase.last : nullptr; w && !set; w = w->prev) {
        const ParticleRow* row = FindParticleRow(w->partOfSpeech);
        if (row != nullptr) {
            switch (row->effect) {
                case ParticleEffect::kTopic: phrase.topic = w->partOfSpeech == kPosTopicWa ? 1 : 2; [[fallthrough]];
                case ParticleEffect::kRemember:
                    if (!remembered) {
                        remembered = true;
                        rememberedCode = row->code;
                        rememberedKind = row->kind;
                    }
                    break;
                case ParticleEffect::kClauseEnd: {
                    const Word* next = w->next;
                    const bool beforeContent = next && (next->partOfSpeech < 32 || next->partOfSpeech > 273);
                    phrase.particleCode = w->phraseMark < kPhrasePause && beforeContent ? kCodeNouns : 1;
                    phrase.particleKind = row->kind;
                    set = true;
                    break;
                }
                case ParticleEffect::kSetIfLast:
                    if (w != phrase.last) break;
                    [[fallthrough]];
                case ParticleEffect::kSet:
                case ParticleEffect::kSetAdnominal:
                    phrase.particleCode = row->code;
                    phrase.particleKind = row->kind;
                    if (row->effect == ParticleEffect::kSetAdnominal) phrase.accentClass = kAccentAdnominalForm;
                    if (row->kind <= kKindBare) phrase.accentClass = kAccentNoun;
                    set = true;
                    break;
            }
        }
        if (w == phrase.firstFunction) break;
    }
    if (set) return;

    switch (phrase.accentClass) {
        case kAccentNoun: {
            bool hasAuxiliaryOrParticle = false;
            for (const Word* w = phrase.firstFunction; w; w = NextInPhrase(phrase, w))
                if (InRange(w->partOfSpeech, 32, 160)) hasAuxiliaryOrParticle = true;
            if (phrase.head && phrase.head->accentClass == kAccentFormalNoun) {
                phrase.particleCode = kCodePredicates;
                phrase.particleKind = kKindNi;
            } else if (remembered) {
                phrase.particleCode = rememberedCode;
                phrase.particleKind = rememberedKind;
            } else {
                phrase.particleCode = kCodeNouns;
                phrase.particleKind = hasAuxiliaryOrParticle ? kKindOther : kKindBare;
            }
            break;
        }
        case kAccentVerb:
            if (remembered) {
                phrase.particleCode = rememberedCode;
                phrase.particleKind = rememberedKind;
                phrase.accentClass = kAccentNoun;
            } else {
                phrase.particleCode = 1 << kAccentVerb;
            }
            break;
        case kAccentAdverbial: phrase.particleCode = kCodePredicates; break;
        case kAccentAdnominal: phrase.particleCode = kCodeNouns; break;
        default: break;
    }
}

int CutPhrases(Chunk& chunk) {
    chunk.phrases = nullptr;
    Phrase* tail = nullptr;
    for (Word* w = chunk.words; w;) {
        Phrase* phrase = NewRecord<Phrase>();
        if (phrase == nullptr) return kStorageExhausted;
        phrase->first = w;
        Word* next = TakePrefixes(*phrase, w);
        bool ended = false;
        next = TakeContentWords(*phrase, next, &ended);
        if (!ended) next = TakeFunctionWords(*phrase, next);
        if (phrase->last == nullptr) {
            // A word that is neither prefix, content nor function word: a phrase of its own.
            phrase->last = w;
            next = w->next;
        }
        phrase->moraCount = CountMorae(phrase->first, phrase->last);
        phrase->mark = phrase->last->phraseMark;
        phrase->prev = tail;
        if (tail) tail->next = phrase;
        else chunk.phrases = phrase;
        tail = phrase;
        w = next;
    }
    RenumberPhrases(chunk);
    for (Phrase* p = chunk.phrases; p; p = p->next) ClassifyPhrase(*p);
    return kOk;
}

int BuildPhrases(Chunk& chunk) {
    if (int rc = CutPhrases(chunk); rc != kOk) return rc;
    if (int rc = MergeCompoundVerbs(chunk); rc != kOk) return rc;
    if (int rc = TurnVerbFormsIntoNouns(chunk); rc != kOk) return rc;
    FlattenAdjectiveHeads(chunk);
    JoinNounsBeforeVerbs(chunk);
    CutNounRuns(chunk);
    return kOk;
}

}  // namespace pelorin::analysis
