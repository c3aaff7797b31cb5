// The source text of a user dictionary as the word functions read and write
// it: the next-word-number line "# u00000042" and one line of 23 fields per
// word (source_text.h).
#ifndef PELORIN_USERDIC_SOURCE_FILE_H
#define PELORIN_USERDIC_SOURCE_FILE_H

#include <string>
#include <string_view>

#include "userdic/word_list.h"

namespace pelorin::userdic {

// Why a source text was refused.
enum class SourceError {
    kNone = 0,
    kCutShort,             // text after the last line end: the file was cut short
    kLineTooLong,          // a line of 1008 bytes or more
    kZeroByte,             // a line holding a 0 byte, which no field can carry
    kMissingField,         // fewer than 19 fields
    kTooManyFields,        // more than 23 fields
    kUnknownPartOfSpeech,  // field 6
    kUnknownCode,          // field 17 or 18
    kBadHeadword,          // field 1: not 1..30 bytes of double-byte characters
    kBadReading,           // field 3: not a reading the dictionary can keep and compile
    kTooManyWords,         // more than 32 767 words
};

struct SourceResult {
    SourceError error = SourceError::kNone;
    int line = 0;  // 1-based line that failed
    bool ok() const { return error == SourceError::kNone; }
};

inline constexpr std::size_t kMaxLineBytes = 1007;  // a line and its NUL fill a buffer of 1008 bytes

// Appends the words of an unscrambled source text to `list` and takes the
// next word number from its "#" line.  A word whose normalised headword is
// in the list already is skipped (the first line wins).  The first bad line
// ends the reading; the words before it stay in the list.  Throws
// std::bad_alloc when memory runs out.
SourceResult ParseSourceText(std::string_view text, WordList* list);

// One word line with its "\r\n".
std::string FormatWordLine(const UserWord& word);

// The source text of a list (unscrambled): empty for an empty list.
std::string FormatSourceText(const WordList& list);

}  // namespace pelorin::userdic

#endif
