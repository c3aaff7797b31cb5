// The image compiler: from the source text of the user dictionary to the
// image "pldicusr.dat" that text analysis reads in place.
//
// The body has the layout of the system dictionary's word dictionaries with
// 10-byte records: words sorted by headword with front-coded surfaces, a
// first-character index, readings front-coded in a pool of their own with a
// reading index and a first-mora table, and records that hold no pointers
// (pool_layout.h says how their offsets are found).
//
// Record, five u16:
//   0  surface offset correction
//   1  reading number (1-based reading-index entry; 0 = no reading of its own)
//   2  part of speech (bits 0..8), flag12 (9), flag13 or flag8 (10),
//      flag14 (12), value15 + 1 (13..15)
//   3  codeB (0..3), value19 (4..12), value16 (13..15)
//   4  accent (low byte, widened with its sign: a phrase's -127 fills bits
//      8..15), surface entry shares nothing with the one before (13),
//      wordFlag2 (14), wordFlag1 (15)
#ifndef PELORIN_USERDIC_IMAGE_COMPILER_H
#define PELORIN_USERDIC_IMAGE_COMPILER_H

#include <cstdint>
#include <string_view>
#include <vector>

#include "userdic/image_header.h"

namespace pelorin::userdic {

// Why a build failed.
enum class CompileError {
    kNone = 0,
    kCutShort,             // text after the last line end
    kMissingField,         // a word line with fewer than 19 fields
    kBadNumberLine,        // a "#" line without a number, or one beyond 199 999 or already used
    kBadWordNumber,        // field 5: another letter than the "#" line's, or beyond 0..199 999
    kUnknownPartOfSpeech,  // field 6
    kUnknownCode,          // fields 17 and 18
    kBadReading,           // field 3: not kana, an accent mark left in it, or longer than 30 morae
    kBadPhrase,            // a phrase whose part of speech is not フレーズ or whose accent is not -127
    kTooManyEntries,       // more than 65 535 words
    kSurfaceTooLong,       // a surface entry that front coding cannot hold (over 15 shared or new units)
    kReadingTooLong,       // likewise for a reading entry
    kShortPool,            // a surface pool shorter than two bytes per record
    kOffsetsOutOfReach,    // no line reaches every pool entry within 127 bytes
};

struct CompileResult {
    CompileError error = CompileError::kNone;
    int line = 0;  // 1-based line of the source text that failed, 0 when not a line's fault
    bool ok() const { return error == CompileError::kNone; }
};

// A short English name of the failure ("bad reading").
const char* CompileErrorText(CompileError error);

// Builds the whole image file (header, body and padding, not scrambled) from
// the unscrambled source text.  An empty text gives an empty image.
CompileResult CompileImage(std::string_view sourceText, const BuildTime& time, std::vector<std::uint8_t>* image);

// True when the compiler takes a word with this stored reading (field 3),
// part of speech and accent: a reading of kana it converts whole into at most
// 30 mora codes with no accent mark left over, and a phrase (a reading with
// "／" or "｜") only as フレーズ with the accent -127.  The word functions
// refuse what this refuses, so that a save never fails on a word they took.
bool CompilableReading(std::string_view reading, int partOfSpeech, int accent);

}  // namespace pelorin::userdic

#endif
