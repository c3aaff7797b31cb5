// A candidate group: the words of one part of speech and one length that
// begin at a position of a chunk, in the order the searches found them.
#pragma once

#include <cstdint>

namespace pelorin::analysis {

inline constexpr int kMaxCandidateGroups = 100;  // per position; one more is kSearchFailed
inline constexpr int kMaxGroupIds = 10;          // per group; one more is kSearchFailed

inline constexpr int kPartOfSpeechSingleCharacter = 295;  // 単漢字
inline constexpr int kPartOfSpeechPhrase = 296;           // フレーズ (dictionary 11)

struct CandidateGroup {
    uint32_t ids[kMaxGroupIds];
    uint16_t partOfSpeech;
    uint8_t length;   // characters covered
    uint8_t idCount;  // 1..kMaxGroupIds
    // Made by the steps after the plain dictionary search (Latin reader, kana
    // runs, the single character): such words cost more unless the dictionary
    // marks them as usually written this way.
    bool afterDictionarySearch;
};

struct CandidateSet {
    const CandidateGroup* groups = nullptr;
    int count = 0;
};

}  // namespace pelorin::analysis
