// Sections 9 to 12: homograph rules, boundary rules, particle masks of head
// words and loanword accent endings.
#ifndef DICBUILD_RULES_H
#define DICBUILD_RULES_H

#include <array>
#include <cstdint>
#include <vector>

#include "image.h"
#include "word.h"

namespace dicbuild {

// Unified word numbers share one 16-bit space: dictionary 0 from 0, then
// dictionaries 2, 3, 4, 5, 11 and 9, then dictionary 1 (whose tail past the
// part-of-speech patterns has no number).  Bases are written in the order
// dictionary 1, 2, 3, 4, 5, 11, 9, patterns.
struct UnifiedBases {
    std::array<std::uint32_t, 8> base{};  // order as written
    static constexpr std::uint32_t kPatternBase = 65535 - 297;
};
// Dictionary 1's own size does not matter: it is numbered last.
UnifiedBases NumberDictionaries(std::size_t n0, std::size_t n2, std::size_t n3, std::size_t n4, std::size_t n5,
                                std::size_t names);

// One homograph rule of a word: co-occurrence or sequence of items.
struct HomographRule {
    std::uint16_t word;                // unified number of the word it selects
    bool sequence;                     // false: co-occurrence
    std::uint8_t anchor;               // position of the word inside a sequence
    std::vector<std::uint16_t> items;  // unified numbers or pattern numbers
};
Bytes HomographSection(const UnifiedBases& bases, std::vector<HomographRule> rules);

// A boundary rule: at a boundary before the key word, the words just before
// (the last one first) and just after the key must match.
struct BoundaryRule {
    std::uint16_t key;
    std::vector<std::uint16_t> before;
    std::vector<std::uint16_t> after;
};
Bytes BoundarySection(std::vector<BoundaryRule> rules);

struct ParticleMask {
    std::uint16_t word;
    std::uint8_t mask;  // bit k: the head accepts a dependent of particle kind k
};
Bytes ParticleMaskSection(std::vector<ParticleMask> masks);

Bytes LoanwordEndingSection();

}  // namespace dicbuild

#endif
