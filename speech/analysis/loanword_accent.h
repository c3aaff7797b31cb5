// The accent of a word read from katakana or Latin letters that no dictionary
// knows (a loanword): short words and a few endings take the first mora,
// listed endings take their accent from the dictionary's ending table, the
// rest the third mora from the end.
//
// Examples: ペン (2 morae) → 1, テキスト → 2 by the default rule,
// サーバー (5 morae, final ー not counted: 4) → 1 (サー is a heavy syllable).
#pragma once

#include <cstdint>

namespace pelorin::analysis {

// reading: mora codes (at least moraCount of them). Returns the accent
// nucleus (1-based mora), 0 for flat.
int LoanwordAccent(const uint8_t* reading, int moraCount);

}  // namespace pelorin::analysis
