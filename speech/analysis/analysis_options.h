// The analysis options (numbers 0..18), the values behind the reading
// parameters. Each accepts a small set of byte values; a value outside it is
// refused with -1 and leaves the option unchanged.
#pragma once

#include <cstdint>

namespace pelorin::analysis {

inline constexpr int kOptionCount = 19;

// Option numbers; the frame maps its reading parameters onto them.
enum AnalysisOptionNumber : int {
    kOptionLongVowelStyle = 0,  // 2 on (long vowels written ー), 3 off (repeated vowel)
    kOptionNasal = 1,           // nasal g inside a phrase
    kOptionUnvoice = 2,         // vowel devoicing
    kOptionUnvoiceAtEnd = 3,    // devoicing at phrase ends (with option 2)
    kOptionReadAllSigns = 4,    // 1 reads every sign and locks the per-sign flags
    kOptionOutputScript = 5,    // 6 half width, 5 hiragana full width, 4 full width
    kOptionNumberPhrases = 6,   // number the accent phrases in the symbol string
    kOptionSkipSymbols = 7,     // accepted, never stored
    kOptionReadNum = 8,         // 7 quantities unless a leading 0, 1 quantities, 0 digits
    kOptionRomajiStyle = 9,     // 10, 11, 12 stored as 0, 1, 2
    kOptionReadAlpha = 10,      // 1 dictionary + pronouncer, 8 dictionary only, 0 letters, 9 no pronouncer
    kOptionReadTime = 11,       // 7 recognise times, 0 off
    kOptionReadDate = 12,       // 7 recognise dates, 0 off
    kOptionReadMDate = 13,      // English month and weekday names
    kOptionReadDay = 14,        // one-character weekday in brackets
    kOptionReadTel = 15,        // 7 recognise telephone numbers, 0 off
    kOptionFurigana = 16,       // reading annotations in brackets
    kOptionFurigana2 = 17,      // a kana reading in brackets after the written word
    kOptionPauseStyle = 18,     // 1: "|_" pauses, "!" ends, ">" at the end becomes "%"
};

// Values held beside the options, restored with them.
inline constexpr int kDefaultPhraseLimit = 20;     // breath-group limit in morae
inline constexpr int kNounRunMoraLimit = 16;       // runs of nouns are cut into accent phrases above this
inline constexpr int kAlternativePathLimit = 200;  // paths the lattice examines after the best
inline constexpr int kShortestLatinWord = 3;       // letters

// Breath-group limit in morae; SetPhraseLimitValue refuses values up to 5 with -1.
int PhraseLimit();
int SetPhraseLimitValue(int morae);

// Restores every option to its default (option 4 back to 0 unlocks the signs).
void ResetAnalysisOptions();
// 0 on success, -1 for an unknown option or a refused value.
int SetAnalysisOption(int option, int value);
// The stored value (option 9 is stored as 0, 1, 2); -1 for an unknown option.
int AnalysisOption(int option);

// The brackets of a reading annotation (【 and 】 by default), restored with
// the options. The setters take any code; the driver checks it first.
uint16_t FuriganaOpenChar();
uint16_t FuriganaCloseChar();
void SetFuriganaChars(uint16_t open, uint16_t close);
inline constexpr uint16_t kFuriganaSeparator = 0x8147;  // ；

// Called by the dictionary loader: without the Latin pronunciation tables,
// ReadAlpha is forced to 9 (no pronunciation table).
void ApplyDictionaryToOptions(bool hasLatinTables);

}  // namespace pelorin::analysis
