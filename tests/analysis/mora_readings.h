// Test helper: readings written as katakana and turned into mora codes, for
// fixtures that build word lists by hand.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pelorin::testing {

// "ゴザイマス" → {29, 45, 6, 95, 37}, with the devoiced and nasal forms
// (ス＞, カ゜) of the mora table; throws on text the mora reader stops at.
std::vector<uint8_t> MoraReading(const std::string& utf8);

// The katakana text of mora codes, as UTF-8 ({74, 3} → "ホン"); n < 0 reads
// up to the terminating 0.
std::string ReadingText(const uint8_t* codes, int n = -1);

// UTF-8 text as 16-bit Shift-JIS characters, lead byte high ("ア" → 0x8341).
std::vector<uint16_t> WideChars(const std::string& utf8);

}  // namespace pelorin::testing
