// Conversion of a caller's text into the uniform double-byte form that the
// segmenter reads: every character two Shift-JIS bytes, line feeds as the
// marker 0xFC 0xFC, control characters dropped, half-width characters widened.
#ifndef PELORIN_FRAME_TEXT_CONVERT_H
#define PELORIN_FRAME_TEXT_CONVERT_H

#include <cstddef>

namespace pelorin {

inline constexpr unsigned char kLineFeedMarker = 0xFC;

// Converts the NUL-terminated `input` into `dest`, which must hold
// 2 * strlen(input) + 1 bytes.  Returns the converted length (without NUL).
std::size_t ConvertInputText(const char* input, char* dest);

}  // namespace pelorin

#endif
