// Hand-built word lists for the stages after refinement: each word is given
// as it would leave the refinement stage (surface, katakana reading, part of
// speech, accent, joining fields, attributes, phrase mark), over a small
// dictionary whose part-of-speech table carries the accent classes, whose
// verb and affix dictionaries hold the fixed entries the phrase and accent
// rules name, and whose rule sections the cases can fill.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "analysis/dic_image_builder.h"
#include "analysis/word_list.h"

namespace pelorin::testing {

// One word of a hand-built list. A mark of kAutoMark is what refinement gives
// such a pair: joined before a function word, a boundary before a content
// word or prefix, a pause after the last word.
inline constexpr int kAutoMark = -1;
struct W {
    std::string text;     // surface (UTF-8), the chunk is the surfaces in a row
    std::string reading;  // katakana
    int pos = 0;
    int accent = 0;
    int mark = kAutoMark;
    int joining = 0;
    int offset = 0;
    int attributes = 0;
    bool offsetFlag = false;
    uint32_t id = 0;  // 0: a word of dictionary 0 numbered by its position
};

// The accent class that the test dictionary gives a part of speech.
int TestAccentClass(int pos);

// Unified word numbers: the bases the test dictionary writes into section 9.
inline constexpr uint16_t kBaseDictionary2 = 20000;
inline constexpr uint16_t kPosBase = 60000;

// A boundary rule (section 10): at a boundary before `key`, the words before
// it (last first) and after the key word must carry these unified numbers.
struct BoundaryRuleSpec {
    uint16_t key;
    std::vector<uint16_t> before, after;
};
// A particle-kind mask of a head word (section 11).
struct ParticleMaskSpec {
    uint16_t word;
    uint8_t mask;
};

class WordListTest : public ::testing::Test {
protected:
    void SetUp() override { LoadDictionary({}, {}); }
    void TearDown() override;

    // Reloads the test dictionary with these rule sections.
    void LoadDictionary(const std::vector<BoundaryRuleSpec>& rules, const std::vector<ParticleMaskSpec>& masks);

    // Builds chunk_ from the words and returns its first word.
    analysis::Word* Build(const std::vector<W>& words);

    // Id of fixed entry n of dictionary 2 (verb stems) or 3 (affixes).
    static uint32_t Fixed(int dictionary, int n);

    // The i-th word of the list as it stands now, the phrases in order.
    analysis::Word* WordAt(int i) const;
    std::vector<analysis::Phrase*> Phrases() const;
    // The surface of each phrase (UTF-8 cannot be had back, so Shift-JIS units).
    std::vector<Units> PhraseSurfaces() const;
    std::vector<int> PhraseMarks() const;
    Units SurfaceOf(const analysis::Word& w) const;
    static std::vector<Units> Surfaces(const std::vector<std::string>& utf8);
    static Morae Reading(const std::string& katakana);
    static Morae ReadingOf(const analysis::Word& w);

    analysis::Chunk chunk_;

private:
    Bytes image_;
    Units chars_;
    std::deque<analysis::Word> words_;
    std::deque<Morae> readings_;
    std::vector<uint8_t> area_;
};

}  // namespace pelorin::testing
