// The lattice of one stretch: nodes where paths end with a connection class,
// links that carry a candidate group from one node to the next, and the words
// a path makes once its endings are folded into the words before them.
// Internal to lattice*.cpp.
#pragma once

#include <cstdint>

#include "analysis/candidates.h"
#include "analysis/word_list.h"
#include "analysis/work_area.h"

namespace pelorin::analysis {

// Nodes and links name one another by record numbers (RecordRef): a long
// stretch of ambiguous text makes thousands of links, and at 8 bytes each a
// sentence of the manual pages keeps its whole stretch in the work area.
struct LatticeLink;

struct LatticeNode {
    int32_t bestCost = 0;
    uint16_t end = 0;                // chunk position where the paths end
    uint8_t connectionClass = 0;     // towards the next word
    RecordRef incoming = kNoRecord;  // newest first
    RecordRef bestLink = kNoRecord;  // the first link that reached bestCost
    RecordRef next = kNoRecord;      // by end, then by class

    LatticeLink* Incoming() const { return RecordAt<LatticeLink>(incoming); }
    LatticeLink* BestLink() const { return RecordAt<LatticeLink>(bestLink); }
    LatticeNode* Next() const { return RecordAt<LatticeNode>(next); }
};

struct LatticeLink {
    RecordRef nextIncoming = kNoRecord;
    RecordRef from = kNoRecord;
    RecordRef group = kNoRecord;  // a CandidateGroup of the position
    // Word costs stay far inside 16 bits: a temporary word of 255 characters
    // costs about 10 000, the connection and the penalties a few hundred.
    int16_t cost = 0;

    LatticeLink* NextIncoming() const { return RecordAt<LatticeLink>(nextIncoming); }
    LatticeNode* From() const { return ExistingRecordAt<LatticeNode>(from); }
    const CandidateGroup* Group() const { return ExistingRecordAt<const CandidateGroup>(group); }
};
static_assert(sizeof(LatticeLink) == 8 && sizeof(LatticeNode) <= 16);

// A word of a path: one link, or a stem with the endings folded into it.
struct PathWord {
    int start = 0;
    int length = 0;
    int partOfSpeech = 0;
    const CandidateGroup* group = nullptr;
    uint32_t folded = 0;         // bits 16..23 of its ids
    bool leadingEnding = false;  // an ending that opens the stretch (folds into the word before it)
};

// Folds potential endings into the verb before them and inflection endings
// into the word before them. links: a path in text order. Returns the number
// of words written to words (at most count).
int FoldPath(const LatticeLink* const* links, int count, PathWord* words);

// A potential ending may join a word with this part of speech and folded bits.
bool TakesPotentialEnding(int partOfSpeech, uint32_t folded);
// Bits an ending of this part of speech folds into the word before it, 0 when
// it stays a word of its own.
uint32_t FoldedBitsOf(int partOfSpeech);
// An ending with these bits may join a word that already carries `folded`.
bool CanFold(uint32_t bits, int partOfSpeech, uint32_t folded);

// Extra alternatives found for the words of the best path (in upward records
// of the work area, gone with the stretch).
struct ExtraAlternative {
    ExtraAlternative* next = nullptr;
    uint32_t id = 0;
    uint16_t partOfSpeech = 0;
};

struct BestPath {
    const LatticeLink** links = nullptr;  // in text order
    int linkCount = 0;
    PathWord* words = nullptr;
    int wordCount = 0;
    ExtraAlternative** extras = nullptr;  // per word, in the order found
    int* extraCounts = nullptr;
};

// Enumerates up to kAlternativePathLimit further paths from the final nodes
// back to `start`, cheapest first, and adds to the best path's words the
// words of the same span that those paths read differently. Stops early
// (without an error) when the work area runs low: `reserve` bytes of it stay
// free for what the caller still has to take.
void FindAlternatives(const LatticeNode* start, LatticeNode* const* finals, int finalCount, int stretchLength,
                      BestPath* best, uint32_t reserve);

}  // namespace pelorin::analysis
