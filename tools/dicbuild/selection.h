// Which of the source's words the word dictionaries keep: the most useful
// ones, as long as no candidate group of the analysis overflows.
#ifndef DICBUILD_SELECTION_H
#define DICBUILD_SELECTION_H

#include <cstddef>
#include <map>
#include <string>

#include "word.h"

namespace dicbuild {

// Text analysis gathers the words that begin at a position into groups of one
// part of speech and one length, and gives up on the whole sentence when a
// group would take more than 10 words.  Words of one part of speech meet in a
// group when they are written alike, or, for text in kana, when they read
// alike: 市 死 詩 詞 (all シ) meet at the kana し, and so does a word that
// takes sequential voicing, 字 (ジ) read from じ and 支 (シ, voicing) as well.
// A GroupLimit counts the words given to each such group and tells whether a
// word still fits.
class GroupLimit {
public:
    // Two places of every group stay free: one for a word that the analysis
    // makes from the text itself (a katakana run is a noun of its own), one
    // for a user dictionary word.
    static constexpr std::size_t kWordsPerGroup = 8;

    explicit GroupLimit(std::size_t wordsPerGroup = kWordsPerGroup) : wordsPerGroup_(wordsPerGroup) {}

    bool Fits(const Word& word) const;
    void Add(const Word& word);

private:
    std::size_t wordsPerGroup_;
    std::map<std::string, std::size_t> words_;
};

// The order in which candidates are kept: MoreUseful, or, for dictionary 1,
// NamesAfterCommonWords.
using UsefulnessOrder = bool (*)(const Word&, const Word&);

// Dictionary 1's order: the words the corpus shows first (names among them),
// then the common words together with the proper nouns whose cost marks them
// as frequent (at least 1000 below the median of their context group), then
// the other proper nouns.  With UniDic this keeps about 12 000 names and
// places of the 40 000 that the cost alone would keep, and as many more
// common words.
inline constexpr int kFrequentName = -1000;
bool NamesAfterCommonWords(const Word& a, const Word& b);

// Keeps the `limit` most useful words of `words` that fit `groups` (and every
// word a fixed entry names, whether it fits or not), in order of usefulness;
// the rest are returned in that order.
WordList TakeMostUseful(WordList& words, std::size_t limit, GroupLimit& groups, UsefulnessOrder order = MoreUseful);

// Keeps the words of `words` in their order while they fit `groups` (words of
// fixed entries always); the rest are dropped.
void KeepFitting(WordList& words, GroupLimit& groups);

}  // namespace dicbuild

#endif
