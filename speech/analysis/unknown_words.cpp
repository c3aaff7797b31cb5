// Unknown words and compounds: characters the dictionaries did not know as
// words are joined into temporary words (two unknown kanji, a run of kana or
// letters), and words made during the analysis get a part of speech from
// their context (a name before さん, a place before 市, a loanword).
#include <cstdint>

#include "analysis/analysis.h"
#include "analysis/dictionary.h"
#include "analysis/kana.h"
#include "analysis/loanword_accent.h"
#include "analysis/mora.h"
#include "analysis/parts_of_speech.h"
#include "analysis/refine.h"
#include "analysis/temporary_words.h"
#include "analysis/word_list_edit.h"

namespace pelorin::analysis {
namespace {

constexpr int kMaxJoinedLength = 255;  // characters of a temporary word
constexpr int kMaxJoinedMorae = 255;

constexpr uint8_t kMoraChi = 51;  // チ
constexpr uint8_t kMoraTsu = 52;  // ツ

bool IsSmallVowelMora(uint8_t m) { return m >= 10 && m <= 14; }               // ァ..ォ
bool IsSmallYoonMora(uint8_t m) { return m == 105 || m == 107 || m == 109; }  // ャ ュ ョ

// Morae of the カ, サ and タ rows with their devoiced and yōon forms: a final
// ツ or チ before them is read as a geminate (日 ニチ + 記 キ → ニッキ).
bool IsKaSaTaMora(uint8_t m) {
    struct Range {
        uint8_t first, last;
    };
    static constexpr Range kRows[] = {
        {15, 22},    // カ row, キ＞ ク＞
        {35, 42},    // サ row, シ＞ ス＞
        {50, 57},    // タ row, チ＞ ツ＞
        {135, 139},  // キャ row
        {150, 159},  // シャ row, シュ＞
        {165, 169},  // チャ row
        {175, 184},  // ツァ row, ティ テュ
        {190, 194},  // トゥ
        {230, 234},  // クァ row
    };
    if (!IsMora(m)) return false;
    for (const Range& r : kRows)
        if (m >= r.first && m <= r.last) return true;
    return false;
}

// The mora that a small kana makes with the mora before it (キ + ャ → キャ,
// フ + ァ → ファ); 0 when the pair is no mora of the table.
uint8_t MergeSmallKana(uint8_t last, uint8_t small) {
    int lastLength = 0, smallLength = 0;
    const uint16_t* lastText = MoraText(last, &lastLength);
    const uint16_t* smallText = MoraText(small, &smallLength);
    if (lastLength == 0 || smallLength == 0) return 0;
    uint16_t text[7] = {};
    for (int i = 0; i < lastLength; ++i) text[i] = lastText[i];
    for (int i = 0; i < smallLength; ++i) text[lastLength + i] = smallText[i];
    uint8_t out[4] = {};
    const int consumed = KanaToMora(false, text, sizeof out, out, nullptr);
    return consumed == lastLength + smallLength && out[0] != 0 && out[1] == 0 ? out[0] : 0;
}

// The reading of a joined word, part by part, with the sound changes at each join.
struct JoinedReading {
    uint8_t morae[kMaxJoinedMorae + 1] = {};
    int length = 0;

    void Append(const uint8_t* part) {
        if (part == nullptr) return;
        int i = 0;
        if (length > 0 && part[0] != 0) {
            uint8_t& last = morae[length - 1];
            const bool afterGeminate = length >= 2 && morae[length - 2] == kMoraSokuon;
            if ((last == kMoraTsu || last == kMoraChi) && IsKaSaTaMora(part[0]) && !afterGeminate) last = kMoraSokuon;
            if (IsSmallYoonMora(part[0]) || IsSmallVowelMora(part[0])) {
                const uint8_t merged = MergeSmallKana(last, part[0]);
                if (merged != 0) {
                    last = merged;
                    i = 1;
                }
            }
        }
        for (; part[i] != 0 && length < kMaxJoinedMorae; ++i) morae[length++] = part[i];
        morae[length] = 0;
    }
};

int CountMorae(const uint8_t* reading, int length) {
    int count = 0;
    for (int i = 0; i < length; ++i)
        if (reading[i] < kFirstMark) ++count;
    return count;
}

// A word of kana or kanji takes its accent from its length (1 or 2 morae: on
// the first; 3 or 4: flat; longer: on the third mora from the end); a run of
// letters or other characters keeps the accent of its last part.
int JoinedAccent(WordSpan span, const JoinedReading& reading, int lastPartAccent, int moraeBefore) {
    if (IsKanaSpan(span) || SpanHasClass(span, kClassKanji)) {
        const int morae = CountMorae(reading.morae, reading.length);
        if (morae == 0) return 0;
        if (morae <= 2) return 1;
        if (morae <= 4) return 0;
        return morae - 2;
    }
    if (lastPartAccent == 0) return 0;
    const int accent = lastPartAccent + moraeBefore;
    return accent > 255 ? 255 : accent;
}

// Replaces the words first..last by one temporary word (part of speech 0).
// The words stay as they are when the span is too long for a temporary word
// or the store refuses it for another reason than its size.
int JoinWords(Chunk& chunk, Word* first, Word* last) {
    const int start = first->start;
    const int length = last->start + last->length - start;
    if (length <= 0 || length > kMaxJoinedLength) return kOk;
    JoinedReading reading;
    int moraeBefore = 0;
    int lastPartAccent = 0;
    for (Word* w = first;; w = w->next) {
        moraeBefore = CountMorae(reading.morae, reading.length);
        reading.Append(w->reading);
        lastPartAccent = w->accent;
        if (w == last) break;
    }
    const int accent = JoinedAccent(SpanOf(chunk, start, length), reading, lastPartAccent, moraeBefore);
    const int64_t id = AddTemporaryWord(chunk.chars, start, length, kPosCommonNoun, reading.morae, accent);
    if (id == kStorageExhausted) return kStorageExhausted;
    if (id < 0) return kOk;
    Word* after = last->next;
    while (first->next != after) RemoveWord(chunk, first->next);
    const int rc = FillWordRecord(chunk, static_cast<uint32_t>(id), start, length, kPosCommonNoun, first);
    if (rc != kOk) return rc;
    if (first->prev) PhraseBoundary(first->prev);
    return kOk;
}

bool IsOneKanji(const Chunk& chunk, const Word* w) {
    if (w == nullptr || w->length != 1) return false;
    const WordSpan span = SpanOf(chunk, *w);
    return span.length == 1 && IsKanji(span.chars[0]);
}

// The first of two one-kanji words joins an unknown kanji after it unless it
// is a function word or an affix (parts of speech 32..273 and 277..294).
bool MayLeadUnknownKanji(int pos) { return !IsFunctionPos(pos) || pos == kPosSingleCharacter; }

// Step 1: one-character kanji words around an unknown kanji become one word
// (three of them unless the third is a suffix or counter; else two).
int JoinUnknownKanji(Chunk& chunk) {
    for (Word* w = chunk.words; w; w = w->next) {
        Word* second = w->next;
        if (!IsOneKanji(chunk, w) || !IsOneKanji(chunk, second)) continue;
        Word* third = second->next;
        Word* last = nullptr;
        if (IsOneKanji(chunk, third) && !IsSuffixOrCounterPos(third->partOfSpeech)) {
            const bool unknown = w->partOfSpeech == kPosSingleCharacter ||
                                 second->partOfSpeech == kPosSingleCharacter ||
                                 third->partOfSpeech == kPosSingleCharacter;
            if (unknown || (IsVerbPos(w->partOfSpeech) && IsNounPos(second->partOfSpeech))) last = third;
        } else if ((second->partOfSpeech == kPosSingleCharacter && MayLeadUnknownKanji(w->partOfSpeech)) ||
                   (w->partOfSpeech == kPosSingleCharacter && IsNounPos(second->partOfSpeech))) {
            last = second;
        }
        if (last == nullptr) continue;
        const int rc = JoinWords(chunk, w, last);
        if (rc != kOk) return rc;
    }
    return kOk;
}

// Characters that may continue a run of one class: not the circled numbers,
// Roman numerals and square unit signs of row 13, nothing from 0x877E on.
bool MayContinueRun(uint16_t c) {
    return c <= 0x877D && !(c >= 0x8740 && c <= 0x875D) && !(c >= 0x875F && c <= 0x8775);
}

// Step 2: a character read by itself starts a word of its own, taking the
// following characters of its class (and "ー" after kana).
int JoinUnknownRuns(Chunk& chunk) {
    for (Word* w = chunk.words; w; w = w->next) {
        if (w->partOfSpeech != kPosSingleCharacter) continue;
        const WordSpan span = SpanOf(chunk, *w);
        if (span.length == 0) continue;
        const int charClass = CharClass(span.chars[0]);
        if (charClass == kClassSign || charClass == kClassBox) continue;
        const uint8_t first = w->reading ? w->reading[0] : 0;
        if (IsSmallYoonMora(first) || IsSmallVowelMora(first) || first == kMoraSokuon) continue;
        Word* last = w;
        uint16_t previous = span.chars[span.length - 1];
        for (Word* n = w->next; n && n->partOfSpeech == kPosSingleCharacter; n = n->next) {
            const WordSpan next = SpanOf(chunk, *n);
            if (next.length != 1 || n->start + 1 - w->start > kMaxJoinedLength) break;
            const uint16_t c = next.chars[0];
            const bool longMark = c == kLongVowelSign && (IsHiragana(previous) || IsKatakana(previous));
            if (!longMark && !(CharClass(c) == charClass && MayContinueRun(c))) break;
            last = n;
            previous = c;
        }
        const int rc = JoinWords(chunk, w, last);
        if (rc != kOk) return rc;
    }
    return kOk;
}

// ---- context part of speech ----------------------------------------------------

bool Connects(int leftPos, int rightPos) {
    PartOfSpeechInfo left{}, right{};
    if (!GetPartOfSpeechInfo(leftPos, &left) || !GetPartOfSpeechInfo(rightPos, &right)) return true;
    return ConnectionCost(left.rightClass, right.leftClass) >= 0;
}

void SetContextPartOfSpeech(const Chunk& chunk, Word* w, int pos) {
    w->partOfSpeech = static_cast<uint16_t>(pos);
    PartOfSpeechInfo info{};
    w->accentClass = GetPartOfSpeechInfo(pos, &info) ? info.compareClass : 0;
    // A kanji word taken for a family or place name is accented like a loanword.
    if (pos == kPosFamilyName && w->reading && SpanHasClass(SpanOf(chunk, *w), kClassKanji))
        w->accent = static_cast<uint8_t>(LoanwordAccent(w->reading, w->moraCount));
    PhraseBoundary(w);
    if (w->prev) PhraseBoundary(w->prev);
}

// A noun, a さ変 noun, or a proper noun by what stands around the word.
int ContextPartOfSpeech(const Chunk& chunk, const Word* w) {
    const Word* prev = w->prev;
    const Word* next = w->next;
    if ((next && next->partOfSpeech == kPosPlaceSuffix) || (prev && prev->partOfSpeech == kPosTitleNoun))
        return kPosFamilyName;
    for (const Word* n = next; n && (IsNounPos(n->partOfSpeech) || IsSuffixOrCounterPos(n->partOfSpeech)); n = n->next)
        if (n->partOfSpeech == kPosTitleNoun || n->partOfSpeech == kPosNameSuffix)
            return prev && prev->partOfSpeech == kPosFamilyName ? kPosGivenName : kPosFamilyName;
    const WordSpan span = SpanOf(chunk, *w);
    if (IsKatakanaSpan(span) || SpanHasClass(span, kClassLatin)) return kPosProperNoun;
    // A common noun unless it could not stand there as one (before する, say).
    while (prev && prev->partOfSpeech == kPosTransparentSign) prev = prev->prev;
    while (next && next->partOfSpeech == kPosTransparentSign) next = next->next;
    if ((prev && !Connects(prev->partOfSpeech, kPosCommonNoun)) ||
        (next && !Connects(kPosCommonNoun, next->partOfSpeech)))
        return kPosSahenNoun;
    return kPosCommonNoun;
}

// Step 4: words made during the analysis (and names, user words) whose
// accent was not given explicitly.
void ChooseContextPartsOfSpeech(Chunk& chunk) {
    const uint32_t nameSeparator = FixedEntryId(kDictionary4, 2);
    for (Word* w = chunk.words; w; w = w->next) {
        if (DictionaryOf(w->id) < kTemporaryWords || w->accent == kExplicitAccent || !IsNounPos(w->partOfSpeech))
            continue;
        // ジョン・スミス: a given name and a family name around the separator.
        Word* separator = w->next;
        Word* other = separator ? separator->next : nullptr;
        if (nameSeparator != kNoWord && other && WithoutFoldedEndings(separator->id) == nameSeparator &&
            IsKatakanaSpan(SpanOf(chunk, *w)) && IsKatakanaSpan(SpanOf(chunk, *other))) {
            SetContextPartOfSpeech(chunk, w, kPosGivenName);
            SetContextPartOfSpeech(chunk, other, kPosFamilyName);
            w = other;
            continue;
        }
        SetContextPartOfSpeech(chunk, w, ContextPartOfSpeech(chunk, w));
    }
}

}  // namespace

int FixUnknownWords(Chunk& chunk) {
    int rc = JoinUnknownKanji(chunk);
    if (rc != kOk) return rc;
    rc = JoinUnknownRuns(chunk);
    if (rc != kOk) return rc;
    ChooseContextPartsOfSpeech(chunk);
    return kOk;
}

}  // namespace pelorin::analysis
