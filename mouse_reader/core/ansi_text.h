// Byte-level helpers for ANSI code-page text (Shift-JIS on the target
// systems).  They only ever look at single-byte characters below 0x40, which
// are never the trail byte of a double-byte character, so none of them can
// cut a character in two.
#ifndef KANAVO_MOUSE_CORE_ANSI_TEXT_H
#define KANAVO_MOUSE_CORE_ANSI_TEXT_H

#include <cstddef>
#include <string>
#include <string_view>

namespace kanavo::mouse {

// Space, tab, line feed, vertical tab, form feed or carriage return.
bool IsWhite(char c);

// The text without white space at either end: "  a b \r\n" -> "a b".
std::string TrimWhite(std::string_view text);

// A converted text made fit to speak: every "?" (which also stands for each
// character that the code page could not hold) deleted, then trimmed.
// " A?B " -> "AB".
std::string CleanText(std::string_view text);

// True when `text` starts with `prefix` (bytes, case-sensitive).
bool BeginsWith(std::string_view text, std::string_view prefix);

// The length of the longest start of `text` that is at most `limit` bytes long
// and does not end inside a Shift-JIS double-byte character.  A lead byte
// whose trail byte would fall beyond the limit is left out with it.
std::size_t CharBoundaryBefore(std::string_view text, std::size_t limit);

}  // namespace kanavo::mouse

#endif
