// The steps that gather the candidates at one position, and the collector
// they fill. Internal to candidates*.cpp.
#pragma once

#include <cstdint>

#include "analysis/candidate_group.h"

namespace pelorin::analysis {

class CandidateCollector {
public:
    void Reset();
    // Groups made from now on count as found after the dictionary search.
    void EnterFallbackSteps() { fallback_ = true; }

    // Adds a word to the group of its part of speech and length (a phrase of
    // dictionary 11 always gets a group of its own); an id already in its group
    // is ignored. kSearchFailed when the position has too many groups or the
    // group too many ids; kOk otherwise.
    int Add(uint32_t id, int partOfSpeech, int length);

    bool HasLength(int length) const;
    // A temporary word of this length and part of speech is a candidate already.
    bool HasTemporaryWord(int length, int partOfSpeech) const;
    // Some group is one character long with one of the listed parts of speech.
    bool HasSingleCharacterWord() const;
    int count() const { return count_; }
    int added() const { return added_; }  // ids accepted since Reset
    const CandidateGroup& group(int i) const { return groups_[i]; }

    // A group led by a temporary, user or phrase word gets its first word of
    // dictionaries 0..6 to the front.
    void PreferSystemWordsFirst();

private:
    // The group of a part of speech and length, by hash: 1 + its index, 0 for none.
    static constexpr int kGroupSlots = 256;  // a power of two, over twice kMaxCandidateGroups
    static int SlotOf(int partOfSpeech, int length) { return (partOfSpeech * 31 + length) & (kGroupSlots - 1); }

    CandidateGroup groups_[kMaxCandidateGroups];
    uint8_t groupSlots_[kGroupSlots] = {};
    int count_ = 0;
    int added_ = 0;
    bool fallback_ = false;
};

// Characters of the chunk as the steps see them.
struct ChunkText {
    const uint16_t* chars;
    const uint16_t* classes;
    int length;
    int Class(int i) const { return classes[i] & 0x0F; }
    bool SplitPointAt(int i) const;  // a caller-given split point
};

// A temporary word over [position, position + length) as a candidate, unless
// the same word is one already. reading: 0-terminated mora codes, nullptr to
// read the kana surface. kOk, kStorageExhausted or kSearchFailed.
int AddTemporaryCandidate(CandidateCollector& collector, const ChunkText& text, int position, int length,
                          int partOfSpeech, const uint8_t* reading, int accent);
// The same, into the temporary word list only: the surface search finds it
// at its position. Does nothing when an equal word is listed already.
int AddTemporaryWordOnce(const ChunkText& text, int position, int length, int partOfSpeech, const uint8_t* reading,
                         int accent);

// Every dictionary word whose surface is a prefix of text (length units).
int SearchSurfaces(CandidateCollector& collector, const uint16_t* text, int length);

// Step 1: 【明日；あした】 makes the temporary words 【明日；あした】 and 明日 read アシタ.
int AddAnnotationWords(const ChunkText& text, int position);
// Step 2: ＡＢＣ makes a temporary word spelled letter by letter.
int AddCapitalWords(const ChunkText& text, int position);
// Step 4: Latin words by folded capitals, romaji readings and the romaji reader.
int AddLatinWords(CandidateCollector& collector, const ChunkText& text, int position);
// Step 5: kana runs by reading, repeated patterns and katakana words.
int AddKanaRunWords(CandidateCollector& collector, const ChunkText& text, int position);

}  // namespace pelorin::analysis
