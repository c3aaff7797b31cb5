/*
 * Converts text between UTF-8 and code page 932 for tests. Windows uses its code-page calls and
 * other systems use iconv. Sjis and Utf8 both go through one private Convert that takes the source
 * and target encodings. The iconv path throws std::runtime_error when iconv cannot be opened or
 * the text cannot be converted.
 */
#include "support/sjis.h"

#include <stdexcept>

#if defined(_WIN32)
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace pelorin::testing {

namespace {

#if defined(_WIN32)
std::string Convert(const std::string& text, UINT from, UINT to) {
    // Empty input returns at once, so no zero length ever reaches the conversion calls.
    if (text.empty()) return {};
    // Each step runs twice, going through UTF-16: first with no buffer to learn the length, then
    // to fill a buffer of exactly that length.
    const int wide = MultiByteToWideChar(from, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring w(wide, L'\0');
    MultiByteToWideChar(from, 0, text.data(), static_cast<int>(text.size()), w.data(), wide);
    const int bytes = WideCharToMultiByte(to, 0, w.data(), wide, nullptr, 0, nullptr, nullptr);
    std::string out(bytes, '\0');
    WideCharToMultiByte(to, 0, w.data(), wide, out.data(), bytes, nullptr, nullptr);
    return out;
}
#else
std::string Convert(const std::string& text, const char* from, const char* to) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
    // A half-width kana takes one byte in Shift-JIS and three in UTF-8.
    std::string out(text.size() * 3 + 8, '\0');
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    // One call converts the whole text. When it fails, the descriptor is still closed before the
    // throw.
    const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1)) throw std::runtime_error("text not convertible: " + text);
    // Only the written bytes are kept: one half-width kana of 1 byte gets an 11-byte buffer, which
    // is resized to 3.
    out.resize(out.size() - outLeft);
    return out;
}
#endif

}  // namespace

std::string Sjis(const std::string& utf8) {
#if defined(_WIN32)
    return Convert(utf8, CP_UTF8, 932);
#else
    return Convert(utf8, "UTF-8", "CP932");
#endif
}

std::string Utf8(const std::string& sjis) {
#if defined(_WIN32)
    return Convert(sjis, 932, CP_UTF8);
#else
    return Convert(sjis, "CP932", "UTF-8");
#endif
}

}  // namespace pelorin::testing
