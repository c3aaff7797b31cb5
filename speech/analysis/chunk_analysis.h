// One chunk of converted text to its symbol string: normalisation, the
// sentence end, the word lattice, and the word-list stages in their order.
#pragma once

#include <cstdint>

namespace pelorin::analysis {

// Analyses chunk[0 .. length) (16-bit characters; the array is modified) and
// appends its symbol string to the output region; the string's last byte
// stands for the chunk's ending. On an error "." is appended and the error
// returned; kNothingToSay gives "." and success.
int AnalyzeChunk(uint16_t* chunk, int length);

// A development aid: when set, called with the chunk's word list after the
// lattice ("lattice"), the refinement ("refine") and every later stage (its
// name), so that a tool can show where a reading or an accent came from.
// nullptr (the default) turns it off.
struct Chunk;
using WordListObserver = void (*)(const Chunk& chunk, const char* stage);
void SetWordListObserver(WordListObserver observer);

}  // namespace pelorin::analysis
