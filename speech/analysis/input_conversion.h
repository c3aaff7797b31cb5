// The first step of every analysis: Shift-JIS bytes to one 16-bit character
// each, all of them full width ("ｶﾞ" → "ガ", "A" → "Ａ", "-" → "－"); a
// control character, a byte without a partner and every character the
// dictionary's character table does not know become a full-width space.
#pragma once

#include <cstdint>

namespace pelorin::analysis {

// Converts the 0-terminated text into out (room for strlen(text) + 1 units),
// 0-terminated. Returns the number of characters.
int ConvertInput(const char* text, uint16_t* out);

}  // namespace pelorin::analysis
