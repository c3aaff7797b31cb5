// UTF-16 texts from UI Automation to the ANSI code page, the encoding of
// everything the mouse reader says (Shift-JIS, code page 932, on Japanese
// Windows).
#ifndef KANAVO_MOUSE_READER_ANSI_CONVERT_H
#define KANAVO_MOUSE_READER_ANSI_CONVERT_H

#include <windows.h>

#include <string>
#include <string_view>

namespace kanavo::mouse {

// `text` in `codePage`.  Every character that the code page cannot hold
// becomes "?", the code page's default character (one for each UTF-16 unit
// of a character outside the basic plane): no look-alike is chosen for it
// ("é" does not become "e").
std::string ToAnsi(std::wstring_view text, UINT codePage = CP_ACP);

// A BSTR by its stored length (it may hold zeros); a null BSTR is empty.
std::string BstrToAnsi(BSTR text, UINT codePage = CP_ACP);

}  // namespace kanavo::mouse

#endif
