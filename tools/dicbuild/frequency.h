// How often each UniDic word occurs in a corpus of Japanese text, the first
// measure of a word's usefulness (word_frequency.sh counts it with MeCab and
// UniDic).  The list has one word a line:
//
//   lemma id <TAB> spelling of the base form <TAB> reading of the base form <TAB> count
//   16412	出力	シュツリョク	1093
//
// and the words the text writes in Latin letters, as written, under the lemma
// id "latin" with no reading:
//
//   latin	Wi-Fi	*	57
//
// Every form of a word counts for its base form (書か, 書い, 書く all count as
// 書く), and so do its sequentially voiced forms (会社 read ガイシャ in
// 子会社 counts as 会社 カイシャ).
#ifndef DICBUILD_FREQUENCY_H
#define DICBUILD_FREQUENCY_H

#include <string>
#include <string_view>
#include <unordered_map>

namespace dicbuild {

class WordFrequency {
public:
    // Reads a list; throws std::runtime_error when the file cannot be read or
    // a line is not of the form above.
    static WordFrequency Read(const std::string& path);

    // Adds one line's count; false when the line is malformed.
    bool AddLine(std::string_view line);
    // Occurrences of a word; 0 when it was never seen.
    int Count(std::string_view lemmaId, std::string_view orthBase, std::string_view formBase) const;
    // Occurrences of a word's most frequent katakana spelling (ファイル for the
    // lemma that Ｆｉｌｅ and ｆｉｌｅ also spell); 0 when none was seen.
    int KatakanaCount(std::string_view lemmaId) const;
    // Occurrences of a word written in Latin letters, whatever its case
    // (Linux, linux and LINUX together).
    int LatinCount(std::string_view spelling) const;
    std::size_t Words() const { return counts_.size(); }

private:
    static std::string Key(std::string_view lemmaId, std::string_view orthBase, std::string_view formBase);
    std::unordered_map<std::string, int> counts_;
    std::unordered_map<std::string, int> katakana_;  // by lemma id
    std::unordered_map<std::string, int> latin_;     // by spelling in small letters
};

}  // namespace dicbuild

#endif
