// Section 0: the word-cost list, the part-of-speech table (accent class,
// connection classes, base cost) and the 2-bit connection matrix.
//
// The connection classes are set by rule from the grammar of the 298 parts of
// speech: a stem connects only to the endings of its conjugation row, an
// ending only to the auxiliaries and particles its form allows.  UniDic's own
// matrix (matrix.def) works on whole inflected forms and its 15 000 context
// ids, so it cannot say which ending may follow which stem; its word costs
// are used instead for the per-word cost adjustments.
#ifndef DICBUILD_CONNECTION_H
#define DICBUILD_CONNECTION_H

#include <cstdint>
#include <vector>

#include "image.h"

namespace dicbuild {

inline constexpr int kPartsOfSpeech = 298;

struct PartOfSpeechInfo {
    std::uint8_t accentClass;  // byte 0
    std::uint8_t rightClass;   // byte 1: matrix row, towards the next word
    std::uint8_t leftClass;    // byte 2: matrix column, towards the word before
    std::uint8_t baseCost;     // byte 3
};
PartOfSpeechInfo PartOfSpeech(int pos);

// Connection code (0 not connectable, 1..3 for costs 0, 10, 50) of a word of
// part of speech `next` after one of part of speech `previous`.
int ConnectionCode(int previous, int next);

// One word-cost list entry: the word id (dictionary in the top nibble,
// record in the low 16 bits) and a signed adjustment in units of 5.
struct CostEntry {
    std::uint32_t id;
    int adjustment;
};
Bytes ConnectionSection(std::vector<CostEntry> costs);

// Adjustment in units of 5 for a word's cost relative to the median of its
// context group (lower = more frequent) and its corpus count: none at the
// median, one unit per 1000 above or below it, one unit less for every
// factor of 8 in the count (at most 4: 2 048 occurrences and more); from -4
// (a content word of base cost 40 costs at least 20, so cutting a word into
// more words always costs more) to 14.
int CostAdjustment(int relativeCost, int count);

}  // namespace dicbuild

#endif
