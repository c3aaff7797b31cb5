// Numbers, dates, times, telephone numbers and other patterns in the word
// list. Digits arrive as words of their own (part of speech 30, one per
// character, with their value); this stage reads them as the patterns a
// reader says: quantities with place and group words (１２３４ → 千 二 百 三
// 十 四), digits one by one (０１２３), times (１２：３０ → 十二 時 三十 分),
// dates and fractions (１２／２５, ２／３０), telephone numbers in groups,
// decimals, address numbers, currency signs moved after their number, English
// month and weekday names, a weekday in brackets, and ranges with "～".
//
// It runs after the unknown-word stage and before the sign stage; the
// counter stage (counters.h) then changes the sounds between the numerals
// and the words after them. Words it inserts are fixed entries of the
// dictionary (the hour word, the place words ...), filled like any other word.
#pragma once

#include "analysis/word_list.h"

namespace pelorin::analysis {

// Rewrites chunk.words in place. 0 or kStorageExhausted (or the code of the
// word filler).
int ReadNumbers(Chunk& chunk);

}  // namespace pelorin::analysis
