// The line and field structure of the source file text "pldicusr.src"
// (unscrambled), shared by the word functions' reader and the image
// compiler.
//
// Lines end with "\r\n"; on reading any run of CR and LF ends a line.  A word
// line holds up to 23 fields separated by tabs, a run of tabs counting as one
// separator: 「京都\t01\tキョウト\t01\tu00000001\t普通名詞\t1\tf\t0\t...」.
#ifndef PELORIN_USERDIC_SOURCE_TEXT_H
#define PELORIN_USERDIC_SOURCE_TEXT_H

#include <cstdint>
#include <string_view>

namespace pelorin::userdic {

inline constexpr int kWordLineFields = 23;
inline constexpr int kRequiredFields = 19;  // fields 20 to 23 may be empty

// Walks the lines of a text.  Text after the last line end is not a line; it
// means the text was cut short, which EndsCut() then reports.
class LineCursor {
public:
    explicit LineCursor(std::string_view text) : text_(text) {}
    // The next line without its end; false when no whole line is left.
    bool Next(std::string_view* line);
    bool EndsCut() const { return cut_; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    bool cut_ = false;
};

// Splits a line at tabs into at most `capacity` fields; runs of tabs (and
// tabs at either end) make no empty field.  Returns the number of fields the
// line holds, which may exceed `capacity` (the extra ones are not stored).
int SplitFields(std::string_view line, std::string_view* fields, int capacity);

// A decimal field as a signed integer: leading white space and a sign are
// allowed and reading stops at the first non-digit ("12ab" is 12, "" is 0);
// values beyond 32 bits stop at the nearest limit.
std::int32_t DecimalValue(std::string_view field);

}  // namespace pelorin::userdic

#endif
