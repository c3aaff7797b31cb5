// The steps of the symbol-string builder (symbol_builder.cpp drives them):
// the mark string they work on, one accent phrase at a time, then the whole
// sentence through the length limits and into its output script.
//
// The mark string is a byte string of mora codes (1..244, mora.h) and marks
// (247..255). Example for 「雨が降る」 in two accent phrases, the first
// accented on its first mora:
//   ア 249 メ カ゜ 250 フ ル 254   →   "ｱ'ﾒｶﾟ/ﾌﾙ."
//
// This header names no word or phrase record on purpose: the steps see only
// bytes, so that they are tested and reused without a word list.
#pragma once

#include <cstdint>

namespace pelorin::analysis::symbols {

// Marks of the mark string and what they are written as.
enum Mark : uint8_t {
    kCommand = 247,       // "@dddd,dddd": followed by 8 ASCII digits, copied from a reading
    kPhraseNumber = 248,  // "Kdd": followed by one byte, the number
    kAccent = 249,        // "'": accent nucleus after the mora before it
    kBoundary = 250,      // "/": accent-phrase boundary
    kPause = 251,         // "|"
    kPause2 = 252,        // "|2"
    kPause0 = 253,        // "|0"
    kSentenceEnd = 254,   // "."
    kQuestionEnd = 255,   // "?"
};

inline constexpr int kCommandDigits = 8;
inline constexpr int kCommandBytes = 1 + kCommandDigits;

constexpr bool IsMoraByte(uint8_t b) { return b != 0 && b < kCommand; }
constexpr bool IsBoundaryOrPause(uint8_t b) { return b >= kBoundary && b <= kPause0; }
constexpr bool IsSentenceEnd(uint8_t b) { return b == kSentenceEnd || b == kQuestionEnd; }

// Bytes the item at bytes[pos] takes (a command block 9, a phrase number 2,
// anything else 1), never reaching past `length`.
inline int ItemLength(const uint8_t* bytes, int length, int pos) {
    const int n = bytes[pos] == kCommand ? kCommandBytes : bytes[pos] == kPhraseNumber ? 2 : 1;
    return pos + n <= length ? n : length - pos;
}

// One accent phrase while it is built: the words' readings joined, with a
// flag byte per position that tells which word the byte came from.
inline constexpr int kPhraseCapacity = 256;

enum WordFlag : uint8_t {
    kWordStartsHere = 1 << 0,  // the first mora of a word
    kKatakanaWord = 1 << 1,    // the word is written in katakana
    kPlainGWord = 1 << 2,      // a numeral (30) or ござる (76): its ガ row is never nasal
};

struct PhraseText {
    uint8_t bytes[kPhraseCapacity];
    uint8_t flags[kPhraseCapacity];
    int length = 0;
};

// Phrase marks (word_list.h: PhraseMark) 1 and 2 are accent-phrase
// boundaries, 3..5 pauses.
constexpr bool IsAccentPhraseBoundary(int phraseMark) { return phraseMark == 1 || phraseMark == 2; }

// How the phrase meets what comes after it, for devoicing at its end.
struct PhraseContext {
    int accent = 0;             // nucleus after this mora (1-based), 0 flat
    int boundary = 0;           // phrase mark towards the next phrase (0..5)
    uint8_t nextFirstMora = 0;  // first mora of the next phrase, 0 when none
};

// Appends one word's reading (0-terminated). Unused mora codes and stray phrase
// numbers are dropped, a command block is kept only whole. Returns 0, or
// kOutputTooSmall when the phrase does not fit its 256 bytes.
int AppendReading(PhraseText& phrase, const uint8_t* reading, uint8_t wordFlags);
// The first mora of a reading, 0 when it has none.
uint8_t FirstMoraOf(const uint8_t* reading);

// Step by step, in this order (the builder skips a step whose option is off):
// ガ-row morae inside the phrase become nasal (ガ → カ゜, ギャ → キ゜ャ).
void MakeNasalG(PhraseText& phrase);
// ー after a mora becomes that mora's vowel (コーヒー → コオヒイ).
void SpellOutLongVowels(PhraseText& phrase);
// Vowel devoicing (devoicing.cpp).
void DevoicePhrase(PhraseText& phrase, const PhraseContext& context, bool atPhraseEnds);
// The accent mark 249 after the nucleus, moved off ー ッ ン and second halves
// of long vowels. Returns kOutputTooSmall when the phrase is full.
int PlaceAccentMark(PhraseText& phrase, int accent, bool longVowelMarks);
// A sentence end that is not the phrase's last byte becomes a pause.
void MarkInnerSentenceEnds(PhraseText& phrase);

// Mora codes of the rows the devoicing and accent steps look at.
bool IsDevoiceable(uint8_t code);    // キ ク シ ス チ ツ ヒ フ ピ プ シュ
bool IsDevoiced(uint8_t code);       // their devoiced forms (code + 5)
bool IsVoicelessMora(uint8_t code);  // a mora with a voiceless consonant

// The length limits over the whole mark string (symbol_limits.cpp): at most
// 30 morae per accent phrase, 10 accent phrases and 100 morae per pause group,
// 32 pause groups and 2048 morae per sentence; runs of boundary marks keep
// their last; ヂャ is written ジャ. Works in place; `capacity` bytes are there
// for the boundaries it inserts. Returns the new length, or kOutputTooSmall
// when they do not fit.
int ApplyLimits(uint8_t* marks, int length, int capacity);

inline constexpr int kMaxPhraseMorae = 30;
inline constexpr int kMaxGroupPhrases = 10;
inline constexpr int kMaxGroupMorae = 100;
inline constexpr int kMaxSentenceGroups = 32;
inline constexpr int kMaxSentenceMorae = 2048;

// Writes the mark string as text (symbol_text.cpp): every mora its full-width
// text from the mora table, every mark its sign (pauseStyle is option 18), then
// in the output script (option 5) into out, 0-terminated. Returns the length,
// or kOutputTooSmall when out is too small.
int WriteSymbolText(const uint8_t* marks, int length, bool pauseStyle, int script, char* out, int size);

}  // namespace pelorin::analysis::symbols
