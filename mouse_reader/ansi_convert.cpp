#include "mouse_reader/ansi_convert.h"

#include <climits>

namespace kanavo::mouse {

std::string ToAnsi(std::wstring_view text, UINT codePage) {
    if (text.empty() || text.size() > INT_MAX) return {};
    const int length = static_cast<int>(text.size());
    if (codePage == CP_ACP) codePage = GetACP();
    // UTF-7 and UTF-8 (the ANSI code page of a system set to use UTF-8)
    // refuse the flag; every other code page takes it.
    const DWORD flags = codePage == CP_UTF8 || codePage == CP_UTF7 ? 0 : WC_NO_BEST_FIT_CHARS;
    const int bytes = WideCharToMultiByte(codePage, flags, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return {};
    std::string out(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(codePage, flags, text.data(), length, out.data(), bytes, nullptr, nullptr);
    return out;
}

std::string BstrToAnsi(BSTR text, UINT codePage) {
    if (text == nullptr) return {};
    return ToAnsi(std::wstring_view(text, SysStringLen(text)), codePage);
}

}  // namespace kanavo::mouse
