// The word lattice: cuts a normalised chunk into words. At every position it
// collects the dictionary words that begin there (and annotations, capitals,
// Latin words, kana runs, single characters), links them with connection and
// word costs, and takes the cheapest path stretch by stretch; further paths
// add alternative words for homograph selection.
#pragma once

#include "analysis/word_list.h"

namespace pelorin::analysis {

// Fills chunk.words with the best path over chunk.chars[0 .. chunk.length):
// one Word per link, start and length set, id and part of speech of the first
// alternative, every alternative kept; folded potential and inflection
// endings sit in bits 16..27 of the ids. Readings are not filled here.
// Returns 0, kStorageExhausted, kNoPath or kSearchFailed.
int BuildWordList(Chunk& chunk);

}  // namespace pelorin::analysis
