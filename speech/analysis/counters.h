// Numeral and counter sound changes in the word list: every counter or
// place word after a numeral changes the numeral's last mora, the counter's
// first mora and the accent as its classes say (counter_rules.h), so that
// 三 本 reads サンボン, 六 百 ロッピャク, 二 十 日 ハツカ and 一 日 after a
// month ツイタチ; approximate pairs such as 二、三 are read as one word.
//
// Runs after the number stage (numbers.h) and the sign stage (signs.h),
// before the phrase stage.
#pragma once

#include "analysis/word_list.h"

namespace pelorin::analysis {

// 0 or kStorageExhausted (or the code of the word filler).
int ApplyCounterSoundChanges(Chunk& chunk);

}  // namespace pelorin::analysis
