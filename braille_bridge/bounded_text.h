// Zero-terminated text in fixed buffers, never written past their size.
#ifndef KANAVO_BRAILLE_BOUNDED_TEXT_H
#define KANAVO_BRAILLE_BOUNDED_TEXT_H

#include <cstddef>
#include <cstring>

namespace kanavo::braille {

// Appends `text` to the zero-terminated text in buffer[0, size).  False, with
// the buffer unchanged, when the buffer holds no terminator or the result
// would not fit.
//   buffer "C:\NBS\" (size 16) + "WinPin.exe" -> false;  (size 32) -> "C:\NBS\WinPin.exe"
inline bool AppendText(char* buffer, std::size_t size, const char* text) {
    const void* end = std::memchr(buffer, '\0', size);
    if (end == nullptr) {
        return false;
    }
    std::size_t used = static_cast<const char*>(end) - buffer;
    std::size_t length = std::strlen(text);
    if (length >= size - used) {
        return false;
    }
    std::memcpy(buffer + used, text, length + 1);
    return true;
}

}  // namespace kanavo::braille

#endif
