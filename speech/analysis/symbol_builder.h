// The symbol-string builder: the accent phrases of a chunk as one phonetic
// symbol string (nasal g, long-vowel style, devoicing, accent marks, phrase
// boundaries and pauses, the length limits), then in its output script.
//
// Example (half-width output): 「今日は良い天気ですね。」 →
// "ｷｮｰﾜ/ﾖ'ｲ/ﾃﾝｷ'ﾃﾞｽﾈ." (marks and layout depend on the dictionary).
#pragma once

#include "analysis/word_list.h"

namespace pelorin::analysis {

// Writes the 0-terminated symbol string of the chunk to out (size bytes).
// Its last byte is the sentence end (".", "?" or the last mark when the
// sentence type says no end). Returns the length, or kStorageExhausted /
// kOutputTooSmall.
int BuildSymbolString(const Chunk& chunk, char* out, int size);

}  // namespace pelorin::analysis
