/*
 * Byte-level trimming, cleaning, prefix test and cutting of ANSI text; only CharBoundaryBefore
 * reads Shift-JIS lead bytes. CleanText deletes every "?" before trimming, so spaces that a
 * removed "?" left at an end go too.
 */
#include "mouse_reader/core/ansi_text.h"

namespace kanavo::mouse {

namespace {

// Lead bytes of Shift-JIS (code page 932) double-byte characters.
bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

}  // namespace

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string TrimWhite(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsWhite(text[begin])) ++begin;
    while (end > begin && IsWhite(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

std::string CleanText(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    for (char c : text) {
        if (c != '?') kept += c;
    }
    return TrimWhite(kept);
}

bool BeginsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::size_t CharBoundaryBefore(std::string_view text, std::size_t limit) {
    // A text within the limit is kept whole, even one ending on a lone lead byte.
    if (text.size() <= limit) return text.size();
    std::size_t i = 0;
    // Walks from the start, since a trail byte can fall in the lead-byte ranges; limit 3 over two
    // double-byte characters stops at 2.
    while (i < limit) {
        const std::size_t width = IsLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
        if (i + width > limit) break;
        i += width;
    }
    return i;
}

}  // namespace kanavo::mouse
