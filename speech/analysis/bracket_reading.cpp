// A kana reading in brackets after the written word (option 17):
// 東京（とうきょう） says トーキョー once; 檸檬（れもん） reads the two unknown
// kanji レモン.
#include "analysis/analysis.h"
#include "analysis/kana.h"
#include "analysis/refine.h"
#include "analysis/sign_stage.h"
#include "analysis/sound_changes.h"
#include "analysis/temporary_words.h"
#include "analysis/word_rewrite.h"

namespace pelorin::analysis::signs {
namespace {

constexpr int kMaxBracketKana = 127;
constexpr int kMaxKanjiWords = 255;
constexpr uint16_t kCharMiddleDot = 0x8145;  // ・
constexpr uint16_t kCharComma = 0x8141;      // 、

bool IsKanaOrLongMark(uint16_t c) { return IsHiragana(c) || IsKatakana(c) || c == kLongVowelSign; }

int ReadingLength(const uint8_t* r) {
    int n = 0;
    if (r)
        while (r[n] != 0) ++n;
    return n;
}

// True when the readings of the words ending at `last`, taken right to
// left, spell exactly `reading` (each word's reading the end of what remains).
bool WordsSpell(const Word* last, const uint8_t* reading, int length) {
    int remaining = length;
    for (const Word* w = last; w != nullptr && remaining > 0; w = w->prev) {
        const int n = ReadingLength(w->reading);
        if (n == 0 || n > remaining) return false;
        for (int i = 0; i < n; ++i)
            if (w->reading[i] != reading[remaining - n + i]) return false;
        remaining -= n;
    }
    return remaining == 0;
}

void DeleteRange(Chunk& chunk, Word* first, Word* last) {
    for (Word* w = first;;) {
        Word* next = w->next;
        RemoveWord(chunk, w);
        if (w == last) break;
        w = next;
    }
}

}  // namespace

int ReadBracketedReading(Chunk& chunk, Word* open, Word** resume) {
    *resume = open->next;
    Word* close = open->next;
    while (close != nullptr && close->partOfSpeech != kPosTransparentSign) close = close->next;
    if (close == nullptr || BracketAttributeBits(chunk, close) == 0 || close == open->next) return 0;
    // The content must be kana (with ー, ・ and 、 allowed), at most 127 characters.
    const int from = open->start + open->length, to = close->start;
    uint16_t kana[kMaxBracketKana + 1];
    int kanaCount = 0;
    bool fits = to - from <= kMaxBracketKana;
    for (int i = from; fits && i < to; ++i) {
        const uint16_t c = chunk.chars[i];
        if (IsKanaOrLongMark(c)) kana[kanaCount++] = c;
        else if (c != kCharMiddleDot && c != kCharComma) fits = false;
    }
    if (!fits || kanaCount == 0) {
        Word* inside = close->prev;
        if (inside != open && inside->phraseMark != 0) inside->phraseMark = kPhrasePause;
        return 0;
    }
    kana[kanaCount] = 0;
    uint8_t reading[2 * kMaxBracketKana + 2];
    const int length = KanaReading(kana, reading, static_cast<int>(sizeof reading));
    Word* p = open->prev;
    if (p == nullptr || length <= 0) return 0;

    if (WordsSpell(p, reading, length)) {
        // The reading only repeats the text.
        *resume = close->next;
        DeleteRange(chunk, open->next, close);
        p->phraseMark = kPhraseJoined;
        PhraseBoundary(p);
        return 0;
    }
    // Single kanji before the bracket take the reading as one word.
    Word* first = p;
    int kanjiWords = 0;
    for (Word* w = p; w != nullptr && kanjiWords < kMaxKanjiWords && w->length == 1 && IsKanji(FirstChar(chunk, w));
         w = w->prev) {
        first = w;
        ++kanjiWords;
    }
    if (kanjiWords < 2) return 0;
    const int span = p->start + p->length - first->start;
    const int64_t id = AddTemporaryWord(chunk.chars, first->start, span, 0, reading, 0);
    if (id < 0) return id == -1 ? 0 : kStorageExhausted;
    *resume = close->next;
    DeleteRange(chunk, open->next, close);
    DeleteRange(chunk, first->next, p);
    first->length = static_cast<uint8_t>(span);
    return RefillWord(chunk, first, static_cast<uint32_t>(id), 0);
}

}  // namespace pelorin::analysis::signs
