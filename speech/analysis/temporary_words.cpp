/*
 * Keeps the words made during one analysis in a single fixed-size global store. AddTemporaryWord
 * appends each word's surface units and its 0-terminated reading to two shared buffers, then
 * inserts the word's index into a list kept in surface order. An id carries the serial number
 * (index + 1), so TemporaryWordInfo maps an id straight to its record, while TemporaryLowerBound
 * and TemporaryWordAt walk the sorted list for a search. ClearTemporaryWords only resets the
 * counters, so the next words added reuse the serials and the buffer space.
 */
#include "analysis/temporary_words.h"

#include <algorithm>

#include "analysis/char_table.h"
#include "analysis/dictionary.h"
#include "analysis/dictionary_sections.h"
#include "analysis/kana.h"
#include "analysis/mora.h"

namespace pelorin::analysis {
namespace {

// Offsets into the shared text and reading buffers rather than pointers; readingLength leaves out
// the 0 that ends each reading in the readings buffer.
struct TemporaryWord {
    uint32_t surfaceStart;  // in units of g_text
    uint16_t length;
    uint32_t readingStart;  // byte offset in g_readings
    uint16_t readingLength;
    uint16_t partOfSpeech;
    uint16_t accent;
};

// words is in insertion order (index = serial - 1). sorted holds those indexes ordered by surface,
// with equal surfaces kept in insertion order. text and readings each take half of
// kTemporaryTextCapacity; surfaces are stored without a terminator, readings with their 0.
struct TemporaryStore {
    TemporaryWord words[kTemporaryWordCapacity];  // by serial number - 1
    uint16_t sorted[kTemporaryWordCapacity];      // serial indexes in surface order
    int count = 0;
    uint16_t text[kTemporaryTextCapacity / 2];
    uint32_t textUsed = 0;
    uint8_t readings[kTemporaryTextCapacity / 2];
    uint32_t readingsUsed = 0;
};

TemporaryStore g_temp;

// Surface order: unit by unit, a shorter prefix first.
int Compare(const uint16_t* a, int lengthA, const uint16_t* b, int lengthB) {
    // Compares the shared prefix unit by unit; if the prefixes are equal, the shorter word sorts
    // first, so カ (length 1) comes before カナ (length 2) and the result is -1.
    const int common = std::min(lengthA, lengthB);
    for (int i = 0; i < common; ++i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return lengthA == lengthB ? 0 : lengthA < lengthB ? -1 : 1;
}

const uint16_t* SurfaceOf(const TemporaryWord& w) { return g_temp.text + w.surfaceStart; }

}  // namespace

void ClearTemporaryWords() {
    g_temp.count = 0;
    g_temp.textUsed = 0;
    g_temp.readingsUsed = 0;
}

void ClearTemporaryWordStore() { ClearTemporaryWords(); }

int64_t AddTemporaryWord(const uint16_t* chunk, int position, int length, int partOfSpeech, const uint8_t* reading,
                         int accent) {
    // The 255 limit keeps the length within the 256-unit conversion buffer below, including its
    // terminator.
    if (chunk == nullptr || position < 0 || length < 1 || length > 255) return -1;
    if (g_temp.count >= kTemporaryWordCapacity) return -8;
    if (g_temp.textUsed + length + 1 > sizeof g_temp.text / sizeof g_temp.text[0]) return -8;

    uint8_t converted[512];
    const uint8_t* morae = reading;
    int readingLength = 0;
    // With no reading given, the surface is copied into a 0-terminated buffer and converted. If
    // KanaToMora consumes fewer units than the surface has, a character it could not read stopped
    // it, and the word is refused with -1.
    if (morae == nullptr) {
        uint16_t surface[256];
        std::copy(chunk + position, chunk + position + length, surface);
        surface[length] = 0;
        const int consumed = KanaToMora(false, surface, sizeof converted, converted, nullptr);
        if (consumed != length) return -1;
        morae = converted;
    }
    while (morae[readingLength] != 0) ++readingLength;
    // Every capacity check comes before the first write, so a refused word leaves the store
    // unchanged.
    if (g_temp.readingsUsed + readingLength + 1 > sizeof g_temp.readings) return -8;

    TemporaryWord& w = g_temp.words[g_temp.count];
    w.surfaceStart = g_temp.textUsed;
    w.length = static_cast<uint16_t>(length);
    std::copy(chunk + position, chunk + position + length, g_temp.text + g_temp.textUsed);
    g_temp.textUsed += length;
    w.readingStart = g_temp.readingsUsed;
    w.readingLength = static_cast<uint16_t>(readingLength);
    std::copy(morae, morae + readingLength + 1, g_temp.readings + g_temp.readingsUsed);
    g_temp.readingsUsed += readingLength + 1;
    w.partOfSpeech = static_cast<uint16_t>(partOfSpeech);
    w.accent = static_cast<uint16_t>(accent);

    // Insert after any equal surfaces so that earlier words keep their place.
    int at = g_temp.count;
    while (at > 0) {
        const TemporaryWord& before = g_temp.words[g_temp.sorted[at - 1]];
        if (Compare(SurfaceOf(before), before.length, SurfaceOf(w), w.length) <= 0) break;
        g_temp.sorted[at] = g_temp.sorted[at - 1];
        --at;
    }
    g_temp.sorted[at] = static_cast<uint16_t>(g_temp.count);
    ++g_temp.count;
    // count has already been incremented, so the first word gets serial 1; serial 0 is never
    // issued, which TemporaryWordInfo relies on to reject it.
    return MakeWordId(kTemporaryWords, static_cast<uint32_t>(g_temp.count));
}

int TemporaryWordCount() { return g_temp.count; }

bool TemporaryWordInfo(uint32_t id, const uint16_t** surface, int* length, const uint8_t** reading, int* partOfSpeech,
                       int* accent) {
    if (DictionaryOf(id) != kTemporaryWords) return false;
    // The low 28 bits hold the serial; the dictionary kind was already checked through
    // DictionaryOf.
    const uint32_t serial = id & 0x0FFFFFFF;
    if (serial == 0 || serial > static_cast<uint32_t>(g_temp.count)) return false;
    const TemporaryWord& w = g_temp.words[serial - 1];
    if (surface) *surface = SurfaceOf(w);
    if (length) *length = w.length;
    if (reading) *reading = g_temp.readings + w.readingStart;
    if (partOfSpeech) *partOfSpeech = w.partOfSpeech;
    if (accent) *accent = w.accent;
    return true;
}

// Binary search over sorted. lo ends at the first position whose surface is not less than text,
// which is count when every surface is smaller.
int TemporaryLowerBound(const uint16_t* text, int length) {
    int lo = 0, hi = g_temp.count;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        const TemporaryWord& w = g_temp.words[g_temp.sorted[mid]];
        if (Compare(SurfaceOf(w), w.length, text, length) < 0) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}

uint32_t TemporaryWordAt(int sortedPosition) {
    if (sortedPosition < 0 || sortedPosition >= g_temp.count) return kNoWord;
    // sorted stores array indexes, so 1 is added to turn the index back into the serial that the
    // id carries.
    return MakeWordId(kTemporaryWords, g_temp.sorted[sortedPosition] + 1u);
}

}  // namespace pelorin::analysis
