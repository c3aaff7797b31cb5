#include "analysis/signs.h"

#include "analysis/analysis.h"
#include "analysis/analysis_options.h"
#include "analysis/char_table.h"
#include "analysis/dictionary.h"
#include "analysis/kana.h"
#include "analysis/mora.h"
#include "analysis/refine.h"
#include "analysis/sign_stage.h"
#include "analysis/sound_changes.h"
#include "analysis/word_rewrite.h"

namespace pelorin::analysis {
namespace signs {

int BracketAttributeBits(const Chunk& chunk, const Word* bracket) {
    CounterWordFields fields{};
    if (CounterFields(WithoutFoldedEndings(bracket->id), &fields)) return fields.joiningKind & 7;
    return CharAttribute(FirstChar(chunk, bracket)) & 7;
}

namespace {

constexpr uint8_t kLong = kMoraLong, kSokuon = kMoraSokuon, kN = kMoraN;

constexpr uint16_t kCharWave = 0x8160;              // ～
constexpr uint16_t kCharIteration = 0x8158;         // 々
constexpr uint16_t kCharIdeographicComma = 0x8141;  // 、
constexpr uint16_t kCharOpeningQuote = 0x8175;      // 「
constexpr uint16_t kCharQuestion = 0x8148;          // ？
constexpr uint16_t kCharExclamation = 0x8149;       // ！

enum Outcome { kNotMine, kKept, kGone };

void Delete(Chunk& chunk, Word* w) { RemoveWord(chunk, w); }

// The pause a silent sign leaves on the word before it: the sign's own mark
// when it is at least `least`, else a pause.
void PauseBefore(Word* p, const Word* w, int least) {
    if (p != nullptr) p->phraseMark = w->phraseMark >= least ? w->phraseMark : static_cast<uint8_t>(kPhrasePause);
}

int ReadingLength(const Word* w) {
    int n = 0;
    if (w->reading)
        while (w->reading[n] != 0) ++n;
    return n;
}
uint8_t LastMora(const Word* w) {
    const int n = ReadingLength(w);
    return n > 0 ? w->reading[n - 1] : 0;
}
bool ReadsOneMora(const Word* w, uint8_t code) { return ReadingLength(w) == 1 && w->reading[0] == code; }

// 1. A small kana standing alone: full size at the start, else merged into the
// word before it (フ ァ → ファ, セ ェ → セー, ア ァ → アア).
Outcome SmallKana(Chunk& chunk, Word* w, int* rc) {
    if (ReadingLength(w) != 1 || !IsSmallMora(w->reading[0])) return kNotMine;
    const uint8_t small = w->reading[0];
    const uint8_t full = FullSizeMora(small);
    Word* p = w->prev;
    if (p == nullptr) {
        *rc = SetWordReading(w, &full, 1);
        return kKept;
    }
    const int n = ReadingLength(p);
    const uint8_t last = LastMora(p);
    const uint8_t combined = CombineSmallMora(last, small);
    if (combined != 0) {
        uint8_t codes[256];
        for (int i = 0; i < n && i < 255; ++i) codes[i] = p->reading[i];
        codes[n - 1] = combined;
        *rc = SetWordReading(p, codes, n);
    } else {
        *rc = AppendMora(p, LengthensVowel(last, full) ? kLong : full);
    }
    p->phraseMark = w->phraseMark;
    Delete(chunk, w);
    return kGone;
}

// 2. A long mark (or "～" used as one) lengthens the word before it.
Outcome LongMark(Chunk& chunk, Word* w, int* rc) {
    const bool waveSign = IsChar(chunk, w, kCharWave) && w->partOfSpeech >= kPosPunctuation;
    if (!ReadsOneMora(w, kLong) && !waveSign) return kNotMine;
    Word* p = w->prev;
    if (p == nullptr || p->partOfSpeech == kPosNumeral || p->phraseMark == kPhrasePause) return kNotMine;
    const uint8_t last = LastMora(p);
    if (last != kLong && last != kSokuon && last != kN) *rc = AppendMora(p, kLong);
    p->phraseMark = w->phraseMark;
    Delete(chunk, w);
    return kGone;
}

// 3. A small tsu standing alone ends the word before it with ッ and a pause.
Outcome SmallTsu(Chunk& chunk, Word* w, int* rc) {
    const int pos = w->partOfSpeech;
    if (!(pos == 0 || pos == 1 || pos == kPosSingleCharacter) || !ReadsOneMora(w, kSokuon) || w->prev == nullptr)
        return kNotMine;
    Word* p = w->prev;
    if (LastMora(p) != kSokuon) *rc = AppendMora(p, kSokuon);
    p->phraseMark = kPhrasePause;
    Delete(chunk, w);
    return kGone;
}

// 4. "々" repeats the word before it with its first mora voiced (人々 ヒトビト),
// accented where the repetition starts.
Outcome Iteration(Chunk& chunk, Word* w, int* rc) {
    if (!IsChar(chunk, w, kCharIteration)) return kNotMine;
    Word* p = w->prev;
    if (p == nullptr) {
        if (!SignNotRead(kCharIteration)) return kKept;
        Delete(chunk, w);
        return kGone;
    }
    const int n = ReadingLength(p);
    if (n > 0 && n <= 127) {
        uint8_t codes[256];
        for (int i = 0; i < n; ++i) codes[i] = codes[n + i] = p->reading[i];
        codes[n] = VoicedMora(codes[n]);
        *rc = SetWordReading(p, codes, 2 * n);
        p->accent = static_cast<uint8_t>(n);
    }
    p->phraseMark = w->phraseMark <= kPhraseBoundary ? static_cast<uint8_t>(kPhrasePause) : w->phraseMark;
    Delete(chunk, w);
    return kGone;
}

// A sign that is read: the character itself, a word that reads like a noun.
int ReadAsCharacter(Chunk& chunk, Word* w, uint16_t fallback) {
    const uint16_t c = FirstChar(chunk, w);
    const uint32_t id = CharHasRecord(c) ? CharId(c) : CharId(fallback);
    const int rc = RefillWord(chunk, w, id, kPosSingleCharacter);
    if (rc != 0) return rc;
    w->partOfSpeech = 0;
    w->phraseMark = kPhraseJoined;
    PhraseBoundary(w);
    w->partOfSpeech = kPosSingleCharacter;
    if (w->prev) w->prev->phraseMark = kPhraseBoundary;
    return 0;
}

// 5. Punctuation: a pause when silent (or where a space stood), else read.
Outcome Punctuation(Chunk& chunk, Word* w, int* rc) {
    if (w->partOfSpeech != kPosPunctuation) return kNotMine;
    const uint16_t c = FirstChar(chunk, w);
    const bool wasSpace = w->length > 0 && (chunk.classes[w->start] & kClassPausePoint) != 0;
    if (!(SignNotRead(c) || wasSpace || c == 0)) {
        *rc = ReadAsCharacter(chunk, w, kCharIdeographicComma);
        return kKept;
    }
    PauseBefore(w->prev, w, kPhrasePause);
    if (w->next == nullptr)
        chunk.sentenceType = c == kCharQuestion      ? kSentenceQuestion
                             : c == kCharExclamation ? kSentenceExclamation
                                                     : kSentenceStatement;
    Delete(chunk, w);
    return kGone;
}

// 6. Brackets and quotes.
Outcome TransparentSign(Chunk& chunk, Word* w, Word** resume, int* rc) {
    if (w->partOfSpeech != kPosTransparentSign) return kNotMine;
    const uint16_t c = FirstChar(chunk, w);
    if (c != 0 && !SignNotRead(c)) {
        *rc = ReadAsCharacter(chunk, w, kCharOpeningQuote);
        return kKept;
    }
    const int bits = BracketAttributeBits(chunk, w);
    Word* p = w->prev;
    if (p != nullptr && !(bits != 0 && p->phraseMark == kPhraseJoined)) p->phraseMark = kPhrasePause;
    if (AnalysisOption(kOptionFurigana2) == 1 && bits == 0) {
        *rc = ReadBracketedReading(chunk, w, resume);
        if (*rc != 0) return kKept;
    }
    Delete(chunk, w);
    return kGone;
}

bool InPunctuationRanges(uint16_t c) {
    return (c >= 0x8141 && c <= 0x8158) || (c >= 0x815B && c <= 0x8164) || (c >= 0x8165 && c <= 0x817A);
}

// 7. Other signs (part of speech 294, the signs that are neither punctuation,
// brackets nor single characters): deleted with a pause when silent, else
// read as they are. The sign is the word's own first character (the address
// link の that replaced a hyphen is no sign), else the character of the text.
// Counters and currency units written as signs (％, ￥) are words, not signs.
Outcome OtherSign(Chunk& chunk, Word* w) {
    if (w->partOfSpeech != kPosSign) return kNotMine;
    uint16_t surface[64];
    const uint16_t c = WordSurface(WithoutFoldedEndings(w->id), 64, surface) > 0 ? surface[0] : FirstChar(chunk, w);
    if (c == 0 || c == FuriganaOpenChar() || c == FuriganaCloseChar() || InPunctuationRanges(c)) return kNotMine;
    if (!SignNotRead(c)) return kKept;
    PauseBefore(w->prev, w, kPhraseBoundary2);
    Delete(chunk, w);
    return kGone;
}

// 8. A single character that is a silent sign.
Outcome SilentCharacter(Chunk& chunk, Word* w) {
    if (w->partOfSpeech != kPosSingleCharacter) return kNotMine;
    const uint16_t c = FirstChar(chunk, w);
    if (!(w->signNotRead || (c != 0 && SignNotRead(c)))) return kNotMine;
    PauseBefore(w->prev, w, kPhrasePause);
    Delete(chunk, w);
    return kGone;
}

}  // namespace
}  // namespace signs

int ReadSigns(Chunk& chunk) {
    using namespace signs;
    chunk.sentenceType = kSentenceStatement;
    for (Word* w = chunk.words; w != nullptr;) {
        Word* resume = w->next;
        int rc = 0;
        if (SmallKana(chunk, w, &rc) == kNotMine && LongMark(chunk, w, &rc) == kNotMine &&
            SmallTsu(chunk, w, &rc) == kNotMine && Iteration(chunk, w, &rc) == kNotMine &&
            Punctuation(chunk, w, &rc) == kNotMine && TransparentSign(chunk, w, &resume, &rc) == kNotMine &&
            OtherSign(chunk, w) == kNotMine) {
            SilentCharacter(chunk, w);
        }
        if (rc != 0) return rc;
        w = resume;
    }
    return chunk.words == nullptr ? kNothingToSay : 0;
}

}  // namespace pelorin::analysis
