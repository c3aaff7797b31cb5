// Temporary words (kind 7): words made during the current analysis, such as
// runs of unknown katakana or Latin letters, kept in a list sorted by surface
// and emptied at the start of every analysis.
#pragma once

#include <cstdint>

namespace pelorin::analysis {

inline constexpr int kTemporaryWordCapacity = 512;
inline constexpr int kTemporaryTextCapacity = 16384;  // surface units and reading bytes together

// Empties the list; the next word gets serial number 1.
void ClearTemporaryWords();

// Adds the word made of chunk[position .. position + length) (length 1..255).
// The reading is copied when given (0-terminated mora codes); otherwise the
// kana surface is converted with KanaToMora, and a surface that is not kana
// (Latin letters: the caller's letter reader supplies those) is refused.
// Returns the id 0x70000000 + serial, -1 for bad arguments or a surface
// without a reading, -8 when the store is full.
int64_t AddTemporaryWord(const uint16_t* chunk, int position, int length, int partOfSpeech, const uint8_t* reading,
                         int accent);

int TemporaryWordCount();

// Per-id queries used by the word queries of dictionary.h.
bool TemporaryWordInfo(uint32_t id, const uint16_t** surface, int* length, const uint8_t** reading, int* partOfSpeech,
                       int* accent);

// Position in surface order of the first word whose surface is >= the text
// unit sequence of the given length (for the search).
int TemporaryLowerBound(const uint16_t* text, int length);
// The id of the word at a position in surface order, 0x6000FFFF past the end.
uint32_t TemporaryWordAt(int sortedPosition);

}  // namespace pelorin::analysis
