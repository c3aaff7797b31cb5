// Writes small system and user dictionary images in the layout the analysis
// engine reads, section by section, so that tests can build exactly the
// dictionary a case needs (and break it on purpose).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace pelorin::testing {

using Units = std::vector<uint16_t>;  // 16-bit Shift-JIS characters
using Morae = std::vector<uint8_t>;
using Bytes = std::vector<uint8_t>;

// UTF-8 text of kana, full-width digits and letters, a few signs and the
// kanji the tests use, as 16-bit Shift-JIS codes. Throws on anything else.
Units Codes(const std::string& utf8);
// 0-terminated form for the engine's C-style interfaces.
Units Codes0(const std::string& utf8);

class ByteWriter {
public:
    void U8(uint32_t v) { bytes_.push_back(static_cast<uint8_t>(v)); }
    void U16(uint32_t v) {
        U8(v);
        U8(v >> 8);
    }
    void U32(uint32_t v) {
        U16(v);
        U16(v >> 16);
    }
    void Append(const Bytes& b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }
    void PadTo(size_t multiple) {
        while (bytes_.size() % multiple) U8(0);
    }
    const Bytes& bytes() const { return bytes_; }
    size_t size() const { return bytes_.size(); }

private:
    Bytes bytes_;
};

struct WordSpec {
    Units surface;
    Morae reading;  // empty: no stored reading (made from the kana surface)
    int partOfSpeech = 0;
    int accent = 0x80;                    // 0..7, 0x80 none (the user dictionary stores the byte)
    int flags = 0;                        // dictionaries 0..2: 4 bits
    int joiningKind = 0;                  // dictionaries 4 and 5, parts of speech from 32 on
    int accentOffset = -1;                // dictionaries 4 and 5, -1 none
    uint16_t counterBits[3] = {0, 0, 0};  // dictionary 3: extra bits OR-ed into the three words
    std::vector<uint32_t> components;     // dictionary 11
};

struct WordDictionaryOptions {
    // First entry of each reading bucket: shared 1 with the first mora left out
    // (true) or shared 0 with the whole reading stored.
    bool implicitFirstMora = true;
    std::vector<int> fixedEntries;  // positions in the input list
};

// Result of building a word dictionary: the section body and where each input
// word ended up.
struct BuiltDictionary {
    Bytes body;
    std::vector<uint32_t> recordOf;  // input position -> record number
};

// Types 1..4 (dictionary 0..3) and the user dictionary body (number 10).
BuiltDictionary BuildIndexedDictionary(int number, const std::vector<WordSpec>& words,
                                       const WordDictionaryOptions& options = {});
// Types 5 and 6 (dictionaries 4 and 5).
BuiltDictionary BuildShortDictionary(int number, const std::vector<WordSpec>& words,
                                     const WordDictionaryOptions& options = {});
// Type 16 (dictionary 11).
BuiltDictionary BuildPhraseDictionary(const std::vector<WordSpec>& words);

struct CharSpec {
    uint16_t code = 0;
    Morae reading;         // mora codes
    int attribute = 0;     // high nibble
    uint16_t aliasOf = 0;  // nonzero: an alias record naming this character
    bool silent = false;   // reading starts with the silent-sign byte 0
};
Bytes BuildCharTable(const std::vector<CharSpec>& chars);

struct NameCharSpec {
    uint16_t code;
    std::vector<Morae> choices;
};
struct NameSpec {
    Morae reading;
    int accent = 0;
};
Bytes BuildGivenNames(const std::vector<NameCharSpec>& chars, const std::vector<NameSpec>& names);

struct PartOfSpeechSpec {
    uint8_t compareClass = 0, rightClass = 0, leftClass = 0, baseCost = 0;
};
// costList: (id, adjustment in units of 5); matrix[row][column] = code 0..3.
Bytes BuildConnections(const std::vector<std::pair<uint32_t, int>>& costList,
                       const std::vector<PartOfSpeechSpec>& parts, const std::vector<std::vector<int>>& matrix);

// One rule of section 9 (homograph selection) for the word with unified
// number `word`: a co-occurrence rule or a sequence whose own word sits at
// place `anchor`; items are unified word numbers or part-of-speech patterns.
struct HomographRuleSpec {
    uint16_t word = 0;
    bool sequence = false;
    int anchor = 0;
    std::vector<uint16_t> items;
};
// Section 9: the eight bases and the rules (a word with one rule names its
// pool index directly, with several the index of its first rule number in
// the rule list).
Bytes BuildHomographRules(const std::vector<uint16_t>& bases, std::vector<HomographRuleSpec> rules);

// The 102 words of dictionary 4 that carry the representative parts of speech.
std::vector<WordSpec> RepresentativeWords();

// Sections by type; Build writes them in ascending type order.
class DictionaryImage {
public:
    // Every required section (0..12) with minimal content; no section 13.
    static DictionaryImage Minimal();

    DictionaryImage& Set(uint32_t type, Bytes data) {
        sections_[type] = std::move(data);
        return *this;
    }
    DictionaryImage& Remove(uint32_t type) {
        sections_.erase(type);
        return *this;
    }
    Bytes Build(uint8_t formatByte = 4) const;

private:
    std::map<uint32_t, Bytes> sections_;
};

// A user dictionary image: 16-byte header (kind at 8, body size at 12), body, padding.
Bytes UserDictionaryImage(const Bytes& body, uint32_t kind = 15);

}  // namespace pelorin::testing
