// What a candidate costs on a path of the lattice: the connection from the
// word before (by connection class), the word itself, and the rules that
// forbid a candidate in a given context.
#pragma once

#include <cstdint>

#include "analysis/candidates.h"
#include "analysis/dictionary.h"
#include "analysis/word_list.h"

namespace pelorin::analysis {

// Connection class of the start of a chunk: every word may follow it.
inline constexpr int kStartClass = 255;
inline constexpr int kNotConnectable = -1;
inline constexpr int kFallbackConnectionCost = 50;

inline constexpr int kPartOfSpeechTransparentSign = 293;  // 透明記号

// A word already on the path before a candidate; partOfSpeech -1 when none.
struct PrecedingWord {
    int partOfSpeech = -1;
    int start = 0;
    int length = 0;
};

// Connection cost from a path ending in connection class `fromClass` to the
// group at `position`: 0, 10, 50 or 100, kNotConnectable. *toClass receives
// the class the path ends in after the group (a transparent sign keeps
// fromClass).
int GroupConnectionCost(const Chunk& chunk, int position, const CandidateGroup& group, int fromClass, int* toClass);

// The same in two steps, for the lattice that links one group from many
// paths: what does not depend on the path, once per group, then the cost
// from one class.
struct GroupConnection {
    int partOfSpeech = 0;
    bool keepsClass = false;  // a transparent sign: costs nothing, keeps the class before it
    int toClass = 0;
    ConnectionColumn column;  // of the group seen from the left
    int fixedCost = -2;       // from any class but the start, when not -2 (a single kana character)
};
GroupConnection ConnectionOf(const Chunk& chunk, int position, const CandidateGroup& group);
// The cost from the start of a chunk (kStartClass).
int StartConnectionCost(const GroupConnection& connection);
inline int ConnectionCostFrom(const GroupConnection& connection, int fromClass, int* toClass) {
    if (connection.keepsClass) {
        *toClass = fromClass;
        return 0;
    }
    *toClass = connection.toClass;
    if (fromClass == kStartClass) return StartConnectionCost(connection);
    if (connection.fixedCost != -2) return connection.fixedCost;
    const int cost = connection.column.CostFrom(fromClass);
    return cost < 0 ? kNotConnectable : cost;
}

// Cost of the group's first word at `position`, independent of the path.
int GroupWordCost(const Chunk& chunk, int position, const CandidateGroup& group);

// Suffixes and counters (277..291) cost this much more at a caller split
// point or right after a transparent sign whose character attribute marks it.
int SuffixPenalty(const Chunk& chunk, int position, const CandidateGroup& group, const PrecedingWord& before);

// True when the group may not follow the given words at `position`.
bool IsForbidden(const Chunk& chunk, int position, const CandidateGroup& group, const PrecedingWord& before,
                 const PrecedingWord& beforeThat);

// The same in two steps: what the rules read in the text around the position,
// once for all its groups and paths, then the test of one group after one path.
struct ForbiddenContext {
    bool atMashita = false;        // 「ました」 starts here
    bool insideMashita = false;    // and one character before
    bool particleBetween = false;  // で と に は へ も や を between two non-kana characters
};
ForbiddenContext ForbiddenContextAt(const Chunk& chunk, int position);
bool IsForbiddenIn(const ForbiddenContext& context, const CandidateGroup& group, const PrecedingWord& before,
                   const PrecedingWord& beforeThat);

// IsForbiddenIn once more in two steps, for the lattice that tests a group
// after every path reaching its position: what the text and the group decide,
// once per group; then the rule on the words before, for the one-character
// words it concerns.
struct GroupForbidden {
    bool byText = false;                // forbidden after any words
    bool afterSingleCharacter = false;  // forbidden after some one-character words
};
GroupForbidden ForbiddenGroupIn(const ForbiddenContext& context, const CandidateGroup& group);
bool ForbiddenAfterSingleCharacter(const PrecedingWord& before, const PrecedingWord& beforeThat);
inline bool IsForbiddenAfter(const GroupForbidden& group, const PrecedingWord& before,
                             const PrecedingWord& beforeThat) {
    return group.byText || (group.afterSingleCharacter && ForbiddenAfterSingleCharacter(before, beforeThat));
}

// The word follows a transparent sign (bracket) whose character attribute is set.
bool FollowsMarkedSign(const Chunk& chunk, const PrecedingWord& before);

}  // namespace pelorin::analysis
