// Reading UniDic's lexicon (lex_3_1.csv) into the builder's words: content
// words, proper nouns, verb and adjective stems, affixes and given names,
// each mapped onto the system's parts of speech.
#ifndef DICBUILD_UNIDIC_H
#define DICBUILD_UNIDIC_H

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "encoding.h"
#include "edict.h"
#include "english_rules.h"
#include "frequency.h"
#include "word.h"

namespace dicbuild {

// One row of the lexicon, the fields the builder uses.
struct LexRow {
    std::string surface;
    int leftId = 0, rightId = 0;  // context ids: words with the same ids compete directly
    int cost = 0;
    std::string pos1, pos2, pos3, pos4;
    std::string cType, cForm, lemma;
    std::string iType, iForm, fForm;
    std::string kana;
    std::string aType, aConType;
    // What a corpus count is kept under: the lemma, and the spelling and
    // reading of the word's base form (all forms of 書く count for 書く).
    std::string lemmaId, orthBase, formBase;
};

// Splits one CSV line of the lexicon (fields may be quoted); false if malformed.
bool ParseLexLine(std::string_view line, LexRow& row);

// The reading with the particles inside a word as they are spoken: UniDic's
// reading of もしくは is モシクハ, its pronunciation モシクワ; this gives
// モシクワ (likewise ヘ read エ and ヲ read オ), and leaves every other
// difference of the pronunciation (ー for a long vowel) to the reading.
std::string SpokenParticles(const std::string& kana, const std::string& pron);

// A verb or adjective in its dictionary form split into stem and ending.
struct StemSplit {
    std::string stem;      // written stem (UTF-8)
    std::string stemKana;  // its katakana reading
    int pos = -1;          // 7, 8, 15..27; -1 when the word is not split
    // The continuative form a verb stands in as a noun (呼び出す: 呼び出し
    // ヨビダシ, 組み合わせる: 組み合わせ); empty for adjectives and する verbs.
    std::string continuative, continuativeKana;
};
StemSplit SplitInflecting(const LexRow& row);

// Accent of a row: the first number of aType, kNoAccent when there is none.
std::uint8_t AccentOf(std::string_view aType);

// Joining kind and offset from an accent-connection field such as
// "動詞%F2@0,名詞%F1": the form for nouns when given, else the first one.
void JoiningOf(std::string_view aConType, std::uint8_t& joining, std::int8_t& offset, bool& hasOffset);

// Whether UniDic's initial-change type (iType) lets a word be voiced in a
// compound: "カ濁" (会 がい), and "ヒ混合" for the は-row words that are voiced
// or made p (日 ビ ピ, 箱 バコ), whose voiced form is the compound one.
bool TakesSequentialVoicing(std::string_view iType);

struct GivenName {
    std::string surface;
    Reading reading;
    std::uint8_t accent = 0;
    int cost = 0;
};

struct Lexicon {
    WordList common;      // dictionary 0 candidates
    WordList proper;      // dictionary 1 candidates
    WordList inflecting;  // dictionary 2 candidates (stems)
    WordList affixes;     // dictionary 3 candidates
    std::vector<GivenName> givenNames;
    // Accent-connection field of particles and auxiliaries, by surface.
    std::map<std::string, std::string> functionJoining;
    // Loanwords in katakana with their English spelling (for the English rules).
    std::vector<SpellingPair> spellings;
    std::size_t rows = 0, dropped = 0;
};

// UniDic's word costs are comparable only among words with the same context
// ids (loanwords, for one, sit at a much lower level).  The builder ranks
// words by their cost minus the median cost of their context-id group.
int RelativeCost(int cost, int groupMedian);

// Every kept word takes its corpus count from `frequency` (none: 0); a word
// that `common` lists and the corpus never shows counts as seen once, so that
// everyday words rank with the corpus's words, not after them.
Lexicon ReadUniDic(const std::string& path, SjisEncoder& encoder, const WordFrequency* frequency = nullptr,
                   const Edict* common = nullptr);

}  // namespace dicbuild

#endif
