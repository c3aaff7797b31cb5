// Matching a segment against the Npm templates and building the symbol text
// of the parts that fill their open slots.  Pure functions over a list, a
// segment and a scratch the caller owns, so that they are tested alone.
//
// A pattern is a byte string in which "*" stands for a run of one or more
// segment bytes; every other byte must equal its segment byte.  Of the ways
// to line a pattern up with a segment, the matcher keeps one with no
// mismatch; its cost is the number of segment bytes under "*", and its
// parts are the runs of those bytes.  Pattern "Ａ*Ｃ" and segment "ＡＢＢＣ":
// cost 4, one part "ＢＢ".
#ifndef PELORIN_FRAME_NPM_MATCH_H
#define PELORIN_FRAME_NPM_MATCH_H

#include <cstdint>

#include "frame/npm_list.h"
#include "frame/segmenter.h"

namespace pelorin {

// Limits of a usable pattern: no pattern can match a segment shorter than
// itself, so the segment limit bounds it; a pattern with more open slots
// than kMaxNpmParts never matches.
inline constexpr int kMaxNpmPatternBytes = kSegmentLimit;
inline constexpr int kMaxNpmParts = 16;

struct NpmPart {
    int offset = 0;  // in the segment
    int length = 0;
};

struct NpmMatch {
    int id = 0;
    int cost = 0;
    int partCount = 0;
    NpmPart parts[kMaxNpmParts];
};

// The alignment table of one match: a running cost per pattern byte and a
// bit per (pattern byte, segment byte) telling whether that segment byte
// starts the run of that pattern byte.
struct NpmMatchScratch {
    std::uint16_t cost[kMaxNpmPatternBytes];
    std::uint8_t starts[kMaxNpmPatternBytes][kSegmentLimit / 8];
};

// Matches `pattern` (q bytes) against `segment` (m bytes).  True with the
// cost and parts in `match` (its id untouched), false when the pattern does
// not match, is empty, or either side is longer than its limit.
bool MatchNpmPattern(const std::uint8_t* pattern, int q, const std::uint8_t* segment, int m, NpmMatchScratch& scratch,
                     NpmMatch* match);

// Tries every record of template number `number` in table order and keeps
// the match of lowest cost (the earlier record on equal cost).  False when
// none matches.
bool ChooseNpmTemplate(const NpmList& list, int number, const std::uint8_t* segment, int m, NpmMatchScratch& scratch,
                       NpmMatch* match);

// The text analysis the slot parts go through: 0 and the symbol string in
// `out`, or a failure.
using NpmAnalyser = int (*)(const char* text, int outSize, char* out);

// The longest symbol string of one part, and of a part with its context.
inline constexpr int kNpmPartSymbolsSize = 400;
inline constexpr int kNpmPartTextSize = 1024;

// Builds the symbol text of `match` into `symbols` (`capacity` bytes with
// its NUL): each part is analysed, with its slot's context string after it
// when the slot has one and a cut marker, and the result is cut where the
// marker first occurs ("３" + "時" → "ｻ'ﾝｼﾞ." cut at "ｼﾞ" → "ｻ'ﾝ.").  False
// when an analysis fails, gives nothing or starts with ".", or the text
// does not fit; a match without parts gives an empty text.
bool BuildNpmSymbols(const NpmList& list, const NpmMatch& match, const std::uint8_t* segment, NpmAnalyser analyse,
                     char* symbols, int capacity);

}  // namespace pelorin

#endif
