// The words that begin at one position of a chunk, gathered for the lattice
// into candidate groups: one group per part of speech and length, its ids in
// the order the searches found them.
//
// At 「東京都。」 position 0, for instance: 東 (two homographs, one group),
// 東京, 東京都, each a group of its own.
#pragma once

#include <cstdint>

#include "analysis/candidate_group.h"
#include "analysis/word_list.h"

namespace pelorin::analysis {

// Gathers the candidates at `position` (below chunk.length) in this order:
// reading annotations and capital runs (made into temporary words), the
// dictionaries by surface (user, temporary, 11, 0, 1, given names, 2, 3, 4,
// 5), Latin words, kana runs searched by reading, and the single character
// when nothing one character long was found. The groups are taken from the
// work area (TakeRecord) and stay until the caller rewinds it.
// Returns kOk, kStorageExhausted or kSearchFailed.
int CollectCandidates(const Chunk& chunk, int position, CandidateSet* set);

}  // namespace pelorin::analysis
