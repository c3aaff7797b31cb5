/*
 * Converts whole strings between UTF-8 and code page 932 (Shift-JIS), using the Windows code-page
 * API on Windows and iconv elsewhere. Both public functions forward to a file-local Convert with
 * the two encodings swapped, and report any failure as an empty optional rather than a partial
 * string.
 */
#include "text_encoding.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <cerrno>
#include <iconv.h>
#endif

namespace pelorin::cli {

namespace {

#if defined(_WIN32)
std::optional<std::string> Convert(const std::string& text, UINT from, UINT to) {
    // An empty input returns at once: the Windows calls report 0 for zero length, which the checks
    // below would take as failure.
    if (text.empty()) return std::string();
    const int wide =
        MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (wide <= 0) return std::nullopt;
    std::wstring w(wide, L'\0');
    MultiByteToWideChar(from, 0, text.data(), static_cast<int>(text.size()), w.data(), wide);
    BOOL lossy = FALSE;
    // The used-default-char pointer must be null when the target is UTF-8. For code page 932 it
    // reports a character that had no mapping.
    const int bytes = WideCharToMultiByte(to, 0, w.data(), wide, nullptr, 0, nullptr, to == CP_UTF8 ? nullptr : &lossy);
    if (bytes <= 0 || lossy) return std::nullopt;
    std::string out(bytes, '\0');
    WideCharToMultiByte(to, 0, w.data(), wide, out.data(), bytes, nullptr, nullptr);
    return out;
}
#else
// The output grows as the conversion asks for room: a half-width katakana
// takes one byte in Shift-JIS and three in UTF-8.
std::optional<std::string> Convert(const std::string& text, const char* from, const char* to) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out(text.size() + 16, '\0');
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    size_t used = 0;
    bool ok = true;
    while (inLeft > 0) {
        char* outPtr = out.data() + used;
        size_t outLeft = out.size() - used;
        const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        // used is recomputed from outLeft after every call, so output written before an E2BIG stop
        // is kept when the buffer grows.
        used = out.size() - outLeft;
        if (rc != static_cast<size_t>(-1)) continue;
        if (errno != E2BIG) {
            ok = false;
            break;
        }
        // Example: 10 half-width katakana in Shift-JIS take 10 bytes, so the first buffer is 26
        // bytes but UTF-8 needs 30. After E2BIG the buffer grows to 52 and the loop resumes.
        out.resize(out.size() * 2);
    }
    iconv_close(cd);
    if (!ok) return std::nullopt;
    out.resize(used);
    return out;
}
#endif

}  // namespace

std::optional<std::string> Utf8ToCp932(const std::string& utf8) {
#if defined(_WIN32)
    return Convert(utf8, CP_UTF8, 932);
#else
    return Convert(utf8, "UTF-8", "CP932");
#endif
}

std::optional<std::string> Cp932ToUtf8(const std::string& cp932) {
#if defined(_WIN32)
    return Convert(cp932, 932, CP_UTF8);
#else
    return Convert(cp932, "CP932", "UTF-8");
#endif
}

}  // namespace pelorin::cli
