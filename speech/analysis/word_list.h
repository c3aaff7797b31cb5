// The records every stage of one analysis works on: the chunk being read, its
// word list (what the lattice cuts the chunk into, refined and read word by
// word) and its phrase list (content words with their function words).
//
// All records live in the work area (work_area.h) and are forgotten, not
// freed, when the next analysis starts. Lists are linked in text order.
//
// Example: 「今日は良い天気ですね。」 becomes the words 今日 / は / 良 / い /
// 天気 / です / ね / 。 (stems and endings are separate words), then the
// phrases [今日 は] [良 い] [天気 です ね] [。].
#pragma once

#include <cstdint>

namespace pelorin::analysis {

// Ids in the best path carry folded endings in bits 16..27 until the word
// list is expanded: bit 23 a potential ending (parts of speech 93..101)
// follows the verb, bits 16..22 hold (part of speech - 160) of an inflection
// ending (161..253) that follows.
inline constexpr uint32_t kFoldedPotentialBit = 1u << 23;
inline constexpr uint32_t kFoldedEndingMask = 0x7Fu << 16;
inline constexpr uint32_t kFoldedBitsMask = 0x0FFF0000u;
inline constexpr int kFoldedEndingShift = 16;
inline constexpr int kFoldedEndingBase = 160;

constexpr uint32_t WithoutFoldedEndings(uint32_t id) { return id & ~kFoldedBitsMask; }
// Part of speech of the folded inflection ending, 0 when none.
constexpr int FoldedEndingPartOfSpeech(uint32_t id) {
    const int value = static_cast<int>((id & kFoldedEndingMask) >> kFoldedEndingShift);
    return value == 0 ? 0 : kFoldedEndingBase + value;
}

// Phrase marks: how a word is joined to the next one. Written by
// PhraseBoundary and the number and sign stages, changed by the phrase stage,
// turned into "/", "|", "|2", "|0" by the symbol builder.
enum PhraseMark : uint8_t {
    kPhraseJoined = 0,     // same accent phrase
    kPhraseBoundary = 1,   // accent-phrase boundary
    kPhraseBoundary2 = 2,  // accent-phrase boundary kept by a rule
    kPhrasePause = 3,      // "|"
    kPhrasePause2 = 4,     // "|2"
    kPhrasePause0 = 5,     // "|0"
};

// The accent value a user or annotation word carries when its accent was
// given explicitly (the context rules of the unknown-word stage leave it).
inline constexpr uint8_t kExplicitAccent = 129;

// One candidate reading of a word: the lattice keeps several when the
// dictionaries hold homographs or other paths cut the text the same way.
struct Alternative {
    uint32_t id;
    uint16_t partOfSpeech;
};

struct Word {
    Word* next = nullptr;
    Word* prev = nullptr;

    // The chosen reading: alternatives[0] until homograph selection picks one.
    uint32_t id = 0;
    uint16_t partOfSpeech = 0;
    Alternative* alternatives = nullptr;  // nullptr when there is only `id`
    uint8_t alternativeCount = 1;

    uint16_t start = 0;  // first character in the chunk
    uint8_t length = 0;  // characters covered

    uint8_t* reading = nullptr;  // mora codes, 0-terminated
    uint8_t moraCount = 0;

    // Numerals (part of speech 30): 0..9, 10 and above for the place words; a
    // value above 9 for every other word.
    uint8_t digitValue = 0xFF;
    bool kanjiNumeral = false;

    uint16_t flags = 0;  // WordFlagBits
    uint8_t phraseMark = kPhraseJoined;

    // Accent fields (see the phrase and accent stages).
    uint8_t accent = 0;           // lexical accent: 0 flat, n after mora n; kExplicitAccent allowed
    uint8_t phraseAccent = 0;     // accent of the accent phrase up to this word
    uint8_t phraseMoraCount = 0;  // morae of the accent phrase up to this word
    uint8_t joiningKind = 0;      // how this attached word treats the accent before it
    int8_t accentOffset = 0;      // used by joining kinds 4, 6, 7
    bool offsetFlag = false;
    uint8_t attributes = 0;   // WordAttributeBits
    uint8_t accentClass = 0;  // byte 0 of the part-of-speech table

    // Dictionary-3 counter fields and do-not-read flag of a sign.
    uint8_t finalChange = 0;
    uint8_t initialChange = 0;
    uint8_t counterAccent = 0;
    bool recordFlag = false;
    bool signNotRead = false;
};

enum WordFlagBits : uint16_t {
    kWordAfterSplitPoint = 1 << 0,  // starts at a caller-given split point
    kWordAfterMarkedSign = 1 << 1,  // follows a transparent sign whose attribute marks it
    kWordFromKana = 1 << 2,         // found by the reading search of a kana run
    kWordVoicedByText = 1 << 3,     // the text shows sequential voicing on the first mora
    kWordJoinedInPhrase = 1 << 4,   // a component of a dictionary phrase, joined to the next component
};

// Attribute flags of a content word. FillWordRecord sets bit 0 from the
// dictionary's sequential-voicing (rendaku) flag, bit 2 from a common noun's
// stands-alone flag and bit 3 from a verb stem's flat-noun flag; the system
// dictionary carries no data for bits 1 and 4, so they start clear and only
// the phrase stage sets them.
enum WordAttributeBits : uint8_t {
    kAttrSequentialVoicing = 1 << 0,  // the first mora is voiced as the second part of a compound
    kAttrBit1 = 1 << 1,               // not a plain dictionary noun (made word, or before a formal noun): no noun run
    kAttrBit2 = 1 << 2,               // stands alone: starts its own accent phrase before a compound part or する
    kAttrBit3 = 1 << 3,               // flat when verb forms are merged into it as a noun
    kAttrBit4 = 1 << 4,               // a verb or adjective that joins a noun phrase before it
};

// A content word with its prefixes and the function words after it.
struct Phrase {
    Phrase* next = nullptr;
    Phrase* prev = nullptr;
    int number = 0;  // position in the sentence from 0

    Word* first = nullptr;  // first word (a prefix when prefixCount > 0)
    Word* last = nullptr;   // last word
    int prefixCount = 0;
    Word* head = nullptr;  // first content word, nullptr when none
    int contentCount = 0;
    Word* firstFunction = nullptr;
    int functionCount = 0;

    int moraCount = 0;
    int accentClass = 0;
    int particleKind = 11;
    int particleCode = 0;
    int topic = 0;             // 1 after は, 2 after も
    int mark = 0;              // phrase mark of its last word
    Phrase* target = nullptr;  // the phrase it modifies
    uint16_t takenKinds = 0;   // particle kinds of the dependents it has taken
    bool unsplittable = false;
};

// Sentence types written by the sign stage from the last punctuation: how
// the symbol builder ends the chunk.
enum SentenceType : uint8_t {
    kSentenceStatement = 0,    // ends with "."
    kSentenceQuestion = 1,     // ends with "?"
    kSentenceExclamation = 2,  // ends with "." (the driver may write "!")
    kSentenceNoEnd = 3,        // no end mark
};

// Character class array bits beside the class in the low nibble.
inline constexpr uint16_t kClassPausePoint = 0x40;  // inserted or replaced as a pause point
inline constexpr uint16_t kClassSplitPoint = 0x80;  // caller-given split point

struct Chunk {
    uint16_t* chars = nullptr;    // normalised characters, 0-terminated
    uint16_t* classes = nullptr;  // one entry per character
    int length = 0;
    int appendedEnd = -1;  // position of the appended "。", -1 when none
    Word* words = nullptr;
    Phrase* phrases = nullptr;
    uint8_t sentenceType = kSentenceStatement;
};

}  // namespace pelorin::analysis
