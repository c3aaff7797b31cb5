// Text encodings for the dictionary builder: UTF-8 sources to the 16-bit
// Shift-JIS (code page 932) character codes that the image stores, lead byte
// in the high half.
#ifndef DICBUILD_ENCODING_H
#define DICBUILD_ENCODING_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dicbuild {

using Code = std::uint16_t;  // one double-byte Shift-JIS character
using CodeString = std::vector<Code>;

// Converts UTF-8 text to double-byte CP932 characters.  ASCII letters, digits
// and signs are first folded to their full-width forms, because analysis only
// ever sees full-width text.  Returns false (and leaves `out` unspecified)
// when any character has no double-byte CP932 form: such entries are dropped.
class SjisEncoder {
public:
    SjisEncoder();
    ~SjisEncoder();
    SjisEncoder(const SjisEncoder&) = delete;
    SjisEncoder& operator=(const SjisEncoder&) = delete;

    bool Encode(std::string_view utf8, CodeString& out);
    // One character back to UTF-8 ("" when the code is not valid CP932).
    std::string Decode(Code code);

private:
    void* toSjis_;
    void* toUtf8_;
};

// Decodes UTF-8 into code points (invalid bytes become U+FFFD).
std::u32string DecodeUtf8(std::string_view utf8);
std::string EncodeUtf8(std::u32string_view text);

// True for text all in katakana (ァ..ヶ and ー), false for "" as well.
bool IsKatakana(std::string_view utf8);
// True for text of hiragana only (ー included), false for "".
bool IsHiragana(std::string_view utf8);
// ASCII capitals made small, every other byte kept: "GitHub" → "github".
std::string AsciiLower(std::string_view s);

// Shift-JIS code of a JIS X 0208 row/cell code (0x2121..0x7E7E).
Code JisToSjis(unsigned jis);

}  // namespace dicbuild

#endif
