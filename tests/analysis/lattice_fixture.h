// A small grammar and dictionary for lattice tests, with the chunk, the work
// area and a readable view of the word list the lattice makes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "analysis/candidates.h"
#include "analysis/dic_image_builder.h"
#include "analysis/word_list.h"

namespace pelorin::analysis {

// Connection classes of the test grammar (matrix rows and columns).
enum TestClass : int {
    kNone = 0,     // connects to nothing
    kContent = 1,  // nouns, single characters; after an inflection ending
    kParticle = 2,
    kPunctuation = 3,
    kAdjective = 4,  // adjective stem (row) / adjective ending (column)
    kVerb = 5,       // verb stem (row) / verb ending and potential ending (column)
    kPotential = 6,  // after a potential ending (row)
    kSuffix = 7,     // suffixes and counters (column)
};

// One word of the word list as the tests compare it.
struct ListedWord {
    int start = 0;
    int length = 0;
    uint32_t id = 0;
    int partOfSpeech = 0;
    std::vector<uint32_t> alternatives;  // ids, alternatives[0] == id
    uint16_t flags = 0;
};

class LatticeFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Words by dictionary (0..5, 10 for the user dictionary); dictionary 4
    // always holds the representative words after these.
    testing::WordSpec& AddWord(int dictionary, const std::string& surface, testing::Morae reading, int partOfSpeech);
    // The id of the n-th word added to a dictionary (valid after Load).
    uint32_t IdOf(int dictionary, int n) const;
    // A cost adjustment (units of 5) for the n-th word of a dictionary.
    void AdjustCost(int dictionary, int n, int units) { adjustments_.push_back({dictionary, n, units}); }
    void AddCharacter(const std::string& character, const std::string& katakanaReading, int attribute = 0);

    // Builds and loads the image, lays out a work area of `workAreaSize` bytes
    // and empties the temporary words.
    void Load(uint32_t workAreaSize = 0x20000);

    // Runs the lattice over the text (UTF-8; "。" is not added).
    int Build(const std::string& text, const std::vector<int>& splitPoints = {});
    void SetText(const std::string& text, const std::vector<int>& splitPoints = {});
    // The candidate groups at one position of the text.
    int Collect(const std::string& text, int position, CandidateSet* set);
    std::vector<ListedWord> Words() const;
    std::vector<std::string> WordSpans() const;  // the words as "start+length"

    std::vector<testing::PartOfSpeechSpec> parts;
    std::vector<std::vector<int>> matrix;
    std::vector<testing::NameCharSpec> nameChars;
    std::vector<testing::NameSpec> names;
    bool latinTables = false;
    std::vector<testing::WordSpec> phrases;  // dictionary 11 (section 16), ids by position in this list  // an (empty)
                                             // section 13: ReadAlpha may then be 0 or 1

    Chunk chunk_;

private:
    struct Adjustment {
        int dictionary, n, units;
    };
    std::vector<testing::WordSpec> words_[11];
    std::vector<testing::BuiltDictionary> built_;
    std::vector<Adjustment> adjustments_;
    std::vector<testing::CharSpec> chars_;
    testing::Bytes image_, user_;
    std::vector<uint64_t> area_;
    testing::Units chars16_;
    std::vector<uint16_t> classes_;
};

// Mora codes of a katakana (or hiragana) text, as KanaToMora reads it.
testing::Morae Kana(const std::string& utf8);

}  // namespace pelorin::analysis
