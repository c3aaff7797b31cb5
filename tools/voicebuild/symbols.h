// Writing a recorded sentence in the phonetic symbol notation, so that the
// engine can say what the HTS voice said (the voice comparison).
#ifndef PELORIN_VOICEBUILD_SYMBOLS_H
#define PELORIN_VOICEBUILD_SYMBOLS_H

#include <string>

#include "recording.h"

namespace pelorin::voicebuild {

// Half-width katakana written in UTF-8 ("ｷｬ>") as the single-byte
// Shift-JIS of the notation; ASCII stays as it is.
std::string HalfWidthToShiftJis(const std::string& utf8);

// The half-width katakana of a mora code as Shift-JIS bytes (a devoiced code
// gives its base kana followed by ">").
std::string ShiftJisKana(int code);

// Breath groups joined by "|", accent phrases by "/", "'" after each accent
// nucleus, "ｰ" for long vowels, "." or "?" at the end.  A breath group of
// more accent phrases or morae than the engine holds in one (10, 100)
// goes on as a new group after "|0", a pause of level 0.
std::string SymbolsOf(const Recording& rec);

}  // namespace pelorin::voicebuild

#endif
