// The scripts a symbol string is written in. The half-width script reads the
// correspondence of common/width_tables.h backwards.
//
// The engine builds the string in full-width characters (16-bit Shift-JIS,
// lead byte high) and writes it out in one of three scripts:
//   half width   "ｶﾞｯｺｳ/ｳﾞｧｲｵﾘﾝ."    (the phonetic notation the synthesis reads)
//   hiragana     「がっこう／ヴぁいおりん．」 (full width, katakana folded)
//   full width   「ガッコウ／ヴァイオリン．」
#pragma once

#include <cstdint>

namespace pelorin::analysis {

enum OutputScript : int {
    kScriptFullWidth = 4,
    kScriptHiragana = 5,
    kScriptHalfWidth = 6,
};

// Appends full-width characters to a byte buffer in one script. A character
// that does not fit sets a sticky failure; the rest is then ignored.
class ScriptWriter {
public:
    ScriptWriter(int script, char* out, int size) : script_(script), out_(out), size_(size) {}

    void Put(uint16_t c);
    // Terminates the text with 0: its length, or kOutputTooSmall when it did
    // not fit.
    int Finish();

private:
    void Byte(uint8_t b);
    void Pair(uint16_t c);
    void HalfWidth(uint16_t c);

    int script_;
    char* out_;
    int size_;
    int length_ = 0;
    bool full_ = false;
};

}  // namespace pelorin::analysis
