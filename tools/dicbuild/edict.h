// What the dictionary builder takes from EDICT (Debian's edict package,
// /usr/share/edict/edict, EUC-JP): which words it marks as common, and how
// its compounds read a word at their end.
//
// Common words are the "(P)" entries.  The mark comes
// from word-frequency lists of newspapers and everyday text, the kinds of
// words the software documentation that the word-frequency corpus is made
// of rarely shows (来週, 退職, 円安).  A line is one headword:
//
//   退職 [たいしょく] /(n,vs) retirement/resignation/(P)/
//   ありがとう /(int) thank you/(P)/
//
// Only spellings and their readings in katakana are kept, no gloss; common
// words written in hiragana alone are left out (see Parse).
//
// Compounds: every entry written with kanji counts for the word its spelling
// ends with, read plain or with its first mora voiced (新年会 シンネンカイ:
// 会 カイ plain; ごみ箱 ゴミバコ: 箱 ハコ voiced).
#ifndef DICBUILD_EDICT_H
#define DICBUILD_EDICT_H

#include <istream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace dicbuild {

class Edict {
public:
    // Reads the dictionary file; throws std::runtime_error when it cannot be
    // read.  Lines it cannot convert or parse are skipped.
    static Edict Read(const std::string& path);
    // The same from UTF-8 lines (what Read makes of the file).
    static Edict Parse(std::istream& utf8Lines);

    // True when `surface` read `kana` (katakana, as UniDic's kana field)
    // is a common word.
    bool Contains(std::string_view surface, std::string_view kana) const;
    std::size_t Size() const { return words_.size(); }

    // How many compounds end with `surface` (one to three characters, the
    // compound longer than it) read `kana` as it is (`plain`) or with its
    // first mora voiced (`voiced`).
    struct Voicing {
        int plain = 0;
        int voiced = 0;
    };
    Voicing CompoundVoicing(std::string_view surface, std::string_view kana) const;

private:
    std::set<std::pair<std::string, std::string>, std::less<>> words_;
    // Readings of the entries written with kanji, by their last one, two and
    // three characters.
    std::multimap<std::string, std::pair<std::string, std::string>, std::less<>> endings_;
};

// The reading with its first mora voiced (カイ → ガイ, ハコ → バコ); empty
// when the first mora has no voiced form.
std::string VoicedFirstMora(std::string_view kana);

// Hiragana to katakana in UTF-8; everything else unchanged.
std::string HiraganaToKatakana(std::string_view text);

}  // namespace dicbuild

#endif
