// The words a general dictionary marks as common: EDICT's "(P)" entries
// (Debian's edict package, /usr/share/edict/edict, EUC-JP).  The mark comes
// from word-frequency lists of newspapers and everyday text, the kinds of
// words the software documentation that the word-frequency corpus is made
// of rarely shows (来週, 退職, 円安).  A line is one headword:
//
//   退職 [たいしょく] /(n,vs) retirement/resignation/(P)/
//   ありがとう /(int) thank you/(P)/
//
// Only the spelling and its reading in katakana are kept, no gloss; words
// written in hiragana alone are left out (see Parse).
#ifndef DICBUILD_COMMON_WORDS_H
#define DICBUILD_COMMON_WORDS_H

#include <istream>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace dicbuild {

class CommonWords {
public:
    // Reads the dictionary file; throws std::runtime_error when it cannot be
    // read.  Lines it cannot convert or parse are skipped.
    static CommonWords Read(const std::string& path);
    // The same from UTF-8 lines (what Read makes of the file).
    static CommonWords Parse(std::istream& utf8Lines);

    // True when `surface` read `kana` (katakana, as UniDic's kana field)
    // is a common word.
    bool Contains(std::string_view surface, std::string_view kana) const;
    std::size_t Size() const { return words_.size(); }

private:
    std::set<std::pair<std::string, std::string>, std::less<>> words_;
};

// Hiragana to katakana in UTF-8; everything else unchanged.
std::string HiraganaToKatakana(std::string_view text);

}  // namespace dicbuild

#endif
