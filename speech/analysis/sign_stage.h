// The parts of the sign stage (signs.h): signs.cpp walks the words,
// bracket_reading.cpp reads a kana reading in brackets (option 17).
#pragma once

#include "analysis/parts_of_speech.h"
#include "analysis/word_list.h"

namespace pelorin::analysis::signs {

// The attribute bits of a bracket (the low three bits of its attribute):
// set for closing brackets, which keep the word before them joined.
int BracketAttributeBits(const Chunk& chunk, const Word* bracket);

// Tries the bracketed reading at a silent opening bracket. When it applies,
// the brackets' content and the closing bracket are deleted (and the kanji
// before may become one word with that reading). *resume receives the word
// to go on with (the first word after the opening bracket otherwise). 0 or a
// negative code.
int ReadBracketedReading(Chunk& chunk, Word* open, Word** resume);

}  // namespace pelorin::analysis::signs
