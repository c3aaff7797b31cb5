// Per-word-id queries over every kind of id.
#include <algorithm>
#include <iterator>

#include "analysis/char_table.h"
#include "analysis/dictionary.h"
#include "analysis/dictionary_sections.h"
#include "analysis/mora.h"
#include "analysis/parts_of_speech.h"
#include "analysis/temporary_words.h"
#include "analysis/word_dictionary.h"
#include "common/little_endian.h"

namespace pelorin::analysis {
namespace {

// Parts of speech given to ids that have none of their own: character ids, given names and
// dictionary phrases.
constexpr int kCharacterPos = 295;
constexpr int kGivenNamePos = 6;
constexpr int kPhrasePos = 296;

// The dictionary and record of a dictionary word id, or nullptr.
const WordDictionary* RecordOf(uint32_t id, uint32_t* record) {
    const int number = DictionaryOf(id);
    // Only dictionaries numbered up to 5, the user dictionary and the phrase dictionary have word
    // records here, so any other kind yields nullptr.
    if (number > 5 && number != kUserDictionary && number != kPhraseDictionary) return nullptr;
    const WordDictionary* d = LoadedWordDictionary(number);
    *record = id & 0x0FFFFFFF;
    // The record index is the low 28 bits of the id; a null dictionary or an index at or past
    // recordCount gives nullptr.
    if (d == nullptr || *record >= d->recordCount) return nullptr;
    return d;
}

bool IsCharacterId(uint32_t id) {
    // A character id belongs to the character words, is not kNoWord, has bits 16..27 clear so it
    // carries no folded endings, and its low 16 bits must have a character index.
    return DictionaryOf(id) == kCharacterWords && id != kNoWord && (id & 0x0FFF0000) == 0 &&
           CharIndex(static_cast<uint16_t>(id)) >= 0;
}

// Final morae after which a reading gets a long vowel: ウィ フィ ヴィ ツィ ティ ディ トゥ ドゥ スィ ズィ.
bool TakesFinalLongVowel(uint8_t code) {
    static constexpr uint8_t kCodes[] = {121, 126, 131, 176, 181, 186, 192, 197, 221, 226};
    return std::find(std::begin(kCodes), std::end(kCodes), code) != std::end(kCodes);
}

int CopyReading(const uint8_t* reading, int length, int bufferSize, uint8_t* buffer) {
    // Room is needed for the terminating 0: a 3-mora reading needs a buffer of at least 4, else
    // -9.
    if (length + 1 > bufferSize) return -9;
    std::copy(reading, reading + length, buffer);
    buffer[length] = 0;
    return length;
}

// Reading of a dictionary record before post-processing.
int RecordReading(const WordDictionary& d, uint32_t k, int bufferSize, uint8_t* buffer) {
    uint8_t stored[kMaxEntryUnits + 1];
    // A negative length is an error; zero means the record stores no reading and the written kana
    // are read instead.
    const int length = d.StoredReading(k, stored);
    if (length < 0) return -1;
    if (length > 0) return CopyReading(stored, length, bufferSize, buffer);
    // No stored reading: the reading of the written kana.
    uint16_t surface[kMaxEntryUnits + 1];
    if (d.DecodeSurface(k, surface) < 0) return -1;
    const int consumed = KanaToMora(false, surface, bufferSize, buffer, nullptr);
    // A KanaToMora failure is reported as -9, and the length is counted up to the first 0 in the
    // buffer rather than taken from its return value.
    if (consumed < 0) return -9;
    int n = 0;
    while (buffer[n] != 0) ++n;
    return n;
}

}  // namespace

int WordLength(uint32_t id) {
    // Length in characters: 1 for a character id, the stored length for a temporary word, else the
    // surface pool entry's shared count plus its own count; -1 without a record.
    if (IsCharacterId(id)) return 1;
    int length = 0;
    if (TemporaryWordInfo(id, nullptr, &length, nullptr, nullptr, nullptr)) return length;
    uint32_t k = 0;
    const WordDictionary* d = RecordOf(id, &k);
    if (d == nullptr) return -1;
    const PoolEntry e = d->SurfaceEntryAt(d->SurfaceOffset(k));
    return e.shared + e.count;
}

// Copies the written form with a terminating 0 and returns its length, -9 when the buffer is too
// small and -1 without a record; a character id is its own one-character surface.
int WordSurface(uint32_t id, int bufferSize, uint16_t* buffer) {
    if (IsCharacterId(id)) {
        if (bufferSize < 2) return -9;
        buffer[0] = static_cast<uint16_t>(id);
        buffer[1] = 0;
        return 1;
    }
    const uint16_t* surface = nullptr;
    int length = 0;
    if (TemporaryWordInfo(id, &surface, &length, nullptr, nullptr, nullptr)) {
        if (length + 1 > bufferSize) return -9;
        std::copy(surface, surface + length, buffer);
        buffer[length] = 0;
        return length;
    }
    uint32_t k = 0;
    const WordDictionary* d = RecordOf(id, &k);
    if (d == nullptr) return -1;
    uint16_t decoded[kMaxEntryUnits + 1];
    length = d->DecodeSurface(k, decoded);
    if (length < 0) return -1;
    if (length + 1 > bufferSize) return -9;
    // length + 1 units are copied so the terminator comes along.
    std::copy(decoded, decoded + length + 1, buffer);
    return length;
}

// The returned length is counted before LengthenVowels runs; -1 for phrase ids or ids without a
// reading, -9 for a short buffer.
int WordReading(uint32_t id, int bufferSize, uint8_t* buffer) {
    int length = -1;
    const int kind = DictionaryOf(id);
    if (kind == kPhraseDictionary) return -1;
    if (IsCharacterId(id)) {
        length = CharReading(static_cast<uint16_t>(id), bufferSize, buffer, false);
        // Any CharReading failure is reported as -9.
        if (length < 0) return -9;
    } else if (kind == kTemporaryWords) {
        const uint8_t* reading = nullptr;
        int ignored = 0;
        if (!TemporaryWordInfo(id, nullptr, &ignored, &reading, nullptr, nullptr)) return -1;
        int n = 0;
        while (reading[n] != 0) ++n;
        length = CopyReading(reading, n, bufferSize, buffer);
    } else if (kind == kGivenNames) {
        const uint32_t index = id & 0x0FFFFFFF;
        int n = 0;
        const uint8_t* reading = GivenNameReading(index, &n);
        if (reading == nullptr) return -1;
        length = CopyReading(reading, n, bufferSize, buffer);
        // The accented mora イ or ウ is kept apart from a long vowel.
        const int accent = GivenNameAccent(index);
        // Given-name accent n marks mora n from 1, so buffer[n - 1] is the accented mora: accent 2
        // on a 4-mora reading looks at buffer[1]. Accent 0 or past the reading changes nothing.
        if (length > 0 && accent >= 1 && accent <= length) {
            uint8_t& mora = buffer[accent - 1];
            if (mora == 6) mora = kMoraHiraganaI;
            else if (mora == 7) mora = kMoraHiraganaU;
        }
    } else {
        uint32_t k = 0;
        const WordDictionary* d = RecordOf(id, &k);
        if (d == nullptr) return -1;
        length = RecordReading(*d, k, bufferSize, buffer);
    }
    if (length < 0) return length;
    // The mark is added only when it and the terminator fit: a reading of length 3 needs a buffer
    // of at least 5; otherwise the reading stays without it.
    if (length > 0 && TakesFinalLongVowel(buffer[length - 1]) && length + 2 <= bufferSize) {
        buffer[length++] = kMoraLong;
        buffer[length] = 0;
    }
    LengthenVowels(buffer);
    return length;
}

int WordPos(uint32_t id) {
    if (IsCharacterId(id)) return kCharacterPos;
    const int kind = DictionaryOf(id);
    // Given-name and phrase ids are checked against their counts and give -1 when out of range.
    if (kind == kGivenNames) return (id & 0x0FFFFFFF) < GivenNameCount() ? kGivenNamePos : -1;
    if (kind == kPhraseDictionary) return RecordCount(kPhraseDictionary) > (id & 0x0FFFFFFF) ? kPhrasePos : -1;
    int pos = 0;
    if (TemporaryWordInfo(id, nullptr, nullptr, nullptr, &pos, nullptr)) return pos;
    uint32_t k = 0;
    const WordDictionary* d = RecordOf(id, &k);
    return d ? d->PartOfSpeech(k) : -1;
}

int WordAccent(uint32_t id) {
    // A character id's accent is its character attribute.
    if (IsCharacterId(id)) return CharAttribute(static_cast<uint16_t>(id));
    const int kind = DictionaryOf(id);
    if (kind == kGivenNames) return GivenNameAccent(id & 0x0FFFFFFF);
    int accent = 0;
    if (TemporaryWordInfo(id, nullptr, nullptr, nullptr, nullptr, &accent)) return accent;
    uint32_t k = 0;
    const WordDictionary* d = RecordOf(id, &k);
    // Ids without a record give kNoAccent, which FillWordRecord turns into a flat accent of 0.
    return d ? d->Accent(k) : kNoAccent;
}

int WordFlags(uint32_t id) {
    uint32_t k = 0;
    const WordDictionary* d = RecordOf(id, &k);
    // 0 for ids without a record, so every flag test on them is false.
    return d ? d->Flags(k) : 0;
}

bool IsPairingPlace(uint32_t id) {
    const int pos = WordPos(id);
    // True only for proper nouns or family names of dictionary 1 whose record carries
    // kFlagPairing.
    return DictionaryOf(id) == 1 && (pos == kPosProperNoun || pos == kPosFamilyName) &&
           (WordFlags(id) & kFlagPairing) != 0;
}

bool WrittenInLatin(uint32_t id) {
    if (DictionaryOf(id) > 3) return false;
    uint32_t k = 0;
    const WordDictionary* d = RecordOf(id, &k);
    return d != nullptr && d->WrittenInLatin(k);
}

const uint8_t* WordRecord(uint32_t id, int* width) {
    uint32_t k = 0;
    const WordDictionary* d = RecordOf(id, &k);
    if (d == nullptr) return nullptr;
    *width = d->recordWidth;
    return d->Record(k);
}

// Kind and offset come from the record's second 16-bit word: dictionary 3 keeps the kind in bits
// 10..12, dictionaries 4 and 5 in bits 9..12, and all keep offset + 1 in bits 13..15. Example:
// 0x6400 in dictionary 3 gives kind 1 and offset 2; a stored 0 gives offset -1.
bool WordJoining(uint32_t id, int* joiningKind, int* accentOffset) {
    const int kind = DictionaryOf(id);
    if (kind < 3 || kind > 5) return false;
    uint32_t k = 0;
    const WordDictionary* d = RecordOf(id, &k);
    if (d == nullptr) return false;
    // Dictionaries 4 and 5 give joining data only for parts of speech 32 and above.
    if (kind != 3 && d->PartOfSpeech(k) < 32) return false;
    const uint16_t word = Le16(d->Record(k) + 2);
    *joiningKind = kind == 3 ? (word >> 10) & 7 : (word >> 9) & 0x0F;
    *accentOffset = (word >> 13) - 1;
    return true;
}

int32_t UnifiedWordNumber(uint32_t id) {
    const HomographRuleTables& rules = HomographRules();
    // The number range needs at least 8 bases: one per dictionary in kBaseOrder order, and the
    // last one where the part-of-speech numbers start. Example: base 100 for dictionary 1 and
    // record 5 give 105.
    if (rules.bases.count < 8) return -1;
    static constexpr int kBaseOrder[] = {1, 2, 3, 4, 5, kPhraseDictionary, kGivenNames};
    const int kind = DictionaryOf(id);
    const uint32_t record = id & 0x0FFFFFFF;
    int64_t number = -1;
    // Kind 0 uses the record index unchanged; a kind outside kBaseOrder other than 0 stays -1.
    if (kind == 0) number = record;
    for (int i = 0; i < 7; ++i)
        if (kBaseOrder[i] == kind) number = static_cast<int64_t>(rules.bases[i]) + record;
    const int64_t posBase = rules.bases[rules.bases.count - 1];
    // A word number must stay below the last base so it never overlaps a part-of-speech number.
    return number < 0 || number >= posBase ? -1 : static_cast<int32_t>(number);
}

int32_t UnifiedPartOfSpeechNumber(int partOfSpeech) {
    const HomographRuleTables& rules = HomographRules();
    if (rules.bases.count < 8 || partOfSpeech < 0 || partOfSpeech >= kPartOfSpeechCount) return -1;
    // Part-of-speech numbers follow the word numbers: the last base plus the part of speech.
    return static_cast<int32_t>(rules.bases[rules.bases.count - 1]) + partOfSpeech;
}

bool CounterFields(uint32_t id, CounterWordFields* fields) {
    if (DictionaryOf(id) != kDictionary3) return false;
    uint32_t k = 0;
    const WordDictionary* d = RecordOf(id, &k);
    if (d == nullptr) return false;
    const uint8_t* rec = d->Record(k);
    // Three 16-bit words are unpacked: final change in bits 11..15 of the first, the joining kind
    // and offset + 1 as in WordJoining in the second, and initial change (5..8), flag (9), counter
    // accent (10..13) and cost attribute (14) in the third.
    const uint16_t w0 = Le16(rec), w1 = Le16(rec + 2), w2 = Le16(rec + 4);
    fields->finalChange = w0 >> 11;
    fields->joiningKind = (w1 >> 10) & 7;
    fields->accentOffset = (w1 >> 13) - 1;
    fields->initialChange = (w2 >> 5) & 0x0F;
    fields->flag = (w2 >> 9) & 1;
    fields->counterAccent = (w2 >> 10) & 0x0F;
    fields->costAttribute = (w2 >> 14) & 1;
    return true;
}

int PhraseComponentCount(uint32_t id) {
    if (DictionaryOf(id) != kPhraseDictionary) return 0;
    uint32_t k = 0;
    const WordDictionary* d = RecordOf(id, &k);
    // The count is bits 7..11 of the record's first 32-bit word, so 0..31; 0 for non-phrase ids or
    // without a record.
    return d ? static_cast<int>((Le32(d->Record(k)) >> 7) & 0x1F) : 0;
}

uint32_t PhraseComponent(uint32_t id, int i) {
    // The count is 0 without a record, so this check also keeps d from being nullptr below.
    if (i < 0 || i >= PhraseComponentCount(id)) return kNoWord;
    uint32_t k = 0;
    const WordDictionary* d = RecordOf(id, &k);
    // Bits 12..31 of the same word index the first component in the components array, which holds
    // one 4-byte id per component.
    const uint32_t first = Le32(d->Record(k)) >> 12;
    return Le32(d->components + 4 * (first + i));
}

}  // namespace pelorin::analysis
