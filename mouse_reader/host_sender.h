// Handing descriptions and rectangles to the host screen reader.
#ifndef KANAVO_MOUSE_READER_HOST_SENDER_H
#define KANAVO_MOUSE_READER_HOST_SENDER_H

#include <windows.h>

#include <cstdint>
#include <string_view>

#include "mouse_reader/core/element.h"

namespace kanavo::mouse {

// Control 1004 of our dialog shows descriptions when there is no host.
inline constexpr int kDescriptionControlId = 1004;

// Sends `text` to `host` as a WM_COPYDATA description packet of `kind`,
// waiting at most 800 ms and not at all for a hung window; returns 1.  With
// no host (nullptr) the text goes into our dialog's edit control instead (a
// beep when even that is not found) and 0 is returned.
int SendToHost(HWND host, std::string_view text, uint32_t kind);

// Posts the rectangle to the window titled "KanavoRect", when there is one.
void PostHighlight(const Rect& rect);

}  // namespace kanavo::mouse

#endif
