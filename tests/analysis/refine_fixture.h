// A test fixture for word-list refinement: a small dictionary made of
// exactly the words, characters and rules a case adds, a work area, and a
// chunk with a word list built by hand the way the lattice leaves it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/dic_image_builder.h"
#include "analysis/word_list.h"

namespace pelorin::testing {

// A word of the test dictionary: its dictionary (0..5, 11) and its place
// among the words added to it.
struct Entry {
    int dictionary = 0;
    int index = 0;
};

// An item of a homograph rule: a word, a part-of-speech pattern or any word.
struct RuleItem {
    enum Kind { kWord, kPartOfSpeech, kAny } kind = kAny;
    Entry entry;
    int partOfSpeech = 0;
};
inline RuleItem ItemWord(Entry e) { return {RuleItem::kWord, e, 0}; }
inline RuleItem ItemPos(int pos) { return {RuleItem::kPartOfSpeech, {}, pos}; }
inline RuleItem ItemAny() { return {}; }

// Mora codes of katakana text, as KanaToMora reads it.
Morae Kana(const std::string& katakana);

class RefineFixture : public ::testing::Test {
protected:
    // ---- dictionary content, before Load() ----
    Entry AddWord(int dictionary, const std::string& surface, const std::string& reading, int partOfSpeech,
                  int accent = 0x80, int flags = 0);
    WordSpec& EntryOf(Entry e) { return words_[e.dictionary].at(e.index); }
    // Fixed entry n of a dictionary (0..5) names the word.
    void SetFixed(int dictionary, int n, Entry e);
    void AddChar(const std::string& character, const std::string& reading, int attribute = 0, bool silent = false);
    void AddRule(Entry word, bool sequence, int anchor, std::vector<RuleItem> items);
    Entry AddPhrase(const std::string& surface, std::vector<Entry> components);
    // Connection classes of a part of speech and the matrix (row: right class
    // of the word before, column: left class of the word after).
    void SetPartOfSpeech(int pos, PartOfSpeechSpec entry);
    void SetMatrix(std::vector<std::vector<int>> matrix) { matrix_ = std::move(matrix); }
    void Load();
    void TearDown() override;

    uint32_t Id(Entry e) const;
    uint32_t FixedId(int dictionary, int n) const;

    // ---- the chunk and its word list, after Load() ----
    void SetText(const std::string& utf8);
    // Appends a word covering [start, start + length) with these alternatives
    // (the first is its id); the part of speech of each is the dictionary's.
    analysis::Word* Append(int start, int length, std::vector<uint32_t> ids);
    analysis::Word* Append(int start, int length, uint32_t id, int partOfSpeech);

    std::vector<analysis::Word*> ListWords() const;
    // (start, length, part of speech) of every word.
    using Span = std::tuple<int, int, int>;
    std::vector<Span> Spans() const;
    std::vector<Morae> Readings() const;
    std::vector<uint32_t> Ids() const;
    // Checks that next and prev agree along the list.
    void ExpectLinked() const;

    analysis::Chunk chunk_;

private:
    std::vector<WordSpec> words_[6];
    std::vector<int> fixed_[6];
    std::vector<uint32_t> recordOf_[12];
    std::vector<CharSpec> chars_;
    struct PendingRule {
        Entry word;
        bool sequence;
        int anchor;
        std::vector<RuleItem> items;
    };
    std::vector<PendingRule> rules_;
    std::vector<std::pair<std::string, std::vector<Entry>>> phrases_;
    std::vector<PartOfSpeechSpec> parts_;
    std::vector<std::vector<int>> matrix_ = {{1}};
    Bytes image_;
    Units text_;
    std::vector<uint16_t> classes_;
};

}  // namespace pelorin::testing
