/*
 * Splits a source text into lines, a line into tab-separated fields and a field into a bounded
 * integer. LineCursor hands out one line per call, SplitFields cuts that line at tabs, and
 * DecimalValue reads a single field. All of them return views into the caller's text, which must
 * outlive them.
 */
#include "userdic/source_text.h"

#include <limits>

namespace pelorin::userdic {
namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

bool LineCursor::Next(std::string_view* line) {
    // Each call starts at pos_, which the previous call left past the whole run of CR and LF, so
    // blank lines are never returned: "a\r\n\r\nb\r\n" gives "a" and then "b".
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !IsLineEnd(text_[pos_])) ++pos_;
    if (pos_ == text_.size()) {
        // Once set, cut_ stays set; an empty remainder leaves it unchanged.
        cut_ = cut_ || pos_ > start;
        return false;
    }
    *line = text_.substr(start, pos_ - start);
    while (pos_ < text_.size() && IsLineEnd(text_[pos_])) ++pos_;
    return true;
}

int SplitFields(std::string_view line, std::string_view* fields, int capacity) {
    int count = 0;
    std::size_t pos = 0;
    while (true) {
        while (pos < line.size() && line[pos] == '\t') ++pos;
        if (pos == line.size()) break;
        const std::size_t start = pos;
        while (pos < line.size() && line[pos] != '\t') ++pos;
        if (count < capacity) fields[count] = line.substr(start, pos - start);
        ++count;
    }
    return count;
}

std::int32_t DecimalValue(std::string_view field) {
    std::size_t pos = 0;
    while (pos < field.size() && (field[pos] == ' ' || (field[pos] >= '\t' && field[pos] <= '\r'))) ++pos;
    bool negative = false;
    if (pos < field.size() && (field[pos] == '+' || field[pos] == '-')) negative = field[pos++] == '-';
    std::int64_t value = 0;
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (; pos < field.size() && field[pos] >= '0' && field[pos] <= '9'; ++pos) {
        value = value * 10 + (field[pos] - '0');
        // Capping at max + 1 keeps the product from overflowing and lets the negative side reach
        // the minimum: "-9999999999" gives -2147483648 and "9999999999" gives 2147483647.
        if (value > kLimit) value = kLimit;
    }
    if (negative) return static_cast<std::int32_t>(-value);
    return static_cast<std::int32_t>(value > kLimit - 1 ? kLimit - 1 : value);
}

}  // namespace pelorin::userdic
