/*
 * Converts between UTF-8 text and two-byte CP932 codes, using one iconv descriptor for each
 * direction that every SjisEncoder opens once, plus hand-written UTF-8 decoding and encoding.
 * Encode decodes to code points, folds ASCII to full width, re-encodes to UTF-8 and runs iconv. It
 * then packs each lead and trail byte pair into one Code, and Decode splits a Code back into those
 * two bytes. Convert resets the descriptor's state before each use, so the same descriptors serve
 * every call. The remaining helpers classify kana, lowercase ASCII and map JIS row/cell codes to
 * Shift-JIS arithmetically.
 */
#include "encoding.h"

#include <iconv.h>

#include <stdexcept>

namespace dicbuild {

namespace {

iconv_t Handle(void* h) { return static_cast<iconv_t>(h); }

// Runs one iconv conversion of a whole string; false on any unconvertible input.
bool Convert(iconv_t cd, std::string_view in, std::string& out) {
    // Clears any shift state left by an earlier conversion on this shared descriptor.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // Four output bytes per input byte plus eight; if that is too small, iconv reports an error
    // and the function returns false.
    out.assign(in.size() * 4 + 8, '\0');
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char* dst = out.data();
    std::size_t dstLeft = out.size();
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1)) return false;
    // Flushes any closing shift sequence into the same buffer.
    if (iconv(cd, nullptr, nullptr, &dst, &dstLeft) == static_cast<std::size_t>(-1)) return false;
    // dstLeft is the unused tail; a 3-byte input gets a 20-byte buffer, and if 2 bytes were
    // written, dstLeft is 18 and out shrinks to 2.
    out.resize(out.size() - dstLeft);
    return true;
}

}  // namespace

SjisEncoder::SjisEncoder() {
    iconv_t a = iconv_open("CP932", "UTF-8");
    iconv_t b = iconv_open("UTF-8", "CP932");
    if (a == reinterpret_cast<iconv_t>(-1) || b == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("iconv has no CP932 conversion");
    toSjis_ = a;
    toUtf8_ = b;
}

SjisEncoder::~SjisEncoder() {
    iconv_close(Handle(toSjis_));
    iconv_close(Handle(toUtf8_));
}

bool SjisEncoder::Encode(std::string_view utf8, CodeString& out) {
    // Fold ASCII to full width first (U+0021..U+007E -> U+FF01..U+FF5E, space -> U+3000).
    std::u32string text = DecodeUtf8(utf8);
    for (char32_t& c : text) {
        if (c == U' ') c = U'\u3000';
        else if (c >= 0x21 && c <= 0x7E) c = c - 0x21 + 0xFF01;
    }
    std::string bytes;
    if (!Convert(Handle(toSjis_), EncodeUtf8(text), bytes)) return false;
    out.clear();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        auto lead = static_cast<unsigned char>(bytes[i]);
        // Only leads 0x81..0x9F and 0xE0..0xFC begin a two-byte character; any other byte rejects
        // the whole entry.
        bool doubleByte = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
        if (!doubleByte || i + 1 >= bytes.size()) return false;  // half-width or control
        // Bytes 0x82 0xA0 become the code 0x82A0.
        out.push_back(static_cast<Code>(lead << 8 | static_cast<unsigned char>(bytes[i + 1])));
        ++i;
    }
    // Empty input yields no codes and so false.
    return !out.empty();
}

std::string SjisEncoder::Decode(Code code) {
    // The high byte is the lead, the low byte the trail, as Encode packs them.
    char in[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    std::string out;
    if (!Convert(Handle(toUtf8_), std::string_view(in, 2), out)) return {};
    return out;
}

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        // Continuation count from the lead's top bits: 110xxxxx gives 1, 1110xxxx 2, 11110xxx 3; a
        // stray continuation byte or a lead of 0xF8 and above gives -1.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        // Keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three continuations.
        char32_t c = extra <= 0 ? b : (b & (0x3F >> extra));
        bool ok = extra >= 0 && i + extra < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            auto t = static_cast<unsigned char>(s[i + k]);
            ok = (t & 0xC0) == 0x80;
            c = c << 6 | (t & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only one byte is consumed, so decoding resumes at the very next byte.
            ++i;
            continue;
        }
        out.push_back(c);
        i += extra + 1;
    }
    return out;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            // U+00E9 becomes 0xC3 0xA9.
            out.push_back(static_cast<char>(0xC0 | c >> 6));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | c >> 12));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | c >> 18));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

bool IsKatakana(std::string_view utf8) {
    for (char32_t c : DecodeUtf8(utf8))
        if (!((c >= U'ァ' && c <= U'ヶ') || c == U'ー')) return false;
    return !utf8.empty();
}

bool IsHiragana(std::string_view utf8) {
    for (char32_t c : DecodeUtf8(utf8))
        if (!((c >= U'ぁ' && c <= U'ゖ') || c == U'ー')) return false;
    return !utf8.empty();
}

std::string AsciiLower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

Code JisToSjis(unsigned jis) {
    unsigned j1 = jis >> 8, j2 = jis & 0xFF;
    // Two JIS rows share one lead byte: 0x2121 gives (0x22>>1)+0x70 = 0x81, and rows past 0x5E
    // move up into 0xE0 and above.
    unsigned s1 = ((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0);
    // Odd rows take trails 0x40..0x9E, skipping 0x7F through the +0x20 from cell 0x60; even rows
    // take 0x9F..0xFC, so 0x2422 gives 0x82A0.
    unsigned s2 = (j1 & 1) ? j2 + (j2 >= 0x60 ? 0x20 : 0x1F) : j2 + 0x7E;
    return static_cast<Code>(s1 << 8 | s2);
}

}  // namespace dicbuild
