// The Latin section (section 13): the English pronouncer's rule tree and
// cluster tables, learned from loanwords paired with their English spelling
// (ファイル "file", コンピューター "computer").
//
// 1. Each pair is aligned letter by letter with the English phonemes of
//    common/english_phonemes.h, by expectation maximisation over every way
//    the phonemes can spell the katakana: "computer" comes out as
//    c:k o:o m:ン p:p u:yuー t:t e:aー r:(silent).
// 2. For each letter a tree asks for the letters around it (one to the right,
//    one to the left, two to the right ...) as long as asking reads more of
//    the training letters right; a branch that gains less than kMinGain
//    letters is cut.
// 3. The runs of three and four consonant phonemes that the words show make
//    the cluster tables, against which the pronouncer checks a word.
#ifndef DICBUILD_ENGLISH_RULES_H
#define DICBUILD_ENGLISH_RULES_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "image.h"
#include "mora.h"

namespace dicbuild {

struct SpellingPair {
    std::string letters;  // a..z
    Reading reading;      // the loanword's mora codes
    double weight = 1;    // how much the pair counts (a frequent word more)
};

struct EnglishRules {
    Bytes section;             // section 13
    std::size_t pairs = 0;     // pairs given
    std::size_t aligned = 0;   // pairs the phonemes can spell
    std::size_t nodes = 0;     // tree nodes written, the roots' node included
    double minGain = 0;        // the gain the tree was grown with (more than asked when it did not fit)
    std::size_t readBack = 0;  // aligned pairs the rules read exactly as their reading
    std::size_t clusters3 = 0, clusters4 = 0;
};

// The phonemes of each letter of a pair by the alignment of step 1 (kSilent for
// a silent letter); empty when the phonemes cannot spell the reading.
using LetterPhonemes = std::vector<std::uint8_t>;

struct EnglishRuleOptions {
    int iterations = 4;    // rounds of expectation maximisation
    double minGain = 4.0;  // weighted letters a branch must read better than its node
    int maxLevel = 10;     // context letters asked: five to either side
};

struct RuleNode;

class EnglishRuleLearner {
public:
    explicit EnglishRuleLearner(std::vector<SpellingPair> pairs, EnglishRuleOptions options = {});
    ~EnglishRuleLearner();
    // Step 1; the most likely phonemes of every pair.
    void Align();
    const LetterPhonemes& Alignment(std::size_t pair) const { return alignments_[pair]; }
    // Steps 2 and 3 and the section's bytes.
    EnglishRules Build();

    // What the learned rules read for a word (after Build): the phoneme of each letter.
    LetterPhonemes Predict(const std::string& letters) const;

private:
    EnglishRuleOptions options_;
    std::vector<SpellingPair> pairs_;
    std::vector<LetterPhonemes> alignments_;
    std::vector<double> probability_;               // P(phoneme | letter), 26 x 56
    std::vector<std::unique_ptr<RuleNode>> trees_;  // per letter, after Build
};

// The mora codes of letters read with given phonemes (0-terminated not
// included); empty when the sounds say no mora.
Reading ReadPhonemes(const std::string& letters, const LetterPhonemes& phonemes);

}  // namespace dicbuild

#endif
