// The last touches of a symbol string: how a chunk's ending is written, how
// the sentence end closes the whole string, and the clean-ups that keep the
// string well formed for the synthesis parser.
#pragma once

namespace pelorin::analysis {

// How the text of a chunk ends, from its last character.
enum ChunkEnding : int {
    kEndingNone = 0,
    kEndingComma,        // 、 ，
    kEndingPeriod,       // 。 ．
    kEndingQuestion,     // ？
    kEndingExclamation,  // ！
};

ChunkEnding EndingOf(unsigned short lastCharacter);

// Rewrites the last byte of a chunk's symbol string (its sentence end) for the
// chunk's ending: "|" (and "_" in the second pause style) for a comma, "." for
// a period, "?" for a question, "!" or "." for an exclamation by the pause
// style; with no ending the byte is dropped. Returns the new length; the
// string needs room for one more byte.
int WriteChunkEnding(char* symbols, int length, ChunkEnding ending, bool secondPauseStyle);

// Closes the whole string in place: appends "." unless it ends with ".", "?"
// or "!", drops the pause and boundary marks ("|", "_", "/") right before the
// final mark, and a pause before a final run of digits and "B" together with
// the pause's level digits ("ｱ|2." → "ｱ."). Then drops every "ｰ" right after
// "ﾝ" (or after "ﾝ'"), a leading "." before "ｺﾝﾏ" and a leading "|". Returns
// the new length; the string needs room for one more byte.
int FinishSymbolString(char* symbols, int length);

}  // namespace pelorin::analysis
