// The text analysis engine as the library frame sees it: one segment of
// Shift-JIS text in, one phonetic symbol string out.
//
// Call order: InitTextAnalysis with the descrambled system dictionary image,
// the optional user dictionary image and a work area (the frame passes 128 KiB);
// then, for every segment, the options (SetAnalysisOption, SetSignRead,
// SetFuriganaOpen/Close, SetPhraseLimit) and TextToSymbols; at the end
// TermTextAnalysis. ReloadDictionaries swaps in new images between requests.
//
// Ownership: the images and the work area stay the caller's and must outlive
// the engine's use of them (until TermTextAnalysis or the next reload); they
// are 4-byte aligned. The engine reads the images in place and keeps all of
// its per-call storage in the work area; it never allocates, and the process
// heap stays untouched by an analysis.
//
// Readings inside the engine are mora codes (mora.h); the symbol string it
// returns is the phonetic notation that the synthesis engine parses
// (half-width katakana and the ASCII marks ' / | _ > . ? ! and pause digits).
// The mora table's full-width texts (MoraText) are where the two meet: the
// symbol builder writes them and turns them to half width.
//
// The engine has one global state and no locks; the frame serialises every
// call under its engine lock.
#pragma once

#include <cstdint>

namespace pelorin::analysis {

// Result codes (the frame maps every nonzero one to its own 303).
enum AnalysisCode : int {
    kOk = 0,
    kRefused = -1,      // option value, sign code or bracket character refused
    kBadArgument = -3,  // null text, inconsistent buffer and size, misaligned images
    kMalformedDictionary = -4,
    kBadWorkArea = -5,       // work area misaligned or a region not over 1024 bytes
    kNotInitialised = -6,    // also: the dictionary gave no word-length maxima
    kTextTooLong = -7,       // text at least a quarter of the text buffer
    kStorageExhausted = -8,  // either region of the work area
    kOutputTooSmall = -9,    // symbol string does not fit its buffer
    kNoPath = -10,           // the lattice found no path through a stretch
    kSearchFailed = -11,     // too many candidate groups at a position, or ids in a group
    kNothingToSay = -12,     // a stage found nothing to say: "." and success
};

inline constexpr uint32_t kFrameWorkAreaSize = 0x20000;  // what the frame passes
inline constexpr int kFramePhraseLimit = 50;

int InitTextAnalysis(const uint8_t* dictionary, uint32_t dictionaryLength, const uint8_t* userDictionary,
                     uint32_t userDictionaryLength, uint8_t* workArea, uint32_t workAreaSize);
void TermTextAnalysis();
bool TextAnalysisInitialised();

// Replaces the user dictionary image (nullptr/0 removes it); the system image
// stays. kMalformedDictionary leaves no user dictionary loaded.
int ReloadUserDictionary(const uint8_t* userDictionary, uint32_t userDictionaryLength);

int SetAnalysisOptionChecked(int option, int value);  // kNotInitialised before init
int SetSignReadChecked(int code, int read);
int SetFuriganaOpen(int code);
int SetFuriganaClose(int code);
int SetPhraseLimit(int morae);

// The analysis entry. text: 0-terminated Shift-JIS. output/outputSize: both
// zero (the result stays in the engine's text buffer, see LastSymbols) or both
// nonzero; reserved1 and reserved2 must be zero.
int TextToSymbols(const char* text, int outputSize, char* output, int reserved1, int reserved2);
// The symbol string of the last call made without an output buffer.
const char* LastSymbols();

}  // namespace pelorin::analysis
