// Dictionary search for the word lattice: every word of one dictionary that
// is a prefix of the text (by surface) or of a reading (by mora codes) at the
// current position, shortest first, homographs together.
//
// The search state lives in a cursor that the caller keeps, one per
// dictionary being searched; First starts a search and returns the first hit,
// Next the following ones. Both return 0x6000FFFF when there is none left.
#pragma once

#include <cstdint>

namespace pelorin::analysis {

struct WordDictionary;

inline constexpr int kMaxNameCharacters = 5;

// Where a search stands, reset by every First.
struct SearchWalk {
    int dictionary = -1;
    const WordDictionary* words = nullptr;  // dictionaries 0..5, 10, 11: the one searched
    bool done = true;
    bool byReading = false;
    const uint16_t* text = nullptr;    // surface search
    const uint8_t* reading = nullptr;  // reading search
    int length = 0;                    // of the text or reading
    // Word dictionaries: next record (surface) or reading-index entry (reading).
    uint32_t next = 0;
    uint32_t end = 0;
    uint32_t lastOffset = 0xFFFFFFFF;  // pool entry of the last record looked at
    int matched = 0;                   // units of the text that entry matched
    bool lastWasHit = false;
    bool jumpPending = false;          // skip to the entries with the text's second unit once
    uint32_t hitNext = 0, hitEnd = 0;  // given names equal to the current key
};

struct SearchCursor : SearchWalk {
    // Given names by surface: one choice per character, the odometer of
    // combinations; set up where such a search starts (every other search
    // leaves them alone, so that starting one costs little).
    int nameChars;
    int choiceCount[kMaxNameCharacters];
    int choiceList[kMaxNameCharacters];  // index of the character's choice list
    int choice[kMaxNameCharacters];
    int prefixLength;  // k: characters whose fragments are being looked up
};

// dictionary: 0..5, 7 (temporary words), 9 (given names), 10 (user), 11 (phrases).
// *length receives the number of characters (surface) or mora codes (reading) matched.
uint32_t SurfaceSearchFirst(SearchCursor* cursor, int dictionary, const uint16_t* text, int textLength, int* length);
uint32_t SurfaceSearchNext(SearchCursor* cursor, int* length);

// dictionary: 0..3, 5, 9, 10.
uint32_t ReadingSearchFirst(SearchCursor* cursor, int dictionary, const uint8_t* reading, int readingLength,
                            int* length);
uint32_t ReadingSearchNext(SearchCursor* cursor, int* length);

// WordPos of an id the cursor found, read straight from its record.
int FoundPartOfSpeech(const SearchCursor* cursor, uint32_t id);

}  // namespace pelorin::analysis
