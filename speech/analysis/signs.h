// Signs, marks and bracketed readings in the word list. Punctuation and
// brackets that are not read become pauses on the word before them; a small
// kana, "ー", "ッ" or "々" standing alone is merged into the word before it
// (ァ after フ: ファ, 人々 ヒトビト); signs that are read become words of their
// own. With option 17 a kana reading in brackets after a word is dropped when
// it repeats the word's reading (東京（とうきょう）) or gives the reading of
// the kanji before it. The chunk's sentence type comes from its last mark.
//
// Runs after the number stage and before the counter stage.
#pragma once

#include "analysis/word_list.h"

namespace pelorin::analysis {

// 0, kStorageExhausted, or kNothingToSay when no word is left.
int ReadSigns(Chunk& chunk);

}  // namespace pelorin::analysis
