// The builder's in-memory word: what one record of a word dictionary holds
// before it is packed into its dictionary's record layout.
#ifndef DICBUILD_WORD_H
#define DICBUILD_WORD_H

#include <cstdint>
#include <vector>

#include "encoding.h"
#include "mora.h"

namespace dicbuild {

inline constexpr std::uint8_t kNoAccent = 8;

struct Word {
    CodeString surface;
    Reading reading;           // empty: read from the kana surface
    std::uint16_t pos = 0;     // part of speech 0..297
    std::uint8_t accent = 0;   // 0 flat, n nucleus after mora n, kNoAccent
    std::uint8_t joining = 0;  // how a function word attaches to the accent before it
    std::int8_t offset = 0;    // accent offset of joining kinds 4..7
    bool hasOffset = false;
    bool offsetFlag = false;     // suffix that opens a compound accent (dictionary 3)
    bool rendaku = false;        // may take sequential voicing as a compound's second part
    bool kanaPreferred = false;  // the kana spelling of a homograph
    bool kanaWritten = false;    // no +75 when found by reading (word-cost attribute)
    bool pairing = false;        // proper noun that takes the paired suffix reading
    // Verb stem whose continuative form is a flat noun (呼び出し ヨビダシ,
    // 組み合わせ クミアワセ): read as a noun, the merged word is flat. Stored
    // in the bit that dictionary 1 uses for pairing (dictionary 2 has no pairs).
    bool flatNoun = false;
    // Common noun that also stands as an adverb (全て, 現在, 一時: UniDic's
    // 副詞可能): it stands alone, ending a run of nouns and starting no
    // compound with the verb after it. The same bit: pairing is for proper
    // nouns only.
    bool standsAlone = false;
    bool fromTable = false;  // one of the builder's own table words, not the lexicon's
    bool common = false;     // a general dictionary marks it as an everyday word
    bool latin = false;      // written in Latin letters (latin_words.h): costed by its count alone
    // Counter classes (dictionary 3): numeral final change, counter initial change, accent rule.
    std::uint8_t finalClass = 0;
    std::uint8_t initialClass = 0;
    std::uint8_t accentClass = 0;
    int cost = 0;                 // source word cost: lower is more frequent
    int count = 0;                // occurrences in the word-frequency corpus
    int costAdjust = 0;           // word-cost list adjustment in units of 5 (0 = none)
    std::vector<int> fixedSlots;  // fixed-entry numbers that name this word
};

using WordList = std::vector<Word>;

// The binary digits of a corpus count: 0 for 0, 1 for 1, 4 for 8..15.
int CountBits(int count);
// Counts compared by factors of 8, as the word costs take them: 0 for 0..3,
// 1 for 4..31, 2 for 32..255 ... (a count of 1 against 0 says little).
int CountRank(int count);

// The order of usefulness: the word found more often in the corpus first,
// then the one with the lower source cost.
bool MoreUseful(const Word& a, const Word& b);

// Sorts a dictionary's words by surface (16-bit code order, shorter prefix
// first), homographs together with the most useful first, or with the table
// words first in the order of their costs (dictionary 3, where the table
// puts 日 ニチ before 日 カ and both before the lexicon's 日 ジツ).
void SortBySurface(WordList& words, bool tableWordsFirst = false);

// Drops duplicates of (surface, reading, part of speech, counter classes), keeping a table
// word, else the most useful; fixed-entry slots of dropped words move to the
// kept one, and it keeps the highest corpus count of them.
void RemoveDuplicates(WordList& words);

}  // namespace dicbuild

#endif
