// Filling one word of the word list from its id (reading, accent fields,
// numeral value, counter fields, attributes) and its phrase mark.
#include <cstdint>

#include "analysis/analysis.h"
#include "analysis/char_table.h"
#include "analysis/dictionary.h"
#include "analysis/kana.h"
#include "analysis/mora.h"
#include "analysis/parts_of_speech.h"
#include "analysis/refine.h"
#include "analysis/word_list_edit.h"
#include "analysis/work_area.h"
#include "common/little_endian.h"

namespace pelorin::analysis {
namespace {

// Readings are at most 255 morae (the mora count is a byte).
constexpr int kReadingBufferSize = 256;
constexpr uint8_t kNoDigit = 0xFF;

constexpr uint8_t kMoraE = 8;     // エ
constexpr uint8_t kMoraO = 9;     // オ
constexpr uint8_t kMoraWa = 115;  // ワ

// Readings the spelling does not show. A row applies to a word of its part of
// speech whose reading starts with `prefix` (empty: any reading); the mora at
// `at` becomes `mora`. こんにちは コンニチハ → コンニチワ, the particle は ハ → ワ.
struct ReadingException {
    int partOfSpeech;
    uint8_t prefix[5];
    int prefixLength;
    int at;
    uint8_t mora;
};
constexpr ReadingException kReadingExceptions[] = {
    {kPosCommonNoun, {19, 3, 66, 51, 70}, 5, 4, kMoraWa},  // コンニチハ
    {kPosCommonNoun, {19, 3, 80, 3, 70}, 5, 4, kMoraWa},   // コンバンハ
    {kPosConjunction, {63, 70}, 2, 1, kMoraWa},            // デハ
    {kPosCaseWo, {}, 0, 0, kMoraO},                        // を
    {kPosVolitionalU, {}, 0, 0, kMoraO},
    {kPosCaseHe, {}, 0, 0, kMoraE},    // へ
    {kPosTopicWa, {}, 0, 0, kMoraWa},  // は
};

void ApplyReadingExceptions(int partOfSpeech, uint8_t* reading, int length) {
    for (const ReadingException& e : kReadingExceptions) {
        if (e.partOfSpeech != partOfSpeech || length <= e.at || length < e.prefixLength) continue;
        bool matches = true;
        for (int i = 0; i < e.prefixLength; ++i) matches = matches && reading[i] == e.prefix[i];
        if (!matches) continue;
        reading[e.at] = e.mora;
        return;
    }
}

// Numerals of dictionary 5 by fixed entry: full-width digits 0..9, kanji
// numerals (both the everyday and the formal forms, 二 and 弐), ten, hundred
// and thousand read alone (10, 11, 12), 幾 (18) and 何 (19).
struct NumeralEntry {
    int entry;
    uint8_t value;
    bool kanji;
};
constexpr NumeralEntry kNumerals[] = {
    {1, 0, false}, {2, 1, false},  {3, 2, false},  {4, 3, false},  {5, 4, false},  {6, 5, false},  {7, 6, false},
    {8, 7, false}, {9, 8, false},  {10, 9, false}, {0, 0, true},   {32, 0, true},  {11, 1, true},  {27, 2, true},
    {28, 2, true}, {18, 3, true},  {19, 3, true},  {20, 4, true},  {34, 4, true},  {15, 5, true},  {16, 5, true},
    {33, 6, true}, {31, 6, true},  {21, 7, true},  {22, 7, true},  {29, 8, true},  {17, 8, true},  {13, 9, true},
    {14, 9, true}, {24, 10, true}, {23, 10, true}, {30, 11, true}, {26, 12, true}, {25, 18, true}, {12, 19, true},
};

void FillNumeral(uint32_t id, Word* word) {
    if (DictionaryOf(id) != kDictionary5) return;
    for (const NumeralEntry& n : kNumerals) {
        if (FixedEntryId(kDictionary5, n.entry) != id) continue;
        word->digitValue = n.value;
        word->kanjiNumeral = n.kanji;
        return;
    }
}

// Joining kind, accent offset and the counter fields from the record of a
// function word, suffix or counter.
void FillRecordFields(uint32_t id, int partOfSpeech, Word* word) {
    int joiningKind = 0;
    int offset = -1;
    switch (DictionaryOf(id)) {
        case kDictionary3: {
            CounterWordFields f;
            if (!CounterFields(id, &f)) return;
            // Prefixes keep their accent type in the joining-kind bits.
            if (!IsPrefixPos(WordPos(id))) joiningKind = f.joiningKind;
            offset = f.accentOffset;
            word->finalChange = static_cast<uint8_t>(f.finalChange);
            word->initialChange = static_cast<uint8_t>(f.initialChange);
            word->counterAccent = static_cast<uint8_t>(f.counterAccent);
            word->recordFlag = f.flag;
            break;
        }
        case kDictionary4:
        case kDictionary5:
            if (!WordJoining(id, &joiningKind, &offset)) return;
            break;
        case kUserDictionary: {
            // User records keep the offset + 1 in bits 13..15 of their third word,
            // the joining kind in bits 13..15 of the fourth and a flag in bit 9.
            if (partOfSpeech < kPosFormalNounMono) return;
            int width = 0;
            const uint8_t* record = WordRecord(id, &width);
            if (record == nullptr || width < 8) return;
            offset = (Le16(record + 4) >> 13) - 1;
            joiningKind = Le16(record + 6) >> 13;
            word->recordFlag = (Le16(record + 4) >> 9) & 1;
            break;
        }
        default: return;
    }
    word->joiningKind = static_cast<uint8_t>(joiningKind);
    word->offsetFlag = offset >= 0;
    word->accentOffset = static_cast<int8_t>(offset >= 0 ? offset : 0);
}

// A word written in kana whose first mora the text voices (ぐち for 口 クチ,
// found by the reading search through its voiceless form) is read as written.
bool VoiceAsWritten(WordSpan span, uint8_t* reading) {
    if (reading[0] == 0 || !IsKanaSpan(span)) return false;
    uint16_t head[4] = {};
    for (int i = 0; i < 3 && i < span.length; ++i) head[i] = span.chars[i];
    uint8_t written[4] = {};
    if (KanaToMora(false, head, sizeof written, written, nullptr) <= 0) return false;
    if (written[0] == reading[0] || VoicedMora(reading[0]) != written[0]) return false;
    reading[0] = written[0];
    return true;
}

uint8_t CountMorae(const uint8_t* reading) {
    int count = 0;
    for (int i = 0; reading[i] != 0; ++i)
        if (reading[i] < kFirstMark) ++count;
    return static_cast<uint8_t>(count > 255 ? 255 : count);
}

// Marks between two parts of speech: 0 joined, 1 accent-phrase boundary.
int BoundaryBetween(int a, int b) {
    if (IsPrefixPos(a)) return kPhraseJoined;
    if (b == kPosFormalNounMono || b == kPosFormalNounYou) return kPhraseJoined;
    if (IsAuxiliaryVerbPos(b) && IsParticlePos(a)) return kPhraseBoundary;
    if (IsSahenEndingPos(b)) return a == kPosSahenNoun || a == kPosSahenSuffix ? kPhraseJoined : kPhraseBoundary;
    if (IsKahenEndingPos(b) || b >= kPosSign) return kPhraseBoundary;
    if ((a == kPosNumeral || a == kPosNumeralSingly || a == kPosPlaceWord) &&
        (b == kPosCommonNoun || b == kPosSahenNoun || b == kPosTitleNoun))
        return kPhraseJoined;
    if (IsAdjectivePos(a) && IsVerbPos(b)) return kPhraseJoined;
    if (IsFunctionPos(b)) return kPhraseJoined;
    return kPhraseBoundary;
}

}  // namespace

int FillWordRecord(const Chunk& chunk, uint32_t id, int start, int length, int partOfSpeech, Word* word) {
    // The dictionaries know the word without the endings folded into its id.
    const uint32_t plain = WithoutFoldedEndings(id);
    word->id = id;
    word->partOfSpeech = static_cast<uint16_t>(partOfSpeech);
    word->alternatives = nullptr;
    word->alternativeCount = 1;
    word->start = static_cast<uint16_t>(start < 0 ? 0 : start);
    word->length = static_cast<uint8_t>(length < 0 ? 0 : length > 255 ? 255 : length);

    uint8_t buffer[kReadingBufferSize];
    int readingLength = WordReading(plain, sizeof buffer, buffer);
    if (readingLength < 0) readingLength = 0;
    buffer[readingLength] = 0;
    ApplyReadingExceptions(partOfSpeech, buffer, readingLength);
    if (VoiceAsWritten(SpanOf(chunk, word->start, word->length), buffer)) word->flags |= kWordVoicedByText;
    uint8_t* reading = NewArray<uint8_t>(static_cast<std::size_t>(readingLength) + 1);
    if (reading == nullptr) return kStorageExhausted;
    for (int i = 0; i <= readingLength; ++i) reading[i] = buffer[i];
    word->reading = reading;
    word->moraCount = CountMorae(reading);

    const int accent = WordAccent(plain);
    word->accent = static_cast<uint8_t>(accent == kNoAccent || accent < 0 || accent > 255 ? 0 : accent);

    word->digitValue = kNoDigit;
    word->kanjiNumeral = false;
    word->joiningKind = 0;
    word->accentOffset = 0;
    word->offsetFlag = false;
    word->finalChange = word->initialChange = word->counterAccent = 0;
    word->recordFlag = false;
    if (partOfSpeech == kPosNumeral) FillNumeral(plain, word);
    else FillRecordFields(plain, partOfSpeech, word);

    word->signNotRead =
        DictionaryOf(plain) == kCharacterWords && plain != kNoWord && SignNotRead(static_cast<uint16_t>(plain));

    const int dictionary = DictionaryOf(plain);
    const int flags = dictionary <= 2 ? WordFlags(plain) : 0;
    word->attributes = static_cast<uint8_t>(
        ((flags & kFlagSequentialVoicing) ? kAttrSequentialVoicing : 0) |
        (dictionary == 2 && (flags & kFlagFlatNoun) ? kAttrBit3 : 0) |
        (dictionary <= 1 && partOfSpeech <= kPosSahenNoun && (flags & kFlagStandsAlone) ? kAttrBit2 : 0));

    PartOfSpeechInfo info{};
    word->accentClass = GetPartOfSpeechInfo(partOfSpeech, &info) ? info.compareClass : 0;

    PhraseBoundary(word);
    return kOk;
}

int PhraseBoundary(Word* word) {
    int mark;
    if (word->next == nullptr) {
        mark = kPhrasePause;
    } else if (word->partOfSpeech == kPosTransparentSign || (word->flags & kWordJoinedInPhrase) != 0) {
        mark = kPhraseJoined;
    } else {
        const Word* next = word->next;
        while (next && next->partOfSpeech == kPosTransparentSign) next = next->next;
        mark = BoundaryBetween(word->partOfSpeech, next ? next->partOfSpeech : static_cast<int>(kPosCommonNoun));
        if (mark == kPhraseBoundary && word->phraseMark >= kPhrasePause && word->phraseMark <= kPhrasePause0)
            mark = word->phraseMark;
    }
    word->phraseMark = static_cast<uint8_t>(mark);
    return mark;
}

}  // namespace pelorin::analysis
