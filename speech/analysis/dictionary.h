// The system dictionary image (pldicsys.dat, unscrambled) and the optional user
// dictionary image, read in place: loading, word ids and the per-word queries.
//
// The images stay owned by the caller and must outlive the loaded state; the
// loader keeps pointers into them. State is one static record per process, as
// everywhere in the analysis engine; callers serialise its use.
#pragma once

#include <cstdint>

#include "analysis/char_table.h"

namespace pelorin::analysis {

// The dictionary a word id names: its top four bits.
enum DictionaryNumber : int {
    kDictionary0 = 0,  // word dictionaries 0..5 (sections 1..6)
    kDictionary3 = 3,  // numerals, counters and affixes
    kDictionary4 = 4,
    kDictionary5 = 5,
    kCharacterWords = 6,  // 0x60000000 + Shift-JIS code
    kTemporaryWords = 7,  // 0x70000000 + serial number from 1
    kGivenNames = 9,      // section 8
    kUserDictionary = 10,
    kPhraseDictionary = 11,  // section 16
};

inline constexpr int kPartOfSpeechCount = 298;
inline constexpr int kNoAccent = 0x80;
inline constexpr int kLoadMalformed = -4;

constexpr int DictionaryOf(uint32_t id) { return static_cast<int>(id >> 28); }
constexpr uint32_t MakeWordId(int dictionary, uint32_t record) {
    return (static_cast<uint32_t>(dictionary) << 28) | record;
}

// ---- loading ----------------------------------------------------------------

// Indexes the system image and the optional user image (nullptr/0 for none).
// 0 on success; -4 when either image is malformed, leaving nothing loaded.
// Also restores the sign defaults from the character table.
int LoadSystemDictionary(const uint8_t* image, uint32_t size, const uint8_t* userImage, uint32_t userSize);
// Replaces the user dictionary (nullptr/0 removes it); -4 when malformed, the
// previous user dictionary is then dropped. Needs a loaded system dictionary (-6).
int LoadUserDictionary(const uint8_t* userImage, uint32_t userSize);
void UnloadDictionaries();
// From a successful load to the unload; kept by the loader, read inline by
// every search.
extern bool g_dictionaryLoaded;
inline bool DictionaryLoaded() { return g_dictionaryLoaded; }

// Section presence in the loaded image (types 0..16).
bool HasSection(int type);
// Section 13 (Latin-word pronunciation tables) is present.
bool HasLatinTables();
// Maxima over the word dictionaries, user dictionary included.
int LongestWord();
int LongestReading();

// Sizes of the loaded parts, for inspectors and the dictionary builder.
struct WordDictionaryCounts {
    bool present;
    uint32_t records;
    uint32_t fixedEntries;
    uint32_t readingIndexEntries;
    uint32_t firstCharacters;
    uint32_t surfacePoolBytes;
    uint32_t readingPoolBytes;
    uint32_t phraseComponents;  // dictionary 11
};
struct DictionaryCounts {
    uint32_t sectionCount;
    uint32_t wordCostEntries;
    uint32_t matrixRows, matrixColumns;  // columns in classes (4 per byte)
    WordDictionaryCounts words[12];      // by dictionary number 0..5, 10, 11
    uint32_t characterRecords;
    uint32_t givenNames;
    uint32_t homographBases, homographWords;
    uint32_t boundaryKeys;
    uint32_t particleMasks;
    uint32_t loanwordEndings;
    uint32_t latinTableA, latinTableB, latinDataBytes;
};
DictionaryCounts GetDictionaryCounts();

// ---- word ids -------------------------------------------------------------------

// Id of fixed entry n of a dictionary (0..5, 10, 11); 0x6000FFFF beyond the count.
uint32_t FixedEntryId(int dictionary, int n);
// The first word of dictionaries 4 and 5 (in id order) with a part of speech
// 93..101 or 161..253; 0x6000FFFF for other parts of speech.
uint32_t RepresentativeWord(int partOfSpeech);
// Number of records of a word dictionary (0..5, 10, 11), 0 when absent.
uint32_t RecordCount(int dictionary);

// ---- per-word queries -----------------------------------------------------------

// Surface length in characters (1 for a character id); -1 for an unknown id or
// a given name (whose length is what the search reported).
int WordLength(uint32_t id);
// Surface as 16-bit codes, 0-terminated; returns its length, -9 when the buffer
// is too small, -1 for an unknown id or a given name.
int WordSurface(uint32_t id, int bufferSize, uint16_t* buffer);
// Reading in mora codes, 0-terminated, with the long vowel after a final
// ティ-like mora and the long-vowel rule applied. Returns its length, -9 when
// the buffer is too small, -1 for dictionary 11 and unknown ids.
int WordReading(uint32_t id, int bufferSize, uint8_t* buffer);
// Part of speech: 295 for a character, 6 for a given name, 296 for dictionary 11; -1 unknown.
int WordPos(uint32_t id);
// Accent type 0..7, 0x80 for none (129 for a user phrase); a character gives
// its character attribute.
int WordAccent(uint32_t id);
// Flags of dictionaries 0..2 (carried by the word's reading-index entry).
enum WordFlag : int {
    kFlagPairing = 1,            // pairing attribute of dictionary 1 (homograph selection)
    kFlagFlatNoun = 1,           // dictionary 2: the verb's continuative form is a flat noun (呼び出し)
    kFlagStandsAlone = 1,        // common nouns of dictionaries 0, 1: also an adverb (全て, 現在)
    kFlagCostAttribute = 2,      // the attribute the lattice's word cost consults (kana-written word)
    kFlagSequentialVoicing = 4,  // rendaku attribute for compounds
    kFlagKanaPreference = 8,     // preferred when the text is written in kana
};
// Small per-dictionary flags (record layouts in word_dictionary.cpp):
// dictionaries 0..2 the WordFlag bits; dictionary 3 bit 0 its flag (bit 9 of
// the third word) and bit 1 the word-cost attribute (bit 14); 0 elsewhere.
int WordFlags(uint32_t id);
// A proper noun of dictionary 1 whose pairing attribute is set: it takes the
// second of the paired suffix readings (町 チョウ rather than マチ). The bit
// means something else for common nouns (kFlagStandsAlone).
bool IsPairingPlace(uint32_t id);
// True for a word of dictionaries 0..3 written in Latin letters (ｆｉｌｅ),
// which kana text never spells: a search by reading passes over it.
bool WrittenInLatin(uint32_t id);
// Joining kind (for the accent combination) and accent offset of a word of
// dictionaries 3, 4 and 5; the offset is -1 when none. False for other ids
// (and for parts of speech below 32 in dictionaries 4 and 5, which hold an accent).
bool WordJoining(uint32_t id, int* joiningKind, int* accentOffset);
// The unified word number of section 9 (homograph and phrase rules): dictionary
// 0 counts from 0, dictionaries 1, 2, 3, 4, 5, 11 and 9 from the bases in that
// order; -1 when the number reaches the part-of-speech base (the last one) or
// the id has none. UnifiedPartOfSpeechNumber gives last base + part of speech.
int32_t UnifiedWordNumber(uint32_t id);
int32_t UnifiedPartOfSpeechNumber(int partOfSpeech);
// The raw record of a dictionary word (0..5, 10, 11) and its width in bytes,
// for stages that read bits of their own; nullptr otherwise.
const uint8_t* WordRecord(uint32_t id, int* width);

// Fields of a dictionary-3 record (numerals, counters, affixes).
struct CounterWordFields {
    int finalChange;    // final-change class of a counter
    int joiningKind;    // accent type for parts of speech 274..276, joining kind otherwise
    int accentOffset;   // accent offset, -1 when none
    int initialChange;  // initial-change class
    bool flag;
    int counterAccent;   // accent class of a counter
    bool costAttribute;  // the attribute the lattice's word cost consults
};
bool CounterFields(uint32_t id, CounterWordFields* fields);

// Component word ids of a phrase of dictionary 11: count (0 for other ids) and each id.
int PhraseComponentCount(uint32_t id);
uint32_t PhraseComponent(uint32_t id, int i);

// ---- parts of speech and connections (section 0) --------------------------------

// Name of a part of speech as a 0-terminated Shift-JIS string; nullptr outside 0..297.
const char* PartOfSpeechName(int number);
// Number of the part of speech whose name equals the string exactly, 0xFFFF when none.
int PartOfSpeechByName(const char* name);

struct PartOfSpeechInfo {
    uint8_t compareClass;  // class for comparing alternatives and accent combination
    uint8_t rightClass;    // connection class towards a following word (matrix row)
    uint8_t leftClass;     // connection class towards a preceding word (matrix column)
    uint8_t baseCost;
};
// The part-of-speech table of the loaded dictionary (4 bytes a part of
// speech), nullptr while none is loaded; kept by the loader and read inline,
// as the lattice asks for every group and every path it compares.
extern const uint8_t* g_partOfSpeechTable;
inline bool GetPartOfSpeechInfo(int partOfSpeech, PartOfSpeechInfo* info) {
    if (g_partOfSpeechTable == nullptr || partOfSpeech < 0 || partOfSpeech >= kPartOfSpeechCount) return false;
    const uint8_t* p = g_partOfSpeechTable + 4 * partOfSpeech;
    *info = PartOfSpeechInfo{p[0], p[1], p[2], p[3]};
    return true;
}
// Connection cost from a word of class rowClass to a following word of class
// columnClass: 0, 10 or 50, -1 when not connectable; 50 when either class is 255.
int ConnectionCost(int rowClass, int columnClass);

// One column of the connection matrix, for the lattice that looks up the
// column of one word from the classes of many words before it:
// ConnectionCost(row, column) == ConnectionColumnOf(column).CostFrom(row).
struct ConnectionColumn {
    const uint8_t* cells = nullptr;  // the column's byte in row 0; nullptr: every row but 255 costs `fixed`
    uint32_t rowBytes = 0;
    uint32_t rows = 0;
    int shift = 0;   // of the column's two bits in its byte
    int fixed = -1;  // 50 for column 255, else -1 (no such column, or no dictionary)
    int CostFrom(int row) const {
        static constexpr int kCost[4] = {-1, 0, 10, 50};
        if (row == 255) return 50;
        if (cells == nullptr) return fixed;
        if (row < 0 || static_cast<uint32_t>(row) >= rows) return -1;
        return kCost[(cells[static_cast<uint32_t>(row) * rowBytes] >> shift) & 3];
    }
};
ConnectionColumn ConnectionColumnOf(int columnClass);
// Signed cost adjustment of a word (already multiplied by 5), 0 when not listed.
int WordCostAdjustment(uint32_t id);

// ---- rule sections 9..13, as read by the later stages -----------------------------

// A run of little-endian u16 items inside the image.
struct U16Run {
    const uint8_t* data = nullptr;
    uint32_t count = 0;
    uint16_t operator[](uint32_t i) const { return static_cast<uint16_t>(data[2 * i] | (data[2 * i + 1] << 8)); }
};

// Section 9: homograph selection rules.
struct HomographRuleTables {
    U16Run bases;
    const uint8_t* words = nullptr;  // count x 6 bytes: number, rule count, rule or rule-list index
    uint32_t wordCount = 0;
    U16Run ruleList;
    U16Run rulePool;
    const uint8_t* tail = nullptr;  // tailCount x 4 bytes
    uint32_t tailCount = 0;
};
const HomographRuleTables& HomographRules();

// Section 10: the pool items from the key's entry on (a rule count, then the
// rules); an empty run when the unified word number has no key.
U16Run BoundaryRulesFor(uint16_t unifiedNumber);
// Section 11: particle-kind mask of a head word, -1 when not listed.
int ParticleKindMask(uint16_t unifiedNumber);
// Section 12: accent for a loanword reading from the ending table, -1 when no
// entry matches.
int LoanwordEndingAccent(const uint8_t* reading, int length);

// Section 13: Latin-word pronunciation tables (absent: all empty).
struct LatinTables {
    const uint8_t* tableA = nullptr;  // countA x 3 bytes
    uint32_t countA = 0;
    const uint8_t* tableB = nullptr;  // countB x 4 bytes
    uint32_t countB = 0;
    const uint8_t* data = nullptr;
    uint32_t dataSize = 0;
};
const LatinTables& LatinPronunciationTables();

}  // namespace pelorin::analysis
